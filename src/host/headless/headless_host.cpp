// The headless host: the program's waits let virtual time pass, and the input of the
// timeline arrives when that time reaches it.
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <utility>

#include "host/stop_signals.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/outside_files.h"

namespace host {

namespace {

// The first frame boundary strictly after the time.
Nanoseconds next_frame_boundary(Nanoseconds time) {
  std::int64_t frame = time < 0 ? 0 : time * 70 / 1'000'000'000;
  while (frame_ns(frame) <= time) ++frame;
  return frame_ns(frame);
}

void type_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    KeyCode code{};
    if (!key_code(text.substr(i, 1), code)) continue;
    platform::input::shift_flags_changed(code.shift_flags);
    platform::input::key_pressed(code.scan_code, code.character);
  }
}

}  // namespace

void HeadlessHost::play(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::key:
      platform::input::shift_flags_changed(event.shift_flags);
      platform::input::key_pressed(event.scan_code, event.character);
      break;
    case InputEvent::Kind::text:
      type_text(timeline_.text(event));
      break;
    case InputEvent::Kind::move:
      platform::input::pointer_moved_to(event.x, event.y);
      break;
    case InputEvent::Kind::buttons:
      platform::input::buttons_changed(event.buttons);
      break;
    case InputEvent::Kind::drop:
      platform::input::file_dropped(std::filesystem::path(timeline_.text(event)));
      break;
    case InputEvent::Kind::call:
      // Taken out first: the action may add events, or forget the played ones.
      if (const std::function<void()> action = timeline_.take_action(event)) action();
      break;
    case InputEvent::Kind::end:
      throw platform::ProgramExit{0};
  }
}

HeadlessHost::HeadlessHost(Timeline timeline) : timeline_(std::move(timeline)) {}

// Plays every event up to the time in order, then lets the clock stand at the time. An
// event is taken off before it is played: a call may wait itself, or add events.
void HeadlessHost::advance_to(Nanoseconds time) {
  if (const int signal_number = stop_signal())
    throw platform::ProgramExit{stop_status(signal_number)};
  while (next_event_ < timeline_.events().size() && timeline_.events()[next_event_].time <= time) {
    const InputEvent event = timeline_.events()[next_event_];
    ++next_event_;
    if (event.time > now_) now_ = event.time;
    play(event);
  }
  if (time > now_) now_ = time;
  const bool all_played = next_event_ == timeline_.events().size();
  const Nanoseconds last_event =
      timeline_.events().empty() ? last_dropped_event_ : timeline_.events().back().time;
  if (all_played && now_ > last_event + idle_limit_ns) throw platform::ProgramExit{0};
}

void HeadlessHost::drop_played_events() {
  const auto& events = timeline_.events();
  if (next_event_ > 0) last_dropped_event_ = events[next_event_ - 1].time;
  timeline_.forget_first(next_event_);
  next_event_ = 0;
}

void HeadlessHost::wait_frame() {
  advance_to(next_frame_boundary(now_));
}

// The retrace begins at the frame boundary too: in virtual time it takes no time.
void HeadlessHost::wait_frame_start() {
  advance_to(next_frame_boundary(now_));
}

void HeadlessHost::sleep_microseconds(std::uint32_t microseconds) {
  advance_to(now_ + static_cast<Nanoseconds>(microseconds) * 1000);
}

void HeadlessHost::poll() {
  advance_to(now_ + poll_ns);
}

// Time jumps to the next event, a frame at most, so that the timer tick goes on running.
// When nothing is left to come, no key ever will, and the program is ended.
void HeadlessHost::wait_for_key() {
  if (platform::machine().keyboard.count != 0) return;
  if (next_event_ >= timeline_.events().size()) throw platform::ProgramExit{0};
  const Nanoseconds next = timeline_.events()[next_event_].time;
  advance_to(std::max(now_, std::min(next, next_frame_boundary(now_))));
}

// The platform counts the beeps; there is nothing to hear.
void HeadlessHost::beep() {}

void HeadlessHost::video_mode_changed(std::uint8_t) {}

// The pointer is where the program put it; no outside pointer has to follow.
void HeadlessHost::pointer_warped(int, int) {}

std::uint64_t HeadlessHost::elapsed_microseconds() const {
  return now_ <= 0 ? 0 : static_cast<std::uint64_t>(now_ / 1000);
}

}  // namespace host
