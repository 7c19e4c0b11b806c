// The key dispatch of the editor screen, driven through the whole program.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "buffer/fixture.h"
#include "core/cp437.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/zoom.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::objects_of_size;
using buffer_testing::store_objects;
using testing_support::area_is;
using testing_support::PrintTo;
using testing_support::repair_item;
using testing_support::text_shows;

namespace scan = platform::scan;

int ratio() {
  return platform::machine().mouse.ratio_x;
}

// Mouse speed: the message for four pauses, then the new ratio in both directions.
struct SpeedCase {
  const char* name;
  std::uint8_t scan_code;
  const char* text;
  int column;
  int ratio;
};

class MouseSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(MouseSpeed, ShowsItsMessageThenSetsTheRatio) {
  const SpeedCase& speed = GetParam();
  testing_support::Harness harness;
  bool message_seen = false;
  bool ratio_unchanged_meanwhile = false;
  harness.script().frames(2).key(speed.scan_code, 0).ms(100).call([&] {
    message_seen = text_shows(22, speed.column, speed.text) &&
                   text_shows(21, 15, core::cp437("╔══════════════════════╗"), 4);
    ratio_unchanged_meanwhile = ratio() == 12;
  });
  harness.script().ms(1000).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_TRUE(message_seen);
  EXPECT_TRUE(ratio_unchanged_meanwhile);
  EXPECT_EQ(platform::machine().mouse.ratio_x, speed.ratio);
  EXPECT_EQ(platform::machine().mouse.ratio_y, speed.ratio);
  EXPECT_TRUE(area_is(0, 166, 319, 199, core::frame_color)) << "the message is gone";
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, MouseSpeed,
                         ::testing::Values(SpeedCase{"F2", scan::f2, "Fast mouse", 22, 10},
                                           SpeedCase{"F3", scan::f3, "Medium mouse", 21, 20},
                                           SpeedCase{"F4", scan::f4, "Slow mouse", 22, 40}),
                         testing_support::case_name<SpeedCase>);

// Function keys with Shift, Ctrl or Alt give other scan codes and start nothing.
TEST(KeyDispatch, ModifiedFunctionKeysStartNothing) {
  for (std::uint8_t code : {scan::shift_f1, scan::shift_f2, scan::ctrl_f3, scan::alt_f4}) {
    testing_support::Harness harness;
    harness.script().frames(2).key(code, 0).frames(70).end();
    ASSERT_EQ(harness.run(), 0);
    EXPECT_EQ(ratio(), 12) << "scan code " << int(code);
    EXPECT_TRUE(area_is(0, 166, 319, 199, core::frame_color)) << "scan code " << int(code);
  }
}

TEST(KeyDispatch, KeysTypedWhileACommandRunsAreDropped) {
  testing_support::Harness harness;
  harness.script().frames(2).key(scan::f2, 0).ms(50).key(scan::f4, 0).key(scan::f3, 0);
  harness.script().ms(2000).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(ratio(), 10);
  EXPECT_EQ(platform::machine().keyboard.count, 0u);
}

TEST(KeyDispatch, OneKeystrokePerPassTheRestOfTheQueueDropped) {
  testing_support::Harness harness;
  harness.script().frames(2).call([] {
    // Both wait before the pass that looks at the keyboard.
    platform::input::key_pressed(scan::f4, 0);
    platform::input::key_pressed(scan::f2, 0);
  });
  harness.script().ms(2000).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(ratio(), 40);
  EXPECT_EQ(platform::machine().keyboard.count, 0u);
}

// Letters go by their scan code, whatever character the case or Shift, Ctrl and Alt
// give; a keystroke with a letter's character but another scan code (Alt and the keypad)
// is no letter key. S with objects in the buffer runs the frame of the PCX export: its
// prompt "Insetrt name of PCX" stands while the PCX name entry waits, and a cancelled
// name brings the editor back with the strip redrawn, whose frame stands at (0, 166).
struct LetterCase {
  const char* name;
  std::uint8_t scan_code;
  std::uint8_t character;
  int objects;
  bool starts_export;
};

class LetterKeys : public ::testing::TestWithParam<LetterCase> {};

TEST_P(LetterKeys, GoByScanCode) {
  const LetterCase& letter = GetParam();
  testing_support::Harness harness;
  bool prompt_printed = false;
  harness.script().frames(1).call([&] { store_objects(objects_of_size(letter.objects, 1), 0); });
  harness.script().frames(2).key(letter.scan_code, letter.character).frames(5).call([&] {
    prompt_printed = text_shows(22, 18, "Insetrt name of PCX");
  });
  harness.script().key(scan::escape, 27).frames(5).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(prompt_printed, letter.starts_export);
  EXPECT_EQ(platform::pixel(0, 166) == 15, letter.starts_export) << "the strip redrawn";
  EXPECT_TRUE(area_is(120, 168, 311, 175, core::frame_color)) << "no message stays";
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, LetterKeys,
                         ::testing::Values(LetterCase{"LowerS", scan::s, 's', 2, true},
                                           LetterCase{"UpperS", scan::s, 'S', 2, true},
                                           LetterCase{"CtrlS", scan::s, 0x13, 2, true},
                                           LetterCase{"AltS", scan::s, 0, 2, true},
                                           LetterCase{"SWithEmptyBuffer", scan::s, 's', 0, false},
                                           LetterCase{"CharacterOfSAlone", 0, 's', 2, false}),
                         testing_support::case_name<LetterCase>);

// The space bar is taken by its character, in the ninth row, before the rows that go by
// scan code further down: a keystroke with the character 32 never reaches the row of F2,
// whatever its scan code says.
TEST(KeyDispatch, TheSpaceBarGoesByItsCharacter) {
  struct Keystroke {
    std::uint8_t scan_code;
    std::uint8_t character;
    int ratio_after;
  };
  for (const Keystroke& key : {Keystroke{scan::f2, ' ', 12}, Keystroke{scan::f2, 0, 10}}) {
    testing_support::Harness harness;
    harness.script().frames(2).key(key.scan_code, key.character).ms(1000).end();
    ASSERT_EQ(harness.run(), 0);
    EXPECT_EQ(ratio(), key.ratio_after) << "character " << int(key.character);
  }
}

// Keypad + is taken by its scan code; the + of the main block is another key.
TEST(KeyDispatch, PlusOfTheMainBlockIsNotKeypadPlus) {
  testing_support::Harness harness;
  harness.script().frames(1).call([] { store_objects(objects_of_size(3, 1), 0); });
  harness.script().frames(2).key(scan::equals, '+').frames(70).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(core::state().highlighted_object, 0);
}

// The buffer navigation keys, by object count and the highlighted object before. A key
// that moves the highlight redraws the strip, which clears the whole bottom band; End
// and Home move through next_object even onto the object highlighted already.
struct NavigationCase {
  const char* name;
  int objects;
  int highlighted_before;
  std::uint8_t scan_code;
  int highlighted_after;
  bool redrawn;
};

class Navigation : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(Navigation, MovesTheHighlight) {
  const NavigationCase& step = GetParam();
  constexpr std::uint8_t mark = 5;
  testing_support::Harness harness;
  harness.script().frames(1).call([&] {
    store_objects(objects_of_size(step.objects, 1), step.highlighted_before);
    platform::pixel(319, 199) = mark;
  });
  harness.script().frames(2).key(step.scan_code, 0).ms(1000).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(core::state().highlighted_object, step.highlighted_after);
  EXPECT_EQ(core::state().object_count, step.objects);
  EXPECT_EQ(platform::pixel(319, 199), step.redrawn ? core::frame_color : mark);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, Navigation,
    ::testing::Values(
        NavigationCase{"End",                        3, 0, scan::end,          2, true},
        NavigationCase{"EndOnTheLast",               3, 2, scan::end,          2, true},
        NavigationCase{"Home",                       3, 2, scan::home,         0, true},
        NavigationCase{"HomeOnTheFirst",             3, 0, scan::home,         0, true},
        NavigationCase{"EndWithOneObject",           1, 0, scan::end,          0, true},
        NavigationCase{"HomeWithOneObject",          1, 0, scan::home,         0, true},
        NavigationCase{"KeypadPlus",                 3, 0, scan::keypad_plus,  1, true},
        NavigationCase{"KeypadPlusOnTheLast",        3, 2, scan::keypad_plus,  2, false},
        NavigationCase{"KeypadMinus",                3, 2, scan::keypad_minus, 1, true},
        NavigationCase{"KeypadMinusOnTheFirst",      3, 0, scan::keypad_minus, 0, false},
        NavigationCase{"EndWithEmptyBuffer",         0, 0, scan::end,          0, false},
        NavigationCase{"HomeWithEmptyBuffer",        0, 0, scan::home,         0, false},
        NavigationCase{"KeypadPlusWithEmptyBuffer",  0, 0, scan::keypad_plus,  0, false},
        NavigationCase{"KeypadMinusWithEmptyBuffer", 0, 0, scan::keypad_minus, 0, false}),
    testing_support::case_name<NavigationCase>);
// clang-format on

// Delete and Insert, outside and inside repair mode: the object count afterwards.
struct BufferKeyCase {
  const char* name;
  int objects;
  bool in_repair;
  std::uint8_t scan_code;
  int objects_after;
};

class BufferKeys : public ::testing::TestWithParam<BufferKeyCase> {};

TEST_P(BufferKeys, ChangeTheObjectCountOnlyWhenAllowed) {
  const BufferKeyCase& step = GetParam();
  testing_support::Harness harness;
  harness.script().frames(1).call([&] { store_objects(objects_of_size(step.objects, 1), 0); });
  // The REPAIR item takes the highlighted object into the editor.
  if (step.in_repair)
    harness.script().frames(2).click(platform::button_left, repair_item.x, repair_item.y);
  harness.script().frames(5).call(
      [&] { ASSERT_EQ(core::state().repair_mode, step.in_repair ? 1 : 0); });
  harness.script().key(step.scan_code, 0).ms(2000).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(core::state().object_count, step.objects_after);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BufferKeys,
    ::testing::Values(BufferKeyCase{"Delete", 2, false, scan::delete_key, 1},
                      BufferKeyCase{"DeleteInRepairMode", 2, true, scan::delete_key, 2},
                      BufferKeyCase{"Insert", 2, false, scan::insert, 3},
                      BufferKeyCase{"InsertIntoEmptyBuffer", 0, false, scan::insert, 0},
                      BufferKeyCase{"InsertInRepairMode", 2, true, scan::insert, 2}),
    testing_support::case_name<BufferKeyCase>);

// Esc takes an object from the picture outside repair mode; in repair mode the first
// Esc row does not hold and the last row ends repair mode.
TEST(KeyDispatch, EscapeInRepairModeReachesTheLastRow) {
  testing_support::Harness harness;
  harness.script().frames(1).call([] { store_objects(objects_of_size(2, 1), 1); });
  harness.script().frames(2).click(platform::button_left, repair_item.x, repair_item.y).frames(5);
  harness.script().call([] { ASSERT_EQ(core::state().repair_mode, 1); });
  harness.script().key(scan::escape, 27).ms(1000).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(core::state().repair_mode, 0);
  EXPECT_EQ(core::state().object_count, 2);
}

// Mirror and slide keys move object pixel (1, 1) of the 32 x 32 object.
struct MoveCase {
  const char* name;
  std::uint8_t scan_code;
  int column;
  int row;
};

class MirrorAndSlide : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MirrorAndSlide, MoveThePaintedPixel) {
  const MoveCase& move = GetParam();
  testing_support::Harness harness;
  harness.script().frames(1).call([] { editor::paint_cell(1, 1, 5); });
  harness.script().frames(2).key(move.scan_code, 0).frames(5).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(platform::pixel(150 + move.column, 8 + move.row), 5);
  EXPECT_EQ(platform::pixel(4 * move.column + 2, 4 * move.row + 2), 5);
  if (move.column != 1 || move.row != 1) {
    EXPECT_EQ(platform::pixel(151, 9), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MirrorAndSlide,
    ::testing::Values(MoveCase{"Left", scan::left, 0, 1}, MoveCase{"Right", scan::right, 2, 1},
                      MoveCase{"Up", scan::up, 1, 0}, MoveCase{"Down", scan::down, 1, 2},
                      MoveCase{"F5", scan::f5, 30, 1}, MoveCase{"F6", scan::f6, 1, 30},
                      MoveCase{"F10StartsNoMove", scan::f10, 1, 1}),
    testing_support::case_name<MoveCase>);

}  // namespace
