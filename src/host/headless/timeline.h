// What a user does, as a timeline in virtual time. The script command and the test
// harness both build one; the headless host plays it back while the program runs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Virtual time in nanoseconds. A display frame lasts 1/70 s.
using Nanoseconds = std::int64_t;
constexpr Nanoseconds frame_ns(std::int64_t frame_number) {
  return frame_number * 1'000'000'000 / 70;
}

// One event in a few bytes, so that a long script costs little more than its text: the
// actions of calls and the texts typed stand in stores of the timeline, by number.
struct InputEvent {
  // text: one keystroke for each character, as type adds them; drop: a file dropped on
  // the window, its path in the store of texts.
  enum class Kind : std::uint8_t { key, move, buttons, drop, call, text, end };
  Nanoseconds time = 0;
  std::uint32_t index = 0;  // call, text and drop: the number of the action or the text
  std::int16_t x = 0;       // pixel column
  std::int16_t y = 0;       // pixel row
  Kind kind = Kind::call;
  std::uint8_t scan_code = 0;
  std::uint8_t character = 0;
  // The BIOS flags of the shift keys the keystroke was typed with; they stay held until
  // the next keystroke.
  std::uint8_t shift_flags = 0;
  std::uint8_t buttons = 0;
};

class Timeline {
 public:
  // Each command happens at the time the commands before it have reached.
  Timeline& frames(int count);
  Timeline& ms(int milliseconds);
  // The running time moves on to time if it has not reached it yet.
  Timeline& wait_until(Nanoseconds time);
  Timeline& move(int x, int y);
  Timeline& press(std::uint8_t buttons);
  Timeline& release();
  // Move, press, 3 frames, release, 3 frames.
  Timeline& click(std::uint8_t buttons, int x, int y);
  Timeline& key(std::uint8_t scan_code, std::uint8_t character, std::uint8_t shift_flags = 0);
  // Esc Enter Backspace Tab Space F1..F12 Left Right Up Down Home End Insert Delete
  // PgUp PgDn KP+ KP- or one printable character, with prefixes Shift+ Ctrl+ Alt+. With
  // Ctrl+ or Alt+ a letter names its key in either case; Shift is held only when named.
  // Returns false for a name it does not know.
  bool key(std::string_view name);
  // One keystroke for each character, all at the same time; a character without a key
  // of its own gives none.
  Timeline& type(std::string_view text);
  // A file dropped on the window.
  Timeline& drop(std::string path);
  // The action runs inside the program's wait, at its time.
  Timeline& call(std::function<void()> action);
  // The program is ended (status 0) when the playback reaches this point.
  Timeline& end();

  Nanoseconds now() const { return now_; }
  const std::vector<InputEvent>& events() const { return events_; }
  std::vector<InputEvent>& events() { return events_; }
  // The action of a call event, taken out of the store: it runs once.
  std::function<void()> take_action(const InputEvent& event);
  // The characters of a text event, the path of a drop event.
  std::string_view text(const InputEvent& event) const;
  // Forgets the first count events, and the actions and texts that no event left needs.
  void forget_first(std::size_t count);

 private:
  Timeline& add(InputEvent event);
  // A text or drop event, its text kept in the store of texts.
  Timeline& add_text(InputEvent::Kind kind, std::string text);
  Nanoseconds now_ = 0;
  std::vector<InputEvent> events_;
  std::deque<std::function<void()>> actions_;
  std::uint32_t first_action_ = 0;  // the number of actions_.front()
  std::deque<std::string> texts_;
  std::uint32_t first_text_ = 0;
};

// The keystroke a PC keyboard gives for a key name of Timeline::key.
struct KeyCode {
  std::uint8_t scan_code;
  std::uint8_t character;
  std::uint8_t shift_flags = 0;  // the BIOS flags of the shift keys it is typed with
};
bool key_code(std::string_view name, KeyCode& out);

}  // namespace host
