// A host for the platform tests: it notes what the platform asked of it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace platform_testing {

class RecordingHost final : public platform::Host {
 public:
  void wait_frame() override { ++frames; }
  void wait_frame_start() override { ++frame_starts; }
  void sleep_microseconds(std::uint32_t microseconds) override { sleeps.push_back(microseconds); }
  void poll() override {
    ++polls;
    if (on_poll) on_poll();
  }
  void wait_for_key() override {
    ++key_waits;
    if (on_wait_for_key) on_wait_for_key();
  }
  void beep() override { ++beeps; }
  void video_mode_changed(std::uint8_t mode) override { modes.push_back(mode); }
  void pointer_warped(int x, int y) override { warps.emplace_back(x, y); }
  std::uint64_t elapsed_microseconds() const override { return elapsed; }

  int frames = 0;
  int frame_starts = 0;
  int polls = 0;
  int key_waits = 0;
  int beeps = 0;
  std::vector<std::uint32_t> sleeps;
  std::vector<std::uint8_t> modes;
  std::vector<std::pair<int, int>> warps;
  std::uint64_t elapsed = 0;  // the clock, as a test sets it
  std::function<void()> on_poll;
  std::function<void()> on_wait_for_key;
};

// Installs the host for the scope of a test and puts the null host back afterwards.
class ScopedHost {
 public:
  explicit ScopedHost(platform::Host& host) { platform::set_host(&host); }
  ~ScopedHost() { platform::set_host(nullptr); }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;
};

}  // namespace platform_testing
