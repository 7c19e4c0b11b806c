// Undo and redo through the whole program: every kind of step, checked on the screen and
// on the Z4 file that SAVE writes afterwards.
#include "history/undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "buffer/records.h"
#include "buffer/strip.h"
#include "core/cp437.h"
#include "core/state.h"
#include "core/storage.h"
#include "files/foreign_pcx.h"
#include "files/z4_image.h"
#include "history/undo_fixture.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/screen_checks.h"

namespace {

using history_testing::message_ms;
using history_testing::undo_ms;
using history_testing::UndoScript;
using history_testing::View;
using testing_support::cell;
using testing_support::PrintTo;
using testing_support::swatch;
using testing_support::text_shows;
namespace spots = testing_support;

constexpr std::uint8_t left = platform::button_left;
constexpr std::uint8_t right = platform::button_right;

// Three objects of different sizes in the buffer, the second highlighted, and a 24 x 24
// actual object painted in colours 9 and 12 with grid color 7.
void three_objects(UndoScript& s) {
  // Each PUT stores the object at its current size, so the shrinking clicks between them give the
  // buffer records of different sizes.
  s.paint(9, {cell(1, 1), cell(2, 2), cell(30, 30)});
  s.put();
  s.click(right, spots::size_item);  // 24 x 32
  s.paint(12, {cell(0, 0), cell(5, 5)});
  s.put();
  for (int i = 0; i < 3; ++i) s.click(right, spots::size_item);  // 24 x 24
  s.paint(40, {cell(3, 3), cell(4, 4), cell(20, 1)});
  s.put();
  s.click(spots::next_item);
  s.pass_time(300);
  // Painted after the last PUT, so the actual object differs from what the buffer holds, and a
  // step that restores just one of the two shows up.
  s.paint(9, {cell(2, 0), cell(2, 1)});
  s.paint(12, {cell(7, 7)});
  s.click(right, swatch(7));
}

// Stands in where a case has no lead-in: the test calls all three functions, and calling an empty
// std::function would throw.
void nothing(UndoScript&) {}

// A PCX picture of stripes with a palette of its own.
std::vector<std::uint8_t> picture_file() {
  std::vector<std::uint8_t> pixels(platform::screen_bytes);
  // 320 is 3 * 97 + 29, so each row starts 29 colours further on than the row above and the
  // stripes slant.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 97);
  files_testing::Palette8 palette{};
  // Counts down from 255 and starts again after 256 bytes: bytes 0, 255 and 256 become 255, 0 and
  // 255.
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<std::uint8_t>(255 - i % 256);
  return files_testing::write_foreign_pcx(pixels, palette);
}

// The test saves a file after prepare but takes the first view after lead_in. A lead-in may
// therefore change the screen, but not what SAVE would write, since undo is checked against both.
struct StepCase {
  const char* name;
  std::function<void(UndoScript&)> prepare;  // before SAVE of the state to come back to
  std::function<void(UndoScript&)> lead_in;  // after that SAVE, before the step
  std::function<void(UndoScript&)> command;  // the step
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.name;
}

const StepCase step_cases[] = {
    {"PaintingStroke", three_objects, nothing,
     [](UndoScript& s) {
       s.stroke(left, {cell(10, 10), cell(11, 10), cell(12, 11), cell(14, 12)});
     }},
    {"ErasingStroke", three_objects, nothing,
     [](UndoScript& s) {
       s.stroke(right, {cell(2, 0), cell(2, 1), cell(3, 3)});
     }},
    {"Clr", three_objects, nothing, [](UndoScript& s) { s.click(spots::clr_item); }},
    {"ColourReplacement", three_objects, nothing,
     [](UndoScript& s) {
       // Two clicks make the step: the square turns replacement mode on, and the swatch then gives
       // the new colour.
       s.click(spots::color_square);
       s.click(swatch(77));
     }},
    // The grid lines take the new colour too, while the grid color stays.
    {"ColourReplacementOfTheGridColour", three_objects, nothing,
     [](UndoScript& s) {
       // Picks colour 7, the grid color that three_objects set, as the colour to be replaced.
       s.click(swatch(7));
       s.click(spots::color_square);
       s.click(swatch(77));
     }},
    {"MirrorX", three_objects, nothing, [](UndoScript& s) { s.key("F5"); }},
    {"MirrorY", three_objects, nothing, [](UndoScript& s) { s.key("F6"); }},
    {"Slide", three_objects, nothing, [](UndoScript& s) { s.key("Down"); }},
    {"Growing", three_objects, nothing, [](UndoScript& s) { s.click(spots::preview_item); }},
    {"Shrinking", three_objects, nothing, [](UndoScript& s) { s.click(right, spots::size_item); }},
    {"GridColor", three_objects, nothing, [](UndoScript& s) { s.click(right, swatch(33)); }},
    {"Put", three_objects, nothing, [](UndoScript& s) { s.put(); }},
    {"Ins", three_objects, nothing,
     [](UndoScript& s) {
       s.click(spots::ins_item);
       s.pass_time(500);
     }},
    {"InsertKey", three_objects, nothing,
     [](UndoScript& s) {
       s.key("Insert");
       s.pass_time(500);
     }},
    {"DelOne", three_objects, nothing,
     [](UndoScript& s) {
       // DEL waits for a letter: "o" deletes one object, and "a" in the DelAll case deletes them
       // all.
       s.click(spots::del_item);
       s.script().type("o");
       s.pass_time(300);
     }},
    {"DeleteKey", three_objects, nothing, [](UndoScript& s) { s.key("Delete"); }},
    {"DelAll", three_objects, nothing,
     [](UndoScript& s) {
       s.click(spots::del_item);
       s.script().type("a");
       s.pass_time(message_ms);
     }},
    {"Take", three_objects, nothing, [](UndoScript& s) { s.click(spots::take_item); }},
    {"RepairStoredBack", three_objects,
     [](UndoScript& s) {
       // Repair mode and its painting belong to the lead-in, so the step is the PUT alone. Undo
       // has to bring back the screen with the painted cells, and a buffer that still saves as
       // BEFORE.Z4.
       s.click(spots::repair_item);
       s.pass_time(200);
       s.paint(50, {cell(1, 2), cell(6, 6)});
     },
     [](UndoScript& s) { s.put(); }},
    {"Load", three_objects, nothing, [](UndoScript& s) { s.load("OTHER"); }},
    // The take screen, from a picture in the picture buffer.
    {"ObjectTakenFromThePicture",
     [](UndoScript& s) {
       three_objects(s);
       // Fills the picture buffer directly, with no file and no palette change. It is done as a
       // script action so that it happens during the run. As 320 is twice 160, every row is the
       // same and the stripes are upright.
       s.at_this_time([] {
         for (std::size_t i = 0; i < platform::screen_bytes; ++i) {
           core::storage().picture[i] = static_cast<std::uint8_t>(i % 160);
         }
         core::state().picture_loaded = 1;
       });
     },
     nothing,
     [](UndoScript& s) {
       // The key, the click and the Space together count as one step: the test sends a single undo
       // and expects the screen from before F9.
       s.key("F9");
       s.script().move(100, 60).frames(3);
       s.click(testing_support::Spot{100, 60});
       s.key("Space");
     }},
    // N puts the next preset on the display.
    {"Preset", three_objects, nothing, [](UndoScript& s) { s.key("N"); }},
    // A session of the palette editor is one step, however many colours it changed.
    {"PaletteEditorSession", three_objects, nothing,
     [](UndoScript& s) {
       s.key("Space");
       s.script().frames(2);
       // Two clicks change the colour twice within the session, so one undo that took back just
       // the last change would leave the palette different from the first view.
       s.script().click(left, 292, 40);  // ">" makes colour 0 brighter
       s.script().click(left, 292, 40);
       s.key("Esc");
       s.script().frames(2);
     }},
    // F8 puts the picture's palette on the display.
    {"PictureLoadedWithItsPalette", three_objects, nothing,
     [](UndoScript& s) {
       // The name is that of PIC.PCX, which the test writes before the run; its palette counts
       // down and so differs from the one on the display.
       s.key("F8");
       s.script().type("PIC");
       s.key("Enter");
       s.pass_time(message_ms);
     }},
};

class UndoRedo : public UndoScript, public ::testing::WithParamInterface<StepCase> {};

// The step's state comes back on undo, screen and file alike, and the step's result on
// redo.
TEST_P(UndoRedo, UndoGivesBackTheStateBeforeAndRedoTheStateAfter) {
  const StepCase& c = GetParam();
  // Both files are written for every case, though just the Load and picture cases read them, and
  // before run(), since the script is played there.
  harness.write_file("OTHER.Z4", files_testing::z4_file({{2, 61}, {5, 62}, {1, 63}}, 2, 77));
  harness.write_file("PIC.PCX", picture_file());
  // The script fills these by reference during run(), so they must outlive it and hold nothing
  // useful before it.
  View before, after, undone, redone;
  script().frames(3);
  c.prepare(*this);
  save_as("BEFORE");
  c.lead_in(*this);
  view_into(before);
  // No SAVE comes between the two views, so they differ by the step alone. The short wait lets the
  // command finish drawing.
  c.command(*this);
  pass_time(100);
  view_into(after);
  save_as("AFTER");
  undo();
  view_into(undone);
  // SAVE between undo and redo must itself be no step: a new state here would drop the one that
  // redo is to bring back.
  save_as("UNDONE");
  redo();
  view_into(redone);
  save_as("REDONE");
  run();

  // Two missing files compare equal as empty optionals, so without this check the file comparison
  // after undo could pass with nothing written.
  ASSERT_TRUE(saved("BEFORE.Z4"));
  // Some steps show just on the screen and others just in the file, so a difference in either is
  // enough. A step without effect would make the undo checks pass for nothing.
  EXPECT_TRUE(before != after || saved("BEFORE.Z4") != saved("AFTER.Z4"))
      << "the step did something";
  EXPECT_TRUE(undone == before) << "the screen after undo";
  EXPECT_EQ(saved("UNDONE.Z4"), saved("BEFORE.Z4")) << "the file after undo";
  EXPECT_TRUE(redone == after) << "the screen after redo";
  EXPECT_EQ(saved("REDONE.Z4"), saved("AFTER.Z4")) << "the file after redo";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfStep, UndoRedo, ::testing::ValuesIn(step_cases),
                         testing_support::case_name<StepCase>);

class Undo : public UndoScript {
 protected:
  // The message stands in the box at the time.
  void expect_message(int column, const char* text) {
    // The pointer is kept until the script runs, so the text must live that long; string literals
    // do.
    at_this_time([column, text] { EXPECT_TRUE(text_shows(22, column, text)) << text; });
  }
  // A member because it is set by a script action and read after run(), once the key presses have
  // had their chance to beep.
  std::uint64_t beeps_at_start = 0;
};

TEST_F(Undo, AtTheStartThereIsNothingToUndoAndNothingChanges) {
  std::vector<std::uint8_t> screen;
  View before, after;
  script().frames(3);
  at_this_time([&] {
    screen.assign(platform::video_memory(), platform::video_memory() + platform::screen_bytes);
    beeps_at_start = harness.beeps();
  });
  view_into(before);
  // Sent through the script and not through undo(), which would wait until the message has gone
  // before it could be checked.
  script().key("Ctrl+Z");
  pass_time(100);
  expect_message(20, "NOTHING TO UNDO");
  pass_time(undo_ms);
  view_into(after);
  key("Ctrl+Y");
  pass_time(undo_ms);
  at_this_time([&] {
    // Compares the colour numbers in video memory and not the palette, so the stepping entry 170
    // does not disturb it.
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), platform::video_memory()))
        << "the whole screen is as start-up drew it";
  });
  run();
  EXPECT_TRUE(after == before);
  EXPECT_EQ(harness.beeps(), beeps_at_start) << "nothing to undo is no failure";
}

TEST_F(Undo, RedoAfterANewCommandDoesNothing) {
  View painted_again, after_redo;
  script().frames(3);
  paint(9, {cell(1, 1)});
  undo();
  // This stroke takes the place of the undone one as the state after the start, so nothing is left
  // for redo.
  paint(12, {cell(5, 5)});
  view_into(painted_again);
  script().key("Ctrl+Y");
  pass_time(100);
  expect_message(20, "NOTHING TO REDO");
  pass_time(undo_ms);
  view_into(after_redo);
  run();
  EXPECT_TRUE(after_redo == painted_again);
  // The preview shows cell (x, y) as the pixel at (150 + x, 8 + y): cell (1, 1) is at (151, 9) and
  // cell (5, 5) at (155, 13).
  EXPECT_EQ(platform::pixel(150 + 1, 8 + 1), 0) << "the first cell stays undone";
  EXPECT_EQ(platform::pixel(150 + 5, 8 + 5), 12);
}

// Either Shift key makes Ctrl+Z redo.
struct ShiftCase {
  const char* name;
  // The shift flag of the one Shift key under test, joined with the Ctrl flag when the key is
  // sent.
  std::uint8_t flag;
};

void PrintTo(const ShiftCase& c, std::ostream* out) {
  *out << c.name;
}

// Derives from Undo for expect_message, and takes the Shift key from its parameter.
class CtrlShiftZ : public Undo, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(CtrlShiftZ, RedoesAndUndoAndRedoSaySo) {
  View painted, redone;
  script().frames(3);
  paint(9, {cell(1, 1)});
  view_into(painted);
  script().key("Ctrl+Z");
  pass_time(100);
  expect_message(25, "UNDO");
  pass_time(undo_ms);
  at_this_time([] { EXPECT_EQ(platform::pixel(151, 9), 0); });
  // Given as scan code, character and flags, so that the case decides which Shift is down. 0x1A is
  // the ASCII control character of Ctrl+Z.
  script().key(platform::scan::z, 0x1A, platform::shift_flag_ctrl | GetParam().flag);
  pass_time(100);
  expect_message(25, "REDO");
  pass_time(undo_ms);
  view_into(redone);
  run();
  EXPECT_TRUE(redone == painted);
  // Text row 22 covers pixel rows 176 to 183, inside the strip. Nothing was PUT, so the strip must
  // be plain frame color again, with no trace of the message.
  EXPECT_TRUE(testing_support::area_is(0, 166, 319, 199, core::frame_color))
      << "the message is gone";
}

INSTANTIATE_TEST_SUITE_P(ShiftKeys, CtrlShiftZ,
                         ::testing::Values(ShiftCase{"LeftShift", platform::shift_flag_left_shift},
                                           ShiftCase{"RightShift",
                                                     platform::shift_flag_right_shift}),
                         testing_support::case_name<ShiftCase>);

// Undo while a stroke is still held puts the stroke on record first and takes it back;
// the step before it stays, and redo brings the stroke again.
TEST_F(Undo, UndoWhileAStrokeIsHeldTakesBackThatStroke) {
  script().frames(3);
  paint(9, {cell(1, 1)});
  // The button stays down here, so the stroke, still in colour 9, has not ended when Ctrl+Z comes.
  script().move(cell(5, 5).x, cell(5, 5).y).press(left).frames(3);
  key("Ctrl+Z");
  pass_time(undo_ms);
  // Letting go after the undo must neither paint the cell again nor count as a new step, which
  // would leave the redo below with nothing to bring back.
  script().release().frames(3);
  at_this_time([] {
    EXPECT_EQ(platform::pixel(150 + 1, 8 + 1), 9) << "the click before the stroke";
    EXPECT_EQ(platform::pixel(150 + 5, 8 + 5), 0) << "the held stroke";
  });
  redo();
  run();
  EXPECT_EQ(platform::pixel(150 + 1, 8 + 1), 9);
  EXPECT_EQ(platform::pixel(150 + 5, 8 + 5), 9);
}

// Moving the highlight is no step of its own, but undo of the next step goes back to where
// the user stood.
TEST_F(Undo, AHighlightMoveIsNoStepButUndoGoesBackToIt) {
  script().frames(3);
  for (int k = 0; k < 3; ++k) {
    // Painting and PUT are two steps in each round. The cells (0, 0), (1, 0) and (2, 0) get the
    // colours 9, 10 and 11.
    paint(9 + k, {cell(k, 0)});
    put();
  }
  click(spots::next_item);
  pass_time(300);
  key("Delete");  // the second object
  at_this_time([] { EXPECT_EQ(core::state().object_count, 2); });
  undo();
  at_this_time([] {
    EXPECT_EQ(core::state().object_count, 3);
    // Objects count from 0, so 1 is the second object, where NEXT had put the highlight before the
    // delete.
    EXPECT_EQ(core::state().highlighted_object, 1);
  });
  undo();  // the third PUT, not the move
  run();
  EXPECT_EQ(core::state().object_count, 2);
  // Painting cell (2, 0) was a step before the third PUT, so undoing the PUT leaves its colour 11
  // in place.
  EXPECT_EQ(platform::pixel(150 + 2, 8), 11) << "the actual object is as it was before the PUT";
}

// enter leaves the program in the mode with one painted cell for undo to take back; check_off runs
// after the undo and looks at the mode's flag, its text on the screen and that cell.
struct ModeCase {
  const char* name;
  std::function<void(UndoScript&)> enter;
  std::function<void()> check_off;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << c.name;
}

const ModeCase mode_cases[] = {
    {"RepairMode",
     [](UndoScript& s) {
       s.click(spots::repair_item);
       s.pass_time(200);
       // Painted inside the mode, unlike in the other two cases, so undo has to end repair mode
       // and still take back a step made in it.
       s.paint(50, {cell(6, 6)});
     },
     [] {
       EXPECT_EQ(core::state().repair_mode, 0);
       EXPECT_TRUE(text_shows(12, 24, core::cp437("║   REPAIR   ║"), 7));
       EXPECT_EQ(platform::pixel(150 + 6, 8 + 6), 0) << "the cell painted in repair mode";
     }},
    {"GetColorMode",
     [](UndoScript& s) {
       // Painted before the mode is entered, as entering it is no step and undo needs one to take
       // back.
       s.paint(50, {cell(6, 6)});
       s.click(spots::get_color_item);
       s.pass_time(400);
     },
     [] {
       EXPECT_EQ(core::state().get_color_mode, 0);
       EXPECT_TRUE(text_shows(14, 25, "  GET COLOR ", 7));
       EXPECT_EQ(platform::pixel(150 + 6, 8 + 6), 0);
     }},
    {"ReplacementMode",
     [](UndoScript& s) {
       s.paint(50, {cell(6, 6)});
       // No swatch follows, so the mode is still waiting for the new colour when undo comes.
       s.click(spots::color_square);
     },
     [] {
       EXPECT_EQ(core::state().replacement_mode, 0);
       EXPECT_FALSE(text_shows(22, 16, "CHOOSE DIFFERENT COLOR"));
       EXPECT_EQ(platform::pixel(150 + 6, 8 + 6), 0);
     }},
};

class ModesBeforeUndo : public UndoScript, public ::testing::WithParamInterface<ModeCase> {};

// The modes end first, as their own ways out end them, and the step goes.
TEST_P(ModesBeforeUndo, EndAndTheLastStepIsUndone) {
  script().frames(3);
  // This stroke and the PUT come before the step to be undone, and both must survive: one undo may
  // take back the cell (6, 6) and nothing more.
  paint(9, {cell(1, 1)});
  put();
  GetParam().enter(*this);
  undo();
  at_this_time(GetParam().check_off);
  run();
  EXPECT_EQ(core::state().object_count, 1) << "the buffer is untouched";
  EXPECT_EQ(platform::pixel(150 + 1, 8 + 1), 9);
}

INSTANTIATE_TEST_SUITE_P(EachMode, ModesBeforeUndo, ::testing::ValuesIn(mode_cases),
                         testing_support::case_name<ModeCase>);

// The history holds 256 steps; the oldest goes when a new one comes beyond.
TEST_F(Undo, TheStepBoundDropsTheOldest) {
  // One step more than the history holds, 257 with a bound of 256, so the state from before the
  // first click is dropped.
  constexpr int steps = static_cast<int>(history::most_undo_steps) + 1;
  script().frames(3);
  click(swatch(9));
  // Each click paints a cell not painted before, so each one is a step: k = 31 is cell (31, 0), k
  // = 32 is (0, 1), and the last, k = 256, is (0, 8).
  for (int k = 0; k < steps; ++k) click(cell(k % 32, k / 32));
  // These 256 undos use up the whole history and end on the state with just the first cell
  // painted.
  for (int k = 0; k < steps - 1; ++k) undo();
  at_this_time([] {
    EXPECT_EQ(platform::pixel(150, 8), 9) << "the first paint is the oldest state kept";
    EXPECT_EQ(platform::pixel(151, 8), 0);
  });
  script().key("Ctrl+Z");
  pass_time(100);
  expect_message(20, "NOTHING TO UNDO");
  pass_time(undo_ms);
  run();
  EXPECT_EQ(platform::pixel(150, 8), 9);
}

// Undo and redo count every press, however quick, and the repeats of a held key: six
// cells painted one click each, then presses a given time apart. The message shows the
// latest step; keys of other commands pressed meanwhile are dropped.
struct QuickCase {
  const char* name;
  std::vector<const char*> keys;
  // Time between one press and the next, in milliseconds. It is not added after the last press.
  int gap_ms;
  int cells_left;  // of the six, from the first on
  int message_column;
  const char* message;
};

class QuickPresses : public UndoScript, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(QuickPresses, EveryPressCounts) {
  const QuickCase& c = GetParam();
  constexpr int cells = 6;
  std::array<std::uint8_t, 768> palette_before{};
  script().frames(3);
  // The colour is chosen once, so that each click that follows is exactly one painted cell and one
  // step.
  click(swatch(9));
  for (int k = 0; k < cells; ++k) click(cell(k, 0));
  script().frames(3);
  at_this_time([&] {
    palette_before = platform::machine().vga.dac;
    history_testing::without_highlight(palette_before.data());
  });
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    // The gap comes before each key but the first, so the message is read 100 ms after the last
    // press whatever the gap.
    if (i > 0) script().ms(c.gap_ms);
    ASSERT_TRUE(script().key(c.keys[i])) << c.keys[i];
  }
  script().ms(100);
  at_this_time([&c] {
    EXPECT_TRUE(text_shows(22, c.message_column, c.message)) << "the latest step's message";
  });
  pass_time(undo_ms);
  run();
  for (int k = 0; k < cells; ++k) {
    // The cells were painted from left to right and undo takes back the last one first, so those
    // left are the first cells_left of them.
    EXPECT_EQ(platform::pixel(150 + k, 8), k < c.cells_left ? 9 : 0) << "cell " << k;
  }
  EXPECT_TRUE(testing_support::area_is(0, 166, 319, 199, core::frame_color))
      << "the message is gone";
  // N would put another preset on the display, so an unchanged palette shows that its press was
  // dropped. Entry 170 is blanked on both sides, as it steps all the time.
  std::array<std::uint8_t, 768> palette_after = platform::machine().vga.dac;
  history_testing::without_highlight(palette_after.data());
  EXPECT_EQ(palette_after, palette_before) << "no other command ran";
}

// The six painted cells give the counts: five undos leave 1; three undos and two redos give 6 - 3
// + 2 = 5; a redo with nothing ahead, an undo and a redo come back to 6, and one more redo has
// nothing to do. With N dropped, two undos leave 4.
const QuickCase quick_cases[] = {
    {"FiveUndosATwelfthOfASecondApart",
     {"Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z"},
     83,
     1,
     25,
     "UNDO"},
    {"AHeldCtrlZRepeatingThirtyTimesASecond",
     {"Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z"},
     33,
     0,
     25,
     "UNDO"},
    {"MorePressesThanStepsEndOnNothingToUndo",
     {"Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Z"},
     33,
     0,
     20,
     "NOTHING TO UNDO"},
    {"UndosThenRedosShowTheLatest",
     {"Ctrl+Z", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z"},
     83,
     5,
     25,
     "REDO"},
    {"RedoAfterUndoingNothingSaysSo",
     {"Ctrl+Y", "Ctrl+Z", "Ctrl+Y", "Ctrl+Y"},
     83,
     6,
     20,
     "NOTHING TO REDO"},
    {"AnotherCommandsKeyMeanwhileIsDropped", {"Ctrl+Z", "N", "Ctrl+Z"}, 83, 4, 25, "UNDO"},
};

INSTANTIATE_TEST_SUITE_P(Undo, QuickPresses, ::testing::ValuesIn(quick_cases),
                         testing_support::case_name<QuickCase>);

}  // namespace
