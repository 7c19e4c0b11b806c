// The recovery file on every screen: the copy follows the objects and the palette while
// another screen than the editor's is open or a question waits, so that a crash there
// costs at most 30 seconds and the way out leaves out nothing that screen changed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/storage.h"
#include "history/recovery_fixture.h"
#include "platform/machine.h"
#include "support/case_name.h"

namespace {

using history_testing::message_ms;
using history_testing::Objects;
using history_testing::Recovery;
using history_testing::recovery;
namespace spots = testing_support;

// Values without 170 and 171, a pattern that tells the places apart.
void load_test_picture() {
  auto& picture = core::storage().picture;
  for (std::size_t i = 0; i < 64000; ++i) {
    const int v = static_cast<int>((i * 7 + i / 320 * 3) % 250);
    picture[i] = static_cast<std::uint8_t>(v >= 170 ? v + 2 : v);
  }
  core::state().picture_loaded = 1;
}

struct ScreenCase {
  const char* name;
  std::function<void(Recovery&)> open;
  std::function<void(Recovery&)> close;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

const ScreenCase screen_cases[] = {
    {"PaletteEditor", [](Recovery& r) { r.key("Space"); }, [](Recovery& r) { r.key("Esc"); }},
    {"Help", [](Recovery& r) { r.key("F1"); }, [](Recovery& r) { r.key("Esc"); }},
    {"FontEditor", [](Recovery& r) { r.key("F7"); }, [](Recovery& r) { r.key("Esc"); }},
    {"NameEntry", [](Recovery& r) { r.click(spots::save_item); },
     [](Recovery& r) { r.key("Esc"); }},
    {"ExitQuestion", [](Recovery& r) { r.click(spots::exit_item); },
     [](Recovery& r) { r.key("n"); }},
    {"DelQuestion", [](Recovery& r) { r.click(spots::del_item); }, [](Recovery& r) { r.key("x"); }},
    {"AnimationPlayer", [](Recovery& r) { r.click(spots::anim_item); },
     [](Recovery& r) { r.key("Esc"); }},
    {"TakeScreen",
     [](Recovery& r) {
       r.at_this_time(load_test_picture);
       r.key("F9");
     },
     [](Recovery& r) { r.key("Space"); }},
    {"PictureView",
     [](Recovery& r) {
       r.at_this_time(load_test_picture);
       r.key("J");
     },
     [](Recovery& r) { r.key("Esc"); }},
};

class OnEveryScreen : public Recovery, public ::testing::WithParamInterface<ScreenCase> {};

// What is on the disk 31 seconds after the PUTs, with the screen still open, is what a
// crash at that moment leaves.
TEST_P(OnEveryScreen, TheCopyIsWrittenWithinThirtySeconds) {
  Objects put;
  script().frames(3);
  paint_and_put(9, 0);
  paint_and_put(12, 1);
  at_this_time([&] { put = Objects::now(); });
  GetParam().open(*this);
  pass_time(31'000);
  at_this_time([&] {
    ASSERT_TRUE(exists(recovery)) << "31 seconds on the screen";
    EXPECT_EQ(Objects::of_file(file(recovery)), put);
  });
  GetParam().close(*this);
  run();
}

INSTANTIATE_TEST_SUITE_P(Screens, OnEveryScreen, ::testing::ValuesIn(screen_cases),
                         testing_support::case_name<ScreenCase>);

// The same as a user runs it: the command ended by SIGKILL on the screen.
struct CrashCase {
  const char* name;
  const char* open;  // script lines
};

void PrintTo(const CrashCase& c, std::ostream* out) {
  *out << c.name;
}

class CrashOnAScreen : public Recovery, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashOnAScreen, LeavesTheCopyOfThirtySecondsBefore) {
  const std::string text = std::string("frames 3\nclick left 215 35\nms 700\nclick left 215 35\n") +
                           "ms 700\n" + GetParam().open + "\nms 31000\ncrash\nframes 10\n";
  harness.write_file("crash.script", std::vector<std::uint8_t>(text.begin(), text.end()));
  const std::string command = "cd '" + harness.directory().string() +
                              "' && exec '" VGASPRITE_BINARY
                              "' --headless --script crash.script >/dev/null 2>&1";
  const int result = std::system(command.c_str());
  ASSERT_TRUE(WIFSIGNALED(result) && WTERMSIG(result) == SIGKILL) << "ended by the crash";
  ASSERT_TRUE(exists(recovery));
  const std::vector<std::uint8_t> copy = file(recovery);
  ASSERT_TRUE(files::object_file_valid(copy));
  EXPECT_EQ(Objects::of_file(copy).count, 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, CrashOnAScreen,
                         ::testing::Values(CrashCase{"PaletteEditor", "key Space"},
                                           CrashCase{"Help", "key F1"},
                                           CrashCase{"FontEditor", "key F7"},
                                           CrashCase{"NameEntry", "click left 260 35"},
                                           CrashCase{"ExitQuestion", "click left 215 20"},
                                           CrashCase{"DelQuestion", "click left 215 67"},
                                           CrashCase{"AnimationPlayer", "click left 260 67"}),
                         testing_support::case_name<CrashCase>);

// Ended while the take screen is open, the copy holds the objects its clicks inserted.
TEST_F(Recovery, TheWayOutKeepsTheTakeScreensCuts) {
  Objects at_the_end;
  script().frames(3);
  put();
  at_this_time(load_test_picture);
  key("F9");
  for (int x : {40, 100, 160}) {
    script().move(x, 60).frames(3);
    script().click(platform::button_left, x, 60).frames(3);
  }
  at_this_time([&] { at_the_end = Objects::now(); });
  script().end();
  ASSERT_EQ(harness.run(), 0);
  ASSERT_EQ(at_the_end.count, 4) << "three cuts before the one PUT";
  ASSERT_TRUE(exists(recovery));
  EXPECT_EQ(Objects::of_file(file(recovery)), at_the_end);
}

// Ended while the palette editor is open, the copy holds its changes.
TEST_F(Recovery, TheWayOutKeepsThePaletteEditorsChanges) {
  Objects before;
  Objects at_the_end;
  script().frames(3);
  put();
  at_this_time([&] { before = Objects::now(); });
  key("Space");
  script().move(292, 40).frames(3);
  script().click(platform::button_left, 292, 40).frames(3);  // ">" makes colour 0 brighter
  at_this_time([&] { at_the_end = Objects::now(); });
  script().end();
  ASSERT_EQ(harness.run(), 0);
  ASSERT_NE(at_the_end.palette, before.palette) << "the editor changed a colour";
  ASSERT_TRUE(exists(recovery));
  EXPECT_EQ(Objects::of_file(file(recovery)), at_the_end);
}

// A copy that cannot be written on the way out: the terminal says the objects are lost,
// and the program ends with status 1.
constexpr const char* objects_lost =
    "vgasprite: cannot write RECOVER.Z4; the objects that were not saved are lost.\n";

TEST_F(Recovery, AWayOutThatCannotKeepTheCopySaysTheObjectsAreLost) {
  script().frames(3);
  put();
  script().end();
  const FullDiskRun run = run_on_a_full_disk();
  EXPECT_EQ(run.told, objects_lost);
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(exists(recovery));
}

TEST_F(Recovery, LeavingThroughExitWithoutTheCopyEndsWithStatusOne) {
  script().frames(3);
  put();
  leave_through_exit();
  const FullDiskRun run = run_on_a_full_disk();
  EXPECT_EQ(run.told, objects_lost);
  EXPECT_EQ(run.status, 1);
}

}  // namespace
