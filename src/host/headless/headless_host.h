// The headless host: virtual time, scripted input, no window, no sound. Deterministic.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "host/headless/timeline.h"
#include "platform/host.h"

namespace host {

class HeadlessHost final : public platform::Host {
 public:
  // Plays the timeline back against virtual time, starting at time 0.
  explicit HeadlessHost(Timeline timeline);

  void wait_frame() override;
  void wait_frame_start() override;
  void sleep_microseconds(std::uint32_t microseconds) override;
  void poll() override;
  void wait_for_key() override;
  void beep() override;
  void video_mode_changed(std::uint8_t mode) override;
  void pointer_warped(int x, int y) override;
  std::uint64_t elapsed_microseconds() const override;

  Nanoseconds now() const { return now_; }
  // Further input, appended to what is still to come; it starts no earlier than now.
  Timeline& timeline() { return timeline_.wait_until(now_); }
  // Forgets the events played so far, so that a session that keeps adding input runs
  // for any length in bounded memory. May be called from a call event.
  void drop_played_events();

  // Every poll lets this much virtual time pass, so busy loops advance the clock.
  static constexpr Nanoseconds poll_ns = 100'000;
  // Once nothing is left to play and this much time passed, the program is ended, so
  // a loop that waits for input that never comes cannot hang a test.
  static constexpr Nanoseconds idle_limit_ns = 600'000'000'000;

 private:
  void advance_to(Nanoseconds time);
  void play(const InputEvent& event);
  Timeline timeline_;
  std::size_t next_event_ = 0;
  Nanoseconds last_dropped_event_ = 0;  // the idle limit counts from it too
  Nanoseconds now_ = 0;
};

// Runs the program in the current directory with the script of the file (the format is
// in script.h); returns the program's exit status, or 2 with a message on stderr when
// the script has an error or a shot or dump could not be written. With a start file,
// once the script is read, the program works in the file's folder and opens it
// (start_file.h); 1 when that folder cannot be entered.
int run_script_file(const char* path, const std::filesystem::path* start_file = nullptr);

// Writes the picture a user sees (through the DAC, pointer included) as a PNG.
bool write_screenshot(const char* path);
// Writes a 320 x 200 picture of 0xAARRGGBB pixels as an RGB PNG.
bool write_picture_png(const char* path, const std::array<std::uint32_t, 64000>& picture);
// Writes 64,000 bytes of video memory, the 768 DAC bytes, the 2,048 font bytes.
bool write_dump(const char* path);

}  // namespace host
