// The disk readiness check: a hard disk is ready without a read; a floppy drive that
// cannot be read asks to retry or abort, by key position.
#include "files/disk_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "support/screen_checks.h"

namespace {

using files::DiskCheck;
using testing_support::text_shows;

// Keys and checks are queued before start_on_drive, because start() installs the host with the
// script given so far.
class DiskCheckTest : public files_testing::DirectCall {
 protected:
  void start_on_drive(std::uint8_t drive, bool probe_fails) {
    start();
    core::state().start_drive = drive;
    platform::machine().dos.disk_probe_fails = probe_fails;
  }
};

// The probe is set to fail, so a ready answer for drive 2 shows that the probe result was not
// used.
TEST_F(DiskCheckTest, HardDiskIsReadyWithoutReadingOrAsking) {
  start_on_drive(2, true);
  core::storage().picture.fill(0x55);
  // The band covers pixel rows 166 to 199. The question would appear in it: text row 22 starts at
  // pixel row 22 * 8 = 176.
  const std::vector<std::uint8_t> band = testing_support::screen_rows(166, 200);
  const std::uint64_t beeps = harness.beeps();

  EXPECT_EQ(files::check_disk_ready(), DiskCheck::ready);

  EXPECT_EQ(core::storage().picture[0], 0x55) << "no sector was read";
  EXPECT_EQ(core::storage().picture[511], 0x55);
  EXPECT_EQ(harness.beeps(), beeps);
  EXPECT_TRUE(std::equal(band.begin(), band.end(), platform::video_memory() + 166 * 320));
}

TEST_F(DiskCheckTest, ReadableFloppyIsReadyWithoutAsking) {
  start_on_drive(0, false);
  const std::uint64_t beeps = harness.beeps();
  EXPECT_EQ(files::check_disk_ready(), DiskCheck::ready);
  EXPECT_EQ(harness.beeps(), beeps);
}

// The first read fails and beeps, x and Esc add no beep, r reads again and beeps a second time,
// and R then finds the disk.
TEST_F(DiskCheckTest, RetryAsksAgainUntilTheDiskIsThere) {
  checks.add(script(), [] {
    EXPECT_TRUE(text_shows(22, 18, "Disk is not ready."));
    EXPECT_TRUE(text_shows(23, 19, "R-etry or A-bort"));
  });
  script().type("x").key("Esc");  // ignored
  script().type("r");             // the disk is still missing
  // The frame in between lets the r be answered by another failed read. Clearing the flag sooner
  // would leave one beep instead of two.
  checks.add(script().frames(1), [] { platform::machine().dos.disk_probe_fails = false; });
  script().type("R");
  start_on_drive(1, true);
  const std::uint64_t beeps = harness.beeps();

  EXPECT_EQ(files::check_disk_ready(), DiskCheck::ready);

  EXPECT_EQ(harness.beeps(), beeps + 2) << "one beep for each failed read";
  EXPECT_TRUE(text_shows(22, 18, "Disk is not ready.")) << "the message stays after a retry";
}

// Each answer needs a fresh harness, hence no fixture. Ctrl+A gives another character than a but
// is the same key, and the q in the last case must be passed over.
TEST(DiskCheckAbort, AbortByKeyPositionInAnyCase) {
  const std::vector<std::vector<std::string>> answers = {{"a"}, {"A"}, {"<Ctrl+A>"}, {"q", "a"}};
  for (const auto& keys : answers) {
    SCOPED_TRACE(keys.back());
    testing_support::Harness harness;
    files_testing::play_keys(harness.script(), keys);
    files_testing::attach_editor_screen(harness);
    core::state().start_drive = 0;
    platform::machine().dos.disk_probe_fails = true;

    EXPECT_EQ(files::check_disk_ready(), DiskCheck::aborted);
  }
}

}  // namespace
