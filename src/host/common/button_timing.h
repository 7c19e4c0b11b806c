// The mouse buttons as the program sees them. The program reads the button state about
// once a frame; a click whose press and release both fall between two reads (a touchpad
// tap, a synthetic click, a very quick finger) would never be seen. So every state a
// button shows the program lasts a minimum time: a release that comes too soon after its
// press waits until the press has been shown long enough, and a press that comes too
// soon after a release waits likewise, so that a quick double click counts twice.
// Changes that come later than the minimum pass at once, so ordinary clicks and drags
// are as the host reports them.
//
// ButtonTiming is pure bookkeeping over a clock given by the caller, in any unit;
// ProgramButtons hands what it shows to the emulated mouse driver.
#pragma once

#include <array>
#include <cstdint>

namespace host::common {

enum class ButtonLevel { up, down };

class ButtonTiming {
 public:
  // A button shows each state for at least this long, in the caller's clock unit.
  explicit ButtonTiming(std::uint64_t minimum) : minimum_(minimum) {}

  // The host reports that a button (platform::button_left or button_right) went up or
  // down at this time.
  void button_changed(std::uint8_t button, ButtonLevel level, std::uint64_t time);
  // Shows the deferred changes that are due by this time; returns the buttons as the
  // program sees them now.
  std::uint8_t shown_at(std::uint64_t time);
  // The buttons as the host holds them, deferred changes included.
  std::uint8_t held() const;

 private:
  // One button: the state shown, since when, and how many changes wait behind it (they
  // alternate, so their number tells the state held). At most one and a half clicks
  // wait; a burst faster than that merges its newest clicks.
  struct Track {
    bool shown_down = false;
    bool ever_shown = false;
    std::uint64_t shown_since = 0;
    int waiting = 0;
  };
  static constexpr int most_waiting = 3;

  bool due(const Track& track, std::uint64_t time) const;
  void show_next(Track& track, std::uint64_t time);
  void show_if_due(Track& track, std::uint64_t time);

  std::uint64_t minimum_;
  std::array<Track, 2> tracks_{};  // left, right
};

// The buttons a host hands the emulated mouse driver, timed as above.
class ProgramButtons {
 public:
  explicit ProgramButtons(std::uint64_t minimum) : timing_(minimum) {}

  // The host's button (platform::button_left or button_right) went up or down at this
  // time; the program sees the change once it is due.
  void button_changed(std::uint8_t button, ButtonLevel level, std::uint64_t time);
  // Every held button goes up, as when the host can no longer see them; true when one
  // was held.
  bool release_all(std::uint64_t time);
  // Hands the program the buttons as it should see them by this time: changes that came
  // in at once, deferred releases and presses once their time has come. True when they
  // changed.
  bool show(std::uint64_t time);
  // The buttons as the host holds them, deferred changes included.
  std::uint8_t held() const { return timing_.held(); }
  // The buttons the program was last handed.
  std::uint8_t shown() const { return shown_; }

 private:
  ButtonTiming timing_;
  std::uint8_t shown_ = 0;
};

}  // namespace host::common
