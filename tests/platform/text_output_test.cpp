// Text output of the BIOS and DOS: whole cells, wrap, scroll, bell and the text mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/machine.h"
#include "platform/video.h"
#include "recording_host.h"
#include "support/screen_checks.h"

namespace {

using platform_testing::RecordingHost;
using platform_testing::ScopedHost;
using testing_support::cell_is;
using testing_support::cell_shows;

// Each test gets a machine in mode 13h, 320 by 200 pixels, whose 40 by 25 text cells measure 8 by
// 8, and a host that records calls. Tests that fill the screen use colour 171, so a cell the code
// painted, even with colour 0, can be told from one it never touched.
class TextOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_machine();
    platform::set_video_mode(platform::mode_13h);
  }
  void TearDown() override { platform::reset_machine(); }
  void fill_screen(std::uint8_t colour) {
    std::fill_n(platform::video_memory(), platform::screen_bytes, colour);
  }
  int cursor_row() const { return platform::machine().vga.cursor_row; }
  int cursor_column() const { return platform::machine().vga.cursor_column; }
  // The order of these two members matters: scoped is built after host and destroyed before it, so
  // the platform never holds a pointer to a dead host. Both exist before SetUp runs.
  RecordingHost host;
  ScopedHost scoped{host};
};

TEST_F(TextOutputTest, PrintStringPaintsWholeCellsUpToTheDollar) {
  fill_screen(171);
  platform::set_cursor(3, 5);
  platform::print_string("A B$C");
  EXPECT_TRUE(cell_shows(3, 5, 'A', 7));
  EXPECT_TRUE(cell_is(3, 6, 0)) << "a blank paints its cell with colour 0";
  EXPECT_TRUE(cell_shows(3, 7, 'B', 7));
  EXPECT_TRUE(cell_is(3, 8, 171)) << "nothing after the dollar is printed";
  EXPECT_EQ(cursor_row(), 3);
  EXPECT_EQ(cursor_column(), 8);
}

TEST_F(TextOutputTest, PrintStringStopsAtTheEndOfTheViewWithoutADollar) {
  fill_screen(171);
  // The string really holds a Z behind the two characters of the view, so output that ran past the
  // view's length would paint cell (0, 2). The cursor starts at (0, 0) after SetUp.
  const std::string text = "XYZ";
  platform::print_string(std::string_view(text).substr(0, 2));
  EXPECT_TRUE(cell_shows(0, 1, 'Y', 7));
  EXPECT_TRUE(cell_is(0, 2, 171));
}

TEST_F(TextOutputTest, CharacterZeroAndOtherControlCodesAreDrawnFromTheFont) {
  auto& font = platform::machine().vga.font;
  // A glyph takes 8 bytes, one per pixel row, so character n starts at n * 8; character 27's
  // fourth row is byte 27 * 8 + 3 = 219. Marking both glyphs gives the checks below something to
  // see.
  font[0 * 8] = 0xFF;
  font[27 * 8 + 3] = 0x81;
  fill_screen(171);
  platform::print_char(0);
  platform::print_char(27);
  EXPECT_TRUE(cell_shows(0, 0, 0, 7));
  EXPECT_TRUE(cell_shows(0, 1, 27, 7));
  EXPECT_EQ(cursor_column(), 2);
}

TEST_F(TextOutputTest, OutputWrapsAfterColumn39) {
  // Starting at column 38, a and b fill columns 38 and 39, and c goes to column 0 of row 5, which
  // leaves the cursor in column 1.
  platform::set_cursor(4, 38);
  platform::print_string("abc$");
  EXPECT_TRUE(cell_shows(4, 38, 'a', 7));
  EXPECT_TRUE(cell_shows(4, 39, 'b', 7));
  EXPECT_TRUE(cell_shows(5, 0, 'c', 7));
  EXPECT_EQ(cursor_row(), 5);
  EXPECT_EQ(cursor_column(), 1);
}

TEST_F(TextOutputTest, RunningPastTheLastCellScrollsTheWholeScreenUp) {
  fill_screen(171);
  platform::pixel(0, 8) = 55;    // row 1 of text moves to row 0
  platform::pixel(0, 199) = 66;  // the bottom row moves up by 8 pixels
  platform::set_cursor(24, 39);
  // Q fills the last cell, (24, 39), so there is no next cell for R until the screen scrolls. R
  // then lands at the start of row 24, and the marked pixels at y = 8 and y = 199 end up at 0 and
  // 191.
  platform::print_string("QR$");

  EXPECT_EQ(platform::pixel(0, 0), 55);
  EXPECT_EQ(platform::pixel(0, 191), 66);
  EXPECT_TRUE(cell_shows(23, 39, 'Q', 7)) << "the last cell moved up with the rest";
  EXPECT_TRUE(cell_shows(24, 0, 'R', 7));
  EXPECT_TRUE(cell_is(24, 1, 0)) << "the freed row is colour 0";
  EXPECT_TRUE(cell_is(24, 39, 0));
  EXPECT_EQ(cursor_row(), 24);
  EXPECT_EQ(cursor_column(), 1);
}

TEST_F(TextOutputTest, BellSoundsInsteadOfBeingDrawn) {
  fill_screen(171);
  platform::set_cursor(2, 2);
  // Both ways of printing are tried with code 7, and each bell has to show twice over: in the
  // machine's own counter and as a call to the host. The cursor must not move, since no cell was
  // used.
  platform::print_string("\a$");
  platform::print_char(7);
  EXPECT_EQ(platform::machine().beeps, 2u);
  EXPECT_EQ(host.beeps, 2);
  EXPECT_TRUE(cell_is(2, 2, 171));
  EXPECT_EQ(cursor_column(), 2);
}

// DOS output in graphics mode draws backspace, line feed and carriage return as the
// characters of the font that they are, and moves on by one cell.
TEST_F(TextOutputTest, DosOutputDrawsBackspaceLineFeedAndCarriageReturn) {
  auto& font = platform::machine().vga.font;
  // Each of the three glyphs gets its pixel in a different row and column, so that drawing one
  // character in place of another would be noticed.
  font[8 * 8] = 0x80;
  font[10 * 8 + 1] = 0x40;
  font[13 * 8 + 2] = 0x20;
  fill_screen(171);
  platform::set_cursor(5, 12);
  platform::print_string("\b\n\r$");
  platform::print_char('\n');
  EXPECT_TRUE(cell_shows(5, 12, 8, 7));
  EXPECT_TRUE(cell_shows(5, 13, 10, 7));
  EXPECT_TRUE(cell_shows(5, 14, 13, 7));
  EXPECT_TRUE(cell_shows(5, 15, 10, 7));
  EXPECT_EQ(cursor_row(), 5);
  EXPECT_EQ(cursor_column(), 16);
}

// The BIOS teletype moves the cursor for them instead.
TEST_F(TextOutputTest, TeletypeCarriageReturnLineFeedAndBackspaceMoveTheCursorOnly) {
  struct Case {
    const char* text;
    int start_row, start_column, row, column;
  };
  // A line feed keeps the column, a carriage return keeps the row, and a backspace in column 0
  // stays there instead of climbing to the end of row 4.
  const Case cases[] = {
      {"\r", 5, 12, 5, 0}, {"\n", 5, 12, 6, 12},  {"\b", 5, 12, 5, 11},
      {"\b", 5, 0, 5, 0},  {"\r\n", 5, 12, 6, 0},
  };
  for (const Case& c : cases) {
    fill_screen(171);
    platform::set_cursor(c.start_row, c.start_column);
    // The loop ends at the terminating zero, so a case cannot include character 0.
    for (const char* p = c.text; *p != 0; ++p) platform::teletype(static_cast<std::uint8_t>(*p), 7);
    EXPECT_EQ(cursor_row(), c.row) << "text " << ::testing::PrintToString(c.text);
    EXPECT_EQ(cursor_column(), c.column) << "text " << ::testing::PrintToString(c.text);
    // All 320 * 200 = 64000 pixels must keep colour 171, so a backspace does not erase the cell it
    // moves onto.
    EXPECT_EQ(std::count(platform::video_memory(), platform::video_memory() + 64000, 171), 64000);
  }
}

TEST_F(TextOutputTest, TeletypeLineFeedOnTheLastRowScrolls) {
  fill_screen(171);
  platform::set_cursor(24, 10);
  platform::teletype('\n', 7);
  EXPECT_EQ(cursor_row(), 24);
  EXPECT_EQ(cursor_column(), 10);
  // The freed row is filled with colour 0, not with the colour 7 passed to the teletype, while row
  // 23 now holds what row 24 held.
  EXPECT_TRUE(cell_is(24, 10, 0));
  EXPECT_TRUE(cell_is(23, 10, 171));
}

TEST_F(TextOutputTest, TeletypeDrawsInItsColourAndMovesOn) {
  fill_screen(171);
  platform::set_cursor(1, 39);
  platform::teletype('M', 14);
  EXPECT_TRUE(cell_shows(1, 39, 'M', 14));
  // The wrap happens as soon as column 39 has been drawn, not when the next character arrives: the
  // cursor already stands at (2, 0).
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(cursor_column(), 0);
}

TEST_F(TextOutputTest, ColouredWritesLeaveTheCursorWhereItWas) {
  fill_screen(171);
  platform::set_cursor(6, 38);
  platform::write_char_colored(0xCD, 4, 3);
  EXPECT_TRUE(cell_shows(6, 38, 0xCD, 4));
  EXPECT_TRUE(cell_shows(6, 39, 0xCD, 4));
  EXPECT_TRUE(cell_shows(7, 0, 0xCD, 4));
  EXPECT_TRUE(cell_is(7, 1, 171));

  // The arguments after the text are length, row, column and colour, so three characters go to
  // columns 15 to 17 of row 21, whatever the cursor says.
  platform::write_string_colored("HELLO", 3, 21, 15, 15);
  EXPECT_TRUE(cell_shows(21, 15, 'H', 15));
  EXPECT_TRUE(cell_shows(21, 17, 'L', 15));
  EXPECT_TRUE(cell_is(21, 18, 171)) << "only length characters";
  EXPECT_EQ(cursor_row(), 6);
  EXPECT_EQ(cursor_column(), 38);
}

TEST_F(TextOutputTest, ColouredWritesStopAtTheEndOfTheScreen) {
  fill_screen(171);
  platform::set_cursor(24, 39);
  // Only one cell is left from (24, 39), so one of the five copies is painted and the other four
  // are dropped.
  platform::write_char_colored('x', 2, 5);
  EXPECT_TRUE(cell_shows(24, 39, 'x', 2));
  EXPECT_TRUE(cell_is(0, 0, 171)) << "no scroll and no wrap to the top";
  EXPECT_TRUE(cell_is(23, 39, 171));
}

// Coloured writes with arguments out of range paint whole cells inside the text window
// only, and never more than the text holds.
TEST_F(TextOutputTest, ColouredWritesWithArgumentsOutOfRangeStayInsideTheWindow) {
  // The lambdas capture nothing and so convert to plain function pointers. A last_row of -1 marks
  // a case that paints no cell at all.
  struct Case {
    const char* name;
    void (*write)();
    int painted_cells;  // each painted whole, so 64 pixels each leave colour 171
    int last_row, last_column;
  };
  // With the cursor at (24, 38) the largest count finds two cells to fill. A row and column of
  // INT_MAX are brought to (24, 39), where only the A of AB fits; INT_MIN is brought to (0, 0).
  const Case cases[] = {
      {"largest count", [] { platform::write_char_colored('x', 2, INT_MAX); }, 2, 24, 39},
      {"negative count", [] { platform::write_char_colored('x', 2, -5); }, 0, -1, -1},
      {"length past the text", [] { platform::write_string_colored("AB", 1000, 0, 0, 2); }, 2, 0,
       1},
      {"negative length", [] { platform::write_string_colored("AB", -1, 0, 0, 2); }, 0, -1, -1},
      {"largest row and column",
       [] { platform::write_string_colored("AB", 2, INT_MAX, INT_MAX, 2); }, 1, 24, 39},
      {"smallest row and column",
       [] { platform::write_string_colored("A", 1, INT_MIN, INT_MIN, 2); }, 1, 0, 0},
  };
  for (const Case& c : cases) {
    fill_screen(171);
    platform::set_cursor(24, 38);
    c.write();
    const auto* memory = platform::video_memory();
    // Counting every pixel that is no longer 171 also catches paint that strayed outside the
    // expected cells: two whole cells make exactly 128.
    EXPECT_EQ(std::count_if(memory, memory + 64000, [](std::uint8_t p) { return p != 171; }),
              c.painted_cells * 64)
        << c.name;
    if (c.last_row >= 0) {
      EXPECT_FALSE(cell_is(c.last_row, c.last_column, 171)) << c.name;
    }
    EXPECT_EQ(cursor_row(), 24) << c.name;
    EXPECT_EQ(cursor_column(), 38) << c.name;
  }
}

TEST_F(TextOutputTest, ScrollTextMovesOneRowAndFillsTheFreedRow) {
  fill_screen(171);
  platform::pixel(3, 8) = 1;
  platform::pixel(3, 191) = 2;
  platform::scroll_text_up(9);
  EXPECT_EQ(platform::pixel(3, 0), 1);
  EXPECT_EQ(platform::pixel(3, 183), 2);
  EXPECT_TRUE(cell_is(24, 0, 9));
  EXPECT_TRUE(cell_is(24, 39, 9));

  // Scrolling down undoes the moves above, from y = 0 back to 8 and from 183 to 191, and this time
  // the top row is the one freed and filled.
  platform::scroll_text_down(12);
  EXPECT_EQ(platform::pixel(3, 8), 1);
  EXPECT_EQ(platform::pixel(3, 191), 2);
  EXPECT_TRUE(cell_is(0, 0, 12));
  EXPECT_TRUE(cell_is(0, 39, 12));
}

TEST_F(TextOutputTest, CursorOutsideTheWindowIsBroughtIntoIt) {
  platform::set_cursor(30, 45);
  EXPECT_EQ(cursor_row(), 24);
  EXPECT_EQ(cursor_column(), 39);
  platform::set_cursor(-1, -3);
  EXPECT_EQ(cursor_row(), 0);
  EXPECT_EQ(cursor_column(), 0);
}

TEST_F(TextOutputTest, InTextModeOutputGoesToTheTerminalAsUtf8) {
  platform::set_video_mode(platform::mode_text);
  // Filled after the mode switch, so that the count at the end shows what the printing did to
  // video memory and not what the switch did.
  std::fill_n(platform::video_memory(), platform::screen_bytes, 171);
  ::testing::internal::CaptureStdout();
  // The space after \x18 ends the escape; a hex digit there would be read as part of it.
  platform::print_string("Program need 386 or \x18 procesor.$ignored");
  platform::print_char(0xC9);
  platform::print_char(7);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // Codes 0x18 and 0xC9 come out as the code page 437 characters, an up arrow and a double-line
  // corner. The bell is counted but sends nothing to the terminal.
  EXPECT_EQ(printed, "Program need 386 or \u2191 procesor.\u2554");
  EXPECT_EQ(platform::machine().beeps, 1u);
  EXPECT_EQ(std::count(platform::video_memory(), platform::video_memory() + 64000, 171), 64000);
}

// At the end of the program an open terminal line gets its line feed, once; a line
// already ended, or no output at all, gets nothing.
TEST_F(TextOutputTest, TheProgramsEndEndsAnOpenTerminalLine) {
  struct Case {
    const char* printed;
    const char* then;
  };
  // The third case shows that a bell after the line feed does not open the line again.
  for (const Case& c : {Case{"Mouse driver is not installed.$", "\n"}, Case{"done\r\n$", ""},
                        Case{"done\r\n\x07$", ""}, Case{"$", ""}}) {
    platform::reset_machine();
    platform::set_video_mode(platform::mode_text);
    // Printed before the capture starts, so the captured text holds only what ending the line
    // adds.
    platform::print_string(c.printed);
    ::testing::internal::CaptureStdout();
    platform::end_terminal_line();
    // The second call must add nothing, or the first case would yield two line feeds.
    platform::end_terminal_line();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.then) << c.printed;
  }
}

}  // namespace
