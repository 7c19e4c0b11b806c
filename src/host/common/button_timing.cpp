#include "host/common/button_timing.h"

#include "platform/host.h"
#include "platform/mouse.h"

namespace host::common {

namespace {

constexpr std::array<std::uint8_t, 2> button_bits = {platform::button_left, platform::button_right};

bool held_down(bool shown_down, int waiting) {
  return shown_down != (waiting % 2 == 1);
}

}  // namespace

void ButtonTiming::button_changed(std::uint8_t button, ButtonLevel level, std::uint64_t time) {
  for (std::size_t i = 0; i < button_bits.size(); ++i) {
    if (button_bits[i] != button) continue;
    Track& track = tracks_[i];
    show_if_due(track, time);
    if (held_down(track.shown_down, track.waiting) == (level == ButtonLevel::down)) return;
    // The newest change either waits behind the others or, when too many wait, takes
    // back the last of them: the button then simply stays as it is held.
    track.waiting += track.waiting < most_waiting ? 1 : -1;
    show_if_due(track, time);
  }
}

std::uint8_t ButtonTiming::shown_at(std::uint64_t time) {
  std::uint8_t buttons = 0;
  for (std::size_t i = 0; i < button_bits.size(); ++i) {
    Track& track = tracks_[i];
    show_if_due(track, time);
    if (track.shown_down) buttons |= button_bits[i];
  }
  return buttons;
}

std::uint8_t ButtonTiming::held() const {
  std::uint8_t buttons = 0;
  for (std::size_t i = 0; i < button_bits.size(); ++i) {
    if (held_down(tracks_[i].shown_down, tracks_[i].waiting)) buttons |= button_bits[i];
  }
  return buttons;
}

bool ButtonTiming::due(const Track& track, std::uint64_t time) const {
  return !track.ever_shown || time >= track.shown_since + minimum_;
}

// The change is shown from now on, so the new state lasts the minimum from now, however
// late the caller came to show it.
void ButtonTiming::show_next(Track& track, std::uint64_t time) {
  track.shown_down = !track.shown_down;
  track.ever_shown = true;
  track.shown_since = time;
  --track.waiting;
}

void ButtonTiming::show_if_due(Track& track, std::uint64_t time) {
  if (track.waiting > 0 && due(track, time)) show_next(track, time);
}

void ProgramButtons::button_changed(std::uint8_t button, ButtonLevel level, std::uint64_t time) {
  timing_.button_changed(button, level, time);
  show(time);
}

bool ProgramButtons::release_all(std::uint64_t time) {
  const std::uint8_t held = timing_.held();
  if (held == 0) return false;
  for (const std::uint8_t bit : button_bits) {
    if (held & bit) timing_.button_changed(bit, ButtonLevel::up, time);
  }
  show(time);
  return true;
}

bool ProgramButtons::show(std::uint64_t time) {
  const std::uint8_t shown = timing_.shown_at(time);
  if (shown == shown_) return false;
  shown_ = shown;
  platform::input::buttons_changed(shown);
  return true;
}

}  // namespace host::common
