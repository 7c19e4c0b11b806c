// Waits, the speaker and the timer counter.
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/dos.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "recording_host.h"

namespace {

using platform_testing::RecordingHost;
using platform_testing::ScopedHost;

// The recording host returns from each wait at once and its clock moves only when a test changes
// elapsed, so no test here depends on real time.
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_machine(); }
  void TearDown() override { platform::reset_machine(); }
  RecordingHost host;
  ScopedHost scoped{host};
};

TEST_F(TimerTest, PauseLastsItsFixedLengthWithinTheBiosRange) {
  // Checked at compile time, so a length outside 2 * 65536 to 3 * 65536 - 1 stops the build.
  static_assert(platform::pause_microseconds >= 131'072 && platform::pause_microseconds <= 196'607);
  platform::pause();
  platform::wait_microseconds(15'000);
  // Comparing the whole list also shows that each wait reaches the host as one sleep, in order and
  // not split up.
  EXPECT_EQ(host.sleeps, (std::vector<std::uint32_t>{platform::pause_microseconds, 15'000}));
}

TEST_F(TimerTest, BeepIsCountedAndSounded) {
  platform::beep();
  platform::beep();
  EXPECT_EQ(platform::machine().beeps, 2u);
  EXPECT_EQ(host.beeps, 2);
}

TEST_F(TimerTest, RandomByteVariesAndRepeatsAfterAReset) {
  std::vector<std::uint8_t> first;
  for (int i = 0; i < 10'240; ++i) first.push_back(platform::random_byte());
  int repeats = 0;
  for (std::size_t i = 1; i < first.size(); ++i) repeats += first[i] == first[i - 1];
  // Evenly spread bytes would equal their predecessor about 10239 / 256, or 40 times, so 200
  // leaves ample room.
  EXPECT_LT(repeats, 200) << "a byte that varies from call to call";
  EXPECT_GT(std::set<std::uint8_t>(first.begin(), first.end()).size(), 200u);

  platform::reset_machine();
  for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(platform::random_byte(), first[i]) << i;
}

TEST_F(TimerTest, RandomByteDoesNotDependOnTheInstalledFont) {
  std::vector<std::uint8_t> first;
  for (int i = 0; i < 64; ++i) first.push_back(platform::random_byte());
  platform::reset_machine();
  // Filled after the reset, so the sequence starts afresh with the changed font already in place.
  platform::machine().vga.font.fill(0xAA);
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(platform::random_byte(), first[i]);
}

// The handler on vector 1Ch runs from every operation in which time passes, once the
// timer chip has ticked since it last ran, and never inside itself.
int timer_ticks_seen = 0;

TEST_F(TimerTest, TheUserTimerTickRunsFromEveryWaitAndPollOnceTheTimerTicked) {
  // The handler captures nothing and counts in a namespace variable, which outlives a test and so
  // is cleared here.
  timer_ticks_seen = 0;
  platform::set_vector(platform::vector_timer_tick, [] {
    ++timer_ticks_seen;
    platform::pause();  // a wait inside the handler starts no second one
  });
  const std::vector<std::pair<const char*, void (*)()>> waits = {
      {"wait_retrace", [] { platform::wait_retrace(); }},
      {"wait_retrace_start", [] { platform::wait_retrace_start(); }},
      {"pause", [] { platform::pause(); }},
      {"wait_microseconds", [] { platform::wait_microseconds(10); }},
      {"mouse_state", [] { platform::mouse_state(); }},
      {"key_waiting", [] { platform::key_waiting(); }},
      {"peek_key", [] { platform::peek_key(); }},
      {"shift_flags", [] { platform::shift_flags(); }},
  };
  for (const auto& [name, wait] : waits) {
    // Each operation runs twice. The first finds the clock where the previous round left it and
    // must not call the handler; the second follows a step longer than one tick and must call it
    // exactly once, even though the handler itself waits.
    const int before = timer_ticks_seen;
    wait();
    EXPECT_EQ(timer_ticks_seen, before) << name << ": the timer has not ticked";
    host.elapsed += 60'000;  // a tick lasts about 55 ms
    wait();
    EXPECT_EQ(timer_ticks_seen, before + 1) << name;
  }
  // read_key runs it while no key comes, each time the host returns.
  const int before = timer_ticks_seen;
  // The host counts a wait before calling this, so the first two returns bring no key and read_key
  // has to wait again; the third brings Enter. Time advances on all three, hence three handler
  // runs.
  host.on_wait_for_key = [this] {
    host.elapsed += 60'000;
    if (host.key_waits == 3) platform::input::key_pressed(0x1C, 0x0D);
  };
  EXPECT_EQ(platform::read_key().scan_code, 0x1C);
  EXPECT_EQ(timer_ticks_seen, before + 3);
}

}  // namespace
