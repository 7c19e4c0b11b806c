// The recovery file: when it is written and removed, what it holds, what start-up says
// of it, and that no failure to write it stops the editor.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/storage.h"
#include "files/object_file.h"
#include "files/z4_image.h"
#include "history/recovery_fixture.h"
#include "history/undo_fixture.h"
#include "host/stop_signals.h"
#include "platform/machine.h"
#include "program/safety_nets.h"
#include "support/case_name.h"
#include "support/screen_checks.h"
#include "support/unprivileged.h"

namespace {

using history_testing::message_ms;
using history_testing::UndoScript;
using testing_support::cell;
namespace spots = testing_support;

using history_testing::Objects;
using history_testing::Recovery;
using history_testing::recovery;
using history_testing::show_other_palette;

// Closing (the end of a headless run) leaves a copy that LOAD brings back in a new run,
// which tells of it on the terminal and otherwise starts as always.
TEST_F(Recovery, ClosingLeavesACopyThatLoadsBackTheObjectsAndThePalette) {
  Objects left_behind;
  std::vector<std::uint8_t> start_screen;
  script().frames(3);
  at_this_time([&] {
    start_screen.assign(platform::video_memory(),
                        platform::video_memory() + platform::screen_bytes);
  });
  paint_and_put(9, 0);
  paint_and_put(12, 1);
  at_this_time(show_other_palette);
  pass_time(100);
  at_this_time([&] { left_behind = Objects::now(); });
  expect_file_at_this_time(false, "nothing is written before the interval");
  run();
  ASSERT_TRUE(exists(recovery));
  const std::vector<std::uint8_t> copy = file(recovery);
  ASSERT_TRUE(files::object_file_valid(copy));
  EXPECT_EQ(Objects::of_file(copy), left_behind);

  testing_support::Harness next;
  next.write_file(recovery, copy);
  std::vector<std::uint8_t> next_start_screen;
  Objects loaded;
  host::Timeline& again = next.script();
  again.frames(3).ms(message_ms).call([&] {
    next_start_screen.assign(platform::video_memory(),
                             platform::video_memory() + platform::screen_bytes);
  });
  again.click(platform::button_left, spots::load_item.x, spots::load_item.y).ms(100);
  again.type("RECOVER");
  again.key("Enter");
  again.ms(message_ms).call([&] { loaded = Objects::now(); }).end();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(next.run(), 0);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told,
            "vgasprite: RECOVER.Z4 holds 2 objects and a palette that were not saved; LOAD "
            "brings them back.\n");
  EXPECT_TRUE(testing_support::pixels_agree(next_start_screen, start_screen))
      << "once the message has gone, the screen is as always";
  EXPECT_EQ(loaded, left_behind);
}

TEST_F(Recovery, StartUpTellsOfACopyLoadCannotRead) {
  harness.write_file(recovery, {0, 1, 2, 3});
  script().frames(3);
  ::testing::internal::CaptureStderr();
  run();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vgasprite: RECOVER.Z4 is here, but LOAD cannot read it.\n");
  EXPECT_EQ(file(recovery), (std::vector<std::uint8_t>{0, 1, 2, 3})) << "left as it is";
}

// A copy that LOAD reads is told of with what it holds.
struct FoundCase {
  const char* name;
  std::vector<files_testing::Record> records;
  const char* told;
};

class FoundCopy : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FoundCopy, IsToldWithWhatItHolds) {
  testing_support::Harness harness;
  harness.write_file(recovery, files_testing::z4_file(GetParam().records));
  harness.script().frames(3).end();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FoundCopy,
    ::testing::Values(
        FoundCase{"NoObjects",
                  {},
                  "vgasprite: RECOVER.Z4 holds a palette that was not saved; LOAD brings it "
                  "back.\n"},
        FoundCase{"OneObject",
                  {{2, 61}},
                  "vgasprite: RECOVER.Z4 holds 1 object and a palette that were not saved; "
                  "LOAD brings them back.\n"},
        FoundCase{"ThreeObjects",
                  {{2, 61}, {9, 5}, {1, 7}},
                  "vgasprite: RECOVER.Z4 holds 3 objects and a palette that were not saved; "
                  "LOAD brings them back.\n"}),
    testing_support::case_name<FoundCase>);

// The line comes at once, not when a key has closed the title picture.
TEST(RecoveryAtStartUp, IsToldWhileTheTitleStillStands) {
  testing_support::Harness harness(testing_support::Harness::Title::keep);
  harness.write_file(recovery, files_testing::z4_file({{2, 61}}));
  std::string told_before_a_key;
  harness.script().frames(3).call(
      [&] { told_before_a_key = ::testing::internal::GetCapturedStderr(); });
  ASSERT_TRUE(harness.script().key("Enter"));
  harness.script().frames(3).end();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(told_before_a_key,
            "vgasprite: RECOVER.Z4 holds 1 object and a palette that were not saved; LOAD "
            "brings them back.\n");
}

// The interval runs in virtual time: a change is on the disk 30 seconds after it, not
// before, and a change undone needs no copy.
TEST_F(Recovery, AChangeIsCopiedThirtySecondsAfterItAndNotWhenUndone) {
  script().frames(3);
  paint_and_put(9, 0);
  pass_time(29'000);
  expect_file_at_this_time(false, "29 seconds after the PUT");
  pass_time(2'000);
  expect_file_at_this_time(true, "31 seconds after the PUT");
  at_this_time([this] { EXPECT_EQ(Objects::of_file(file(recovery)), Objects::now()); });
  run();
}

// A host whose page may be discarded asks for the copy at once (a browser page hidden or
// left); the program writes it and goes on, in whatever loop it is.
TEST_F(Recovery, AHostAsksForTheCopyAtOnceAndTheEditorGoesOn) {
  script().frames(3);
  paint_and_put(9, 0);
  pass_time(1'000);
  at_this_time([] { program::keep_recovery_now(); });
  expect_file_at_this_time(true, "one second after the PUT, asked for at once");
  at_this_time([this] { EXPECT_EQ(Objects::of_file(file(recovery)), Objects::now()); });
  paint_and_put(10, 1);
  at_this_time([this] {
    EXPECT_NE(Objects::of_file(file(recovery)), Objects::now()) << "the next copy waits again";
  });
  run();
}

TEST_F(Recovery, AChangeUndoneNeedsNoCopy) {
  script().frames(3);
  put();
  undo();
  pass_time(31'000);
  run();
  EXPECT_FALSE(exists(recovery));
}

// A successful SAVE removes the copy, and no new one comes while nothing changes.
TEST_F(Recovery, ASuccessfulSaveRemovesTheCopy) {
  script().frames(3);
  put();
  pass_time(31'000);
  expect_file_at_this_time(true, "the copy of the PUT");
  save_as("MINE");
  expect_file_at_this_time(false, "after SAVE");
  pass_time(31'000);
  run();
  EXPECT_FALSE(exists(recovery)) << "after the way out";
  EXPECT_TRUE(exists("MINE.Z4"));
}

TEST_F(Recovery, LeavingThroughExitKeepsTheCopy) {
  script().frames(3);
  put();
  leave_through_exit();
  ASSERT_EQ(harness.run(), 0);
  ASSERT_TRUE(exists(recovery));
  EXPECT_EQ(Objects::of_file(file(recovery)).count, 1);
}

// SIGTERM, SIGHUP and SIGINT end the program at its next wait, and the copy holds the
// state of the last command.
struct SignalCase {
  const char* name;
  int number;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

class StopSignal : public Recovery, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(StopSignal, EndsTheProgramAndLeavesTheCopy) {
  const host::StopSignals stop_signals;
  Objects last;
  script().frames(3);
  paint_and_put(9, 0);
  paint(12, {cell(3, 3)});
  put();
  at_this_time([&] { last = Objects::now(); });
  at_this_time([] { std::raise(GetParam().number); });
  pass_time(10'000);
  at_this_time([] { ADD_FAILURE() << "the program went on after the signal"; });
  script().end();
  EXPECT_EQ(harness.run(), host::stop_status(GetParam().number));
  ASSERT_TRUE(exists(recovery));
  EXPECT_EQ(Objects::of_file(file(recovery)), last);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Hup", SIGHUP},
                                           SignalCase{"Int", SIGINT}),
                         testing_support::case_name<SignalCase>);

// The command as a user runs it, ended by SIGKILL after 46 seconds of PUTs: the copy
// holds at least what was done 30 seconds before.
TEST_F(Recovery, ACrashLosesAtMostTheLastThirtySeconds) {
  // A PUT every five seconds from the start, the crash a second after the ninth.
  std::string text = "frames 3\n";
  for (int k = 0; k < 9; ++k) text += "click left 215 35\nms 5000\n";
  text += "ms 1000\ncrash\nframes 10\n";
  harness.write_file("crash.script", std::vector<std::uint8_t>(text.begin(), text.end()));
  const std::string command = "cd '" + harness.directory().string() +
                              "' && exec '" VGASPRITE_BINARY
                              "' --headless --script crash.script >/dev/null 2>&1";
  const int result = std::system(command.c_str());
  ASSERT_TRUE(WIFSIGNALED(result) && WTERMSIG(result) == SIGKILL)
      << "ended by the crash, not by the end of the script";
  ASSERT_TRUE(exists(recovery));
  const std::vector<std::uint8_t> copy = file(recovery);
  ASSERT_TRUE(files::object_file_valid(copy));
  // The PUTs begun at 0, 5, 10 and 15 seconds were done by 16 seconds, 30 before the crash.
  EXPECT_GE(Objects::of_file(copy).count, 4);
  EXPECT_LT(Objects::of_file(copy).count, 9) << "the last PUTs came after the copy";
}

// A write that fails leaves one line on the terminal and the editor going; later tries
// fail quietly until one succeeds.
struct FailureCase {
  const char* name;
  void (*prevent)(const std::filesystem::path& directory);
  void (*allow)(const std::filesystem::path& directory);
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

const FailureCase failure_cases[] = {
    // Files cannot grow beyond 1,000 bytes, as on a disk that is full.
    {"TheDiskIsFull",
     [](const std::filesystem::path&) {
       std::signal(SIGXFSZ, SIG_IGN);
       const rlimit small{1000, RLIM_INFINITY};
       ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
     },
     [](const std::filesystem::path&) {
       const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
       ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
       std::signal(SIGXFSZ, SIG_DFL);
     }},
    {"TheDirectoryIsReadOnly",
     [](const std::filesystem::path& directory) { chmod(directory.c_str(), 0555); },
     [](const std::filesystem::path& directory) { chmod(directory.c_str(), 0755); }},
};

class WriteFailure : public Recovery, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void fail_and_recover();
};

// Run as a user whom a read-only directory stops, also when the tests run as root.
TEST_P(WriteFailure, LeavesOneLineAndTheEditorRunning) {
  testing_support::as_unprivileged_user({harness.directory()}, [&] { fail_and_recover(); });
}

void WriteFailure::fail_and_recover() {
  const std::filesystem::path directory = harness.directory();
  script().frames(3);
  at_this_time([&] { GetParam().prevent(directory); });
  paint_and_put(9, 0);
  pass_time(31'000);
  paint_and_put(12, 1);
  pass_time(31'000);
  at_this_time([&] {
    EXPECT_EQ(core::state().object_count, 2) << "the editor went on";
    EXPECT_FALSE(exists(recovery));
    GetParam().allow(directory);
  });
  paint_and_put(40, 2);
  pass_time(31'000);
  ::testing::internal::CaptureStderr();
  run();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vgasprite: cannot write RECOVER.Z4; the objects that were not saved are only in "
            "memory.\n");
  ASSERT_TRUE(exists(recovery)) << "once the way is free, the copy is written";
  EXPECT_EQ(Objects::of_file(file(recovery)).count, 3);
  EXPECT_FALSE(exists("RECOVER.$$$"));
}

INSTANTIATE_TEST_SUITE_P(Causes, WriteFailure, ::testing::ValuesIn(failure_cases),
                         testing_support::case_name<FailureCase>);

}  // namespace
