// The text and screen operations on their own, on a freshly set mode 13h screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp437.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/platform.h"
#include "program/main_loop.h"
#include "support/screen_checks.h"

namespace {

using testing_support::area_is;
using testing_support::cell_is;
using testing_support::text_shows;

// Calls the operations directly, with no editor run. The machine and the program state are global,
// so both are reset before each test.
class TextOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_machine();
    program::reset_program();
    // The mode comes before the font and the fill, since they prepare the screen that this call
    // sets up.
    platform::set_video_mode(platform::mode_13h);
    platform::install_font(core::storage().font_table);
    // A background unlike the blank cells of a number, so that a cell left alone can be told from
    // one that was blanked.
    core::fill_screen(core::frame_color);
  }
  // Reset again at the end, so that tests of other suites in the same process do not inherit this
  // screen or the values in the boxes.
  void TearDown() override {
    platform::reset_machine();
    program::reset_program();
  }
};

struct NumberCase {
  std::vector<int> values;  // printed one after the other
  std::string cells;        // what the three cells show at the end
};

// print_number blanks its three cells and prints the value left-aligned.
class PrintNumber : public TextOperations, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(PrintNumber, LeftAlignedInThreeCells) {
  // With several values the later ones print over the earlier: 105 and then 7 must leave no digit
  // of 105 behind.
  for (int value : GetParam().values) core::print_number(value, 8, 18);
  EXPECT_TRUE(text_shows(8, 18, GetParam().cells));
  // Columns 17 and 21 are the direct neighbours of the three cells, so a blank or digit too many
  // is caught on either side.
  EXPECT_TRUE(cell_is(8, 17, core::frame_color));
  EXPECT_TRUE(cell_is(8, 21, core::frame_color));
}

INSTANTIATE_TEST_SUITE_P(Values, PrintNumber,
                         ::testing::Values(NumberCase{{7}, "7  "}, NumberCase{{105}, "105"},
                                           NumberCase{{0}, "0  "}, NumberCase{{24}, "24 "},
                                           NumberCase{{255}, "255"}, NumberCase{{105, 7}, "7  "}));

TEST_F(TextOperations, PrintNumberLeavesThePointerAsItWas) {
  platform::mouse_show();
  // Read after mouse_show, so the test compares with the real counter. A hide without its show
  // would leave it one lower.
  const int shown = platform::machine().mouse.show_counter;
  core::print_number(12, 8, 18);
  EXPECT_EQ(platform::machine().mouse.show_counter, shown);
}

// print_number_box right-aligns; the colour box's last digit stands in column 20.
class PrintNumberBox : public TextOperations, public ::testing::WithParamInterface<NumberCase> {};

// Within one case the values go to the same box, which remembers the last one and skips a repeat,
// so each list has to change the value at every step.
TEST_P(PrintNumberBox, RightAlignedInThreeCells) {
  for (int value : GetParam().values) core::print_number_box(value, 14, 18);
  EXPECT_TRUE(text_shows(14, 18, GetParam().cells));
  EXPECT_TRUE(cell_is(14, 17, core::frame_color));
  EXPECT_TRUE(cell_is(14, 21, core::frame_color));
}

// The 0 is tried only after a 7. A fresh box already counts as holding 0, so a single 0 would
// print nothing.
INSTANTIATE_TEST_SUITE_P(Values, PrintNumberBox,
                         ::testing::Values(NumberCase{{7}, "  7"}, NumberCase{{77}, " 77"},
                                           NumberCase{{200}, "200"}, NumberCase{{200, 7}, "  7"},
                                           NumberCase{{200, 77}, " 77"},
                                           NumberCase{{7, 0}, "  0"}));

TEST_F(TextOperations, PrintNumberBoxDoesNothingForTheValueItPrintedLast) {
  core::print_number_box(7, 14, 18);
  // Wipes the digits but not the remembered value, so the next call takes the box for up to date
  // and leaves the screen empty.
  core::fill_screen(core::frame_color);
  core::print_number_box(7, 14, 18);
  EXPECT_TRUE(area_is(144, 112, 167, 119, core::frame_color));
}

TEST_F(TextOperations, NumberBoxesStartAtZeroAndRememberTheirValuesApart) {
  core::print_number_box(0, 14, 18);
  core::print_number_box(0, 12, 19);
  EXPECT_TRUE(area_is(0, 0, 319, 199, core::frame_color)) << "0 is what both boxes hold";

  core::print_number_box(7, 14, 18);
  // The same value right after the other box printed it. With one memory for both, this call would
  // be skipped and the box stay empty.
  core::print_number_box(7, 12, 19);
  EXPECT_TRUE(text_shows(14, 18, "  7"));
  EXPECT_TRUE(text_shows(12, 19, "  7"));
}

TEST_F(TextOperations, ObjectNumberBoxLeavesThePointerAsItWas) {
  // The counter is -1 while the pointer is hidden, and this call brings it to 0. The check below
  // expects to find it there again.
  platform::mouse_show();
  core::print_number_box(3, 12, 19);
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
  EXPECT_TRUE(text_shows(12, 19, "  3"));
}

TEST_F(TextOperations, ResetScreenStateForgetsTheBoxValues) {
  core::print_number_box(9, 14, 18);
  // Needed whenever the screen is wiped: without it the second 9 would count as already shown and
  // be skipped.
  core::reset_screen_state();
  core::fill_screen(core::frame_color);
  core::print_number_box(9, 14, 18);
  EXPECT_TRUE(text_shows(14, 18, "  9"));
}

TEST_F(TextOperations, PrintTextStopsAtTheDollarAndMovesTheCursorOn) {
  // The dollar ends the text and is not printed itself. Two letters from column 18 on leave the
  // cursor in column 20.
  core::print_text(22, 18, "OK$NOT");
  EXPECT_TRUE(text_shows(22, 18, "OK"));
  EXPECT_TRUE(cell_is(22, 20, core::frame_color));
  EXPECT_EQ(platform::machine().vga.cursor_row, 22);
  EXPECT_EQ(platform::machine().vga.cursor_column, 20);
}

TEST_F(TextOperations, PrintInputCursorIsAnUnderscore) {
  core::print_input_cursor(22, 4);
  EXPECT_TRUE(text_shows(22, 4, "_"));
}

TEST_F(TextOperations, PrintLabelPaintsInItsColour) {
  // The 6 is the number of letters in the label, followed by row, column and colour.
  core::print_label("REPAIR", 6, 12, 28, 15);
  EXPECT_TRUE(text_shows(12, 28, "REPAIR", 15));
}

// The box is 24 cells wide, columns 15 to 38, and reaches the last text row. In pixels that is x
// 120 to 311, so the last two checks cover what lies left and right of it.
TEST_F(TextOperations, MessageBoxInColourFour) {
  core::draw_message_box();
  EXPECT_TRUE(text_shows(21, 15, core::cp437("╔══════════════════════╗"), 4));
  EXPECT_TRUE(text_shows(22, 15, core::cp437("║                      ║"), 4));
  EXPECT_TRUE(text_shows(23, 15, core::cp437("║                      ║"), 4));
  EXPECT_TRUE(text_shows(24, 15, core::cp437("╚══════════════════════╝"), 4));
  EXPECT_TRUE(area_is(0, 168, 119, 199, core::frame_color));
  EXPECT_TRUE(area_is(312, 168, 319, 199, core::frame_color));
}

TEST_F(TextOperations, ClearBottomBandTakesTheColourAtOneZero) {
  // The fill colour is read from the screen at (1, 0), not taken from a constant. A value of its
  // own there shows where the colour came from.
  platform::pixel(1, 0) = 55;
  // Gives the band something to clear, so that leftovers of the box would show.
  core::draw_message_box();
  platform::mouse_show();
  core::clear_bottom_band();
  EXPECT_TRUE(area_is(0, 166, 319, 199, 55));
  // Row 165 is the last one above the band and must not be touched.
  EXPECT_TRUE(area_is(0, 165, 319, 165, core::frame_color));
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

TEST_F(TextOperations, ClearZoomAreaTakesTheColourAtZeroZero) {
  // Here the colour comes from the corner pixel, not from (1, 0) as with the band. Normally both
  // lie in the frame and hold the same colour.
  platform::pixel(0, 0) = 66;
  core::clear_zoom_area();
  EXPECT_TRUE(area_is(1, 1, 128, 128, 66));
  // Starts at x 1 because the corner itself holds the 66. The four lines together are the border
  // around the 128 by 128 pixels.
  EXPECT_TRUE(area_is(1, 0, 129, 0, core::frame_color));
  EXPECT_TRUE(area_is(0, 1, 0, 129, core::frame_color));
  EXPECT_TRUE(area_is(129, 1, 129, 129, core::frame_color));
  EXPECT_TRUE(area_is(1, 129, 129, 129, core::frame_color));
}

TEST_F(TextOperations, FillZoomAreaFillsTheObjectRectangleOnly) {
  // Width, height and the step from the end of one row to the start of the next. The step must be
  // 320 less the width, here 256, or the rows would drift sideways.
  core::fill_zoom_area(64, 96, 320 - 64);
  EXPECT_TRUE(area_is(1, 1, 64, 96, 0));
  // The part of the zoom area outside the 64 by 96 rectangle keeps its old colour, so clearing it
  // takes a separate call.
  EXPECT_TRUE(area_is(65, 1, 128, 128, core::frame_color));
  EXPECT_TRUE(area_is(1, 97, 64, 128, core::frame_color));
  EXPECT_TRUE(area_is(0, 0, 319, 0, core::frame_color));
}

TEST_F(TextOperations, DialogBufferRoundTripRestoresTheScreenAndThePointer) {
  platform::mouse_show();
  platform::pixel(10, 10) = 1;
  // The last pixel of the screen, to show that the copy is complete to the end.
  platform::pixel(319, 199) = 2;
  core::save_screen_to_dialog_buffer();
  // Saving hides the pointer and only restoring shows it again, so the two calls must come in
  // pairs.
  EXPECT_EQ(platform::machine().mouse.show_counter, -1) << "hidden while the copy is out";
  // Changes the whole screen, so that what is read afterwards can only come from the copy.
  core::fill_screen(0);
  core::restore_screen_from_dialog_buffer();
  EXPECT_EQ(platform::pixel(10, 10), 1);
  EXPECT_EQ(platform::pixel(319, 199), 2);
  EXPECT_EQ(platform::pixel(0, 0), core::frame_color);
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

}  // namespace
