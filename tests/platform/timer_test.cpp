// Waits, the speaker and the timer counter.
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/machine.h"
#include "recording_host.h"

namespace {

using platform_testing::RecordingHost;
using platform_testing::ScopedHost;

// The tests call the timer functions and check what reaches the recording host and the machine
// state. The machine is reset before and after each test, so the beep count and the random
// sequence start from the same state each time.
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_machine(); }
  void TearDown() override { platform::reset_machine(); }
  RecordingHost host;
  // Built from host, so it must be declared after it; destruction runs in reverse and ends scoped
  // first.
  ScopedHost scoped{host};
};

TEST_F(TimerTest, PauseLastsItsFixedLengthWithinTheBiosRange) {
  static_assert(platform::pause_microseconds >= 131'072 && platform::pause_microseconds <= 196'607);
  platform::pause();
  platform::wait_microseconds(15'000);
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
  // Uniform bytes would repeat in about 10,239 / 256 = 40 neighbouring pairs, well under the limit
  // of 200.
  for (std::size_t i = 1; i < first.size(); ++i) repeats += first[i] == first[i - 1];
  EXPECT_LT(repeats, 200) << "a byte that varies from call to call";
  EXPECT_GT(std::set<std::uint8_t>(first.begin(), first.end()).size(), 200u);

  platform::reset_machine();
  for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(platform::random_byte(), first[i]) << i;
}

TEST_F(TimerTest, RandomByteDoesNotDependOnTheInstalledFont) {
  std::vector<std::uint8_t> first;
  for (int i = 0; i < 64; ++i) first.push_back(platform::random_byte());
  platform::reset_machine();
  // The font changes after the reset and before the first draw, so it is the one difference
  // between both runs.
  platform::machine().vga.font.fill(0xAA);
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(platform::random_byte(), first[i]);
}

}  // namespace
