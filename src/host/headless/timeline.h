// What a user does, as a timeline in virtual time. The script command and the test
// harness both build one; the headless host plays it back while the program runs.
#pragma once

#include <cstdint>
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

struct InputEvent {
  enum class Kind { key, move, buttons, drop, call, end };
  Nanoseconds time = 0;
  Kind kind = Kind::call;
  std::uint8_t scan_code = 0;
  std::uint8_t character = 0;
  // The BIOS flags of the shift keys the keystroke was typed with; they stay held until
  // the next keystroke.
  std::uint8_t shift_flags = 0;
  int x = 0;  // pixel column
  int y = 0;  // pixel row
  std::uint8_t buttons = 0;
  std::string path;            // of a file dropped on the window
  std::function<void()> call;  // runs inside the program's wait, at its time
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
  Timeline& call(std::function<void()> action);
  // The program is ended (status 0) when the playback reaches this point.
  Timeline& end();

  Nanoseconds now() const { return now_; }
  const std::vector<InputEvent>& events() const { return events_; }
  std::vector<InputEvent>& events() { return events_; }

 private:
  Timeline& add(InputEvent event);
  Nanoseconds now_ = 0;
  std::vector<InputEvent> events_;
};

// The keystroke a PC keyboard gives for a key name of Timeline::key.
struct KeyCode {
  std::uint8_t scan_code;
  std::uint8_t character;
  std::uint8_t shift_flags = 0;  // the BIOS flags of the shift keys it is typed with
};
bool key_code(std::string_view name, KeyCode& out);

}  // namespace host
