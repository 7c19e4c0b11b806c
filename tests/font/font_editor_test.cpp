// The font editor played through the whole program: its screen, the character row and
// its band, setting and clearing pixels, the two buttons and the way out.
#include "font/font_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/storage.h"
#include "data/pc_tables.h"
#include "editor/zoom.h"
#include "font/font_table.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support/case_name.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/message_watch.h"
#include "support/screen_checks.h"

namespace {

using testing_support::area_is;
using testing_support::cell_is;
using testing_support::cell_shows;
using testing_support::text_shows;

using Rows = std::array<std::uint8_t, 8>;

Rows table_rows(int code) {
  Rows rows{};
  std::copy_n(core::storage().font_table.begin() + code * 8, 8, rows.begin());
  return rows;
}

// The row of 40 characters from the first code on. The bell 7, which print_char would
// ring instead of drawing it, shows as the empty 0; every other code shows its glyph,
// and nothing lands in the text row below.
::testing::AssertionResult character_row_shows(int first_code) {
  for (int k = 0; k < 40; ++k) {
    const auto code = static_cast<std::uint8_t>(first_code + k);
    ::testing::AssertionResult result = cell_shows(21, k, code == 7 ? 0 : code);
    if (!result) return result;
  }
  return area_is(0, 177, 319, 183, 0);
}

// The code field: "ASCII:" and the code left-aligned in three cells.
::testing::AssertionResult code_field_shows(int code) {
  const std::string digits = std::to_string(code);
  ::testing::AssertionResult result = text_shows(2, 1, "ASCII:" + digits);
  for (int column = 7 + static_cast<int>(digits.size()); result && column < 10; ++column) {
    result = cell_is(2, column, 0);
  }
  return result;
}

// Each pixel of the enlarged cell is its 9 x 9 square in colour 9 or 0.
::testing::AssertionResult enlarged_cell_shows(const Rows& rows) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const std::uint8_t colour = (rows[r] & (0x80 >> c)) ? 9 : 0;
      ::testing::AssertionResult result =
          area_is(10 * c + 1, 41 + 10 * r, 10 * c + 9, 49 + 10 * r, colour);
      if (!result) return result << " (pixel " << c << ", " << r << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Pointer places on the font editor's screen.
constexpr int band_y = 166;
int band_x(int column) {
  return 8 * column + 3;
}
constexpr int button_x = 230;
constexpr int save_y = 52;
constexpr int load_rom_font_y = 76;

class FontEditor : public ::testing::Test {
 protected:
  host::Timeline& script() { return harness.script(); }
  void open_editor() {
    script().frames(3).key("F7");
    script().frames(3);
  }
  // A band press scrolls once a pass, with a pause between: a short click is one step.
  void click_band(int column) {
    script().click(platform::button_left, band_x(column), band_y);
    script().ms(200);
  }
  void click(std::uint8_t buttons, int x, int y) { script().click(buttons, x, y); }
  // The blank character 32, so that a pixel set is the only one: the row from 12 on.
  void select_blank_character() {
    click_band(0);  // 25
    click_band(7);  // 12
  }
  void run() { ASSERT_EQ(harness.run(), 0); }

  testing_support::Harness harness;
};

TEST_F(FontEditor, FirstOpeningShowsTheRowFrom45WithCapitalASelected) {
  open_editor();
  run();
  EXPECT_TRUE(character_row_shows(45));
  EXPECT_TRUE(code_field_shows(65));
  EXPECT_TRUE(enlarged_cell_shows(table_rows(65)));
  // The upper marker line runs through the lower frame row, at columns 19 and 20.
  for (int column = 0; column < 40; ++column) {
    EXPECT_TRUE(cell_shows(0, column, 205));
    if (column != 19 && column != 20) {
      EXPECT_TRUE(cell_shows(20, column, 205));
    }
  }
  EXPECT_TRUE(text_shows(6, 21, "SAVE TO CHAR.CHR"));
  EXPECT_TRUE(text_shows(9, 22, "LOAD  ROM FONT"));
  EXPECT_TRUE(testing_support::screen_matches("font_editor_first_opening",
                                              testing_support::PointerInPicture::hidden));
}

// The grid of the enlarged cell: rows y 40..120 and columns x 0..80 every 10 pixels.
TEST_F(FontEditor, GridLinesStandEveryTenPixels) {
  open_editor();
  run();
  for (int line = 0; line <= 8; ++line) {
    EXPECT_TRUE(area_is(0, 40 + 10 * line, 80, 40 + 10 * line, 7)) << "row line " << line;
    EXPECT_TRUE(area_is(10 * line, 40, 10 * line, 119, 7)) << "column line " << line;
  }
  EXPECT_TRUE(area_is(81, 40, 90, 120, 0));
}

// The marker above and below the selected character steps its colour on every pass,
// one pass a frame.
TEST_F(FontEditor, MarkerStepsItsColourEveryPass) {
  open_editor();
  std::uint8_t first = 0;
  script().call([&first] {
    first = platform::pixel(159, 166);
    EXPECT_TRUE(area_is(159, 166, 166, 166, first));
    EXPECT_TRUE(area_is(159, 176, 166, 176, first));
  });
  script().frames(1).call([&first] {
    EXPECT_EQ(platform::pixel(159, 166), static_cast<std::uint8_t>(first + 1));
    EXPECT_TRUE(area_is(159, 176, 166, 176, static_cast<std::uint8_t>(first + 1)));
  });
  run();
  EXPECT_EQ(platform::pixel(167, 166), 0);
}

struct BandCase {
  const char* name;
  std::vector<int> columns;  // pressed one after another
  int first_code;
};

class CharacterBand : public FontEditor, public ::testing::WithParamInterface<BandCase> {};

// The character under the pressed column becomes the selected one, at column 20.
TEST_P(CharacterBand, PressedColumnBecomesTheSelectedCharacter) {
  open_editor();
  for (const int column : GetParam().columns) click_band(column);
  run();
  const int first = GetParam().first_code;
  EXPECT_TRUE(character_row_shows(first));
  EXPECT_TRUE(code_field_shows((first + 20) % 256));
  EXPECT_TRUE(enlarged_cell_shows(table_rows((first + 20) % 256)));
}

INSTANTIATE_TEST_SUITE_P(Presses, CharacterBand,
                         ::testing::Values(BandCase{"Column0", {0}, 25},
                                           BandCase{"Column39", {39}, 64},
                                           BandCase{"Column20OnlyRedraws", {20}, 45},
                                           BandCase{"WrapsBelowZeroTo246", {0, 5, 0}, 246},
                                           BandCase{"CursorMovingCodes", {0, 0}, 5}),
                         testing_support::case_name<BandCase>);

// The pointer is kept to rows 2..167: of the band only its rows 166 and 167 are
// reached, and a press below the screen's end lands on 167.
TEST_F(FontEditor, BandIsReachedOnItsTopTwoRowsOnly) {
  open_editor();
  script().click(platform::button_left, band_x(0), 199).ms(200);
  script().call([] { EXPECT_TRUE(character_row_shows(25)); });
  script().click(platform::button_left, band_x(39), 165).ms(200);
  run();
  EXPECT_TRUE(character_row_shows(25));
}

TEST_F(FontEditor, ReopeningAfter100ShowsTheRowFrom80) {
  open_editor();
  click_band(39);  // 64
  click_band(36);  // 80
  script().key("Esc");
  script().frames(3);
  open_editor();
  run();
  EXPECT_TRUE(character_row_shows(80));
  EXPECT_TRUE(code_field_shows(100));
}

struct PixelCase {
  const char* name;
  int x;
  int y;
  int column;  // -1: outside the cell
  int row;
};

class PixelPlace : public FontEditor, public ::testing::WithParamInterface<PixelCase> {};

// A grid line belongs to the square on its right and to the square above it.
TEST_P(PixelPlace, LeftClickSetsThePixelUnderThePointer) {
  const PixelCase& c = GetParam();
  open_editor();
  select_blank_character();
  click(platform::button_left, c.x, c.y);
  run();
  Rows expected{};
  if (c.column >= 0) expected[c.row] = static_cast<std::uint8_t>(0x80 >> c.column);
  EXPECT_EQ(table_rows(32), expected);
}

INSTANTIATE_TEST_SUITE_P(Places, PixelPlace,
                         ::testing::Values(PixelCase{"TopLeft", 2, 41, 0, 0},
                                           PixelCase{"SquareEnd", 9, 49, 0, 0},
                                           PixelCase{"ColumnLineGoesRight", 10, 45, 1, 0},
                                           PixelCase{"RowLineGoesUp", 15, 50, 1, 0},
                                           PixelCase{"BottomRight", 79, 119, 7, 7},
                                           PixelCase{"TopGridLineIsOutside", 15, 40, -1, 0},
                                           PixelCase{"RightGridLineIsOutside", 80, 45, -1, 0},
                                           PixelCase{"BottomGridLineIsOutside", 15, 120, -1, 0}),
                         testing_support::case_name<PixelCase>);

// Setting pixel (0, 0) of "A" sets bit 7 of its first byte, installs the font at once
// and shows the character changed in the row; clearing it restores the byte.
TEST_F(FontEditor, SettingAndClearingPixelZeroOfCapitalA) {
  open_editor();
  const Rows initial = table_rows(65);
  click(platform::button_left, 5, 45);
  script().call([initial] {
    Rows set = initial;
    set[0] |= 0x80;
    EXPECT_EQ(table_rows(65), set);
    EXPECT_EQ(platform::machine().vga.font[65 * 8], set[0]);
    EXPECT_TRUE(cell_shows(21, 20, 65));
    EXPECT_TRUE(area_is(1, 41, 9, 49, 9));
  });
  click(platform::button_right, 5, 45);
  run();
  EXPECT_EQ(table_rows(65), initial);
  EXPECT_EQ(platform::machine().vga.font[65 * 8], initial[0]);
  EXPECT_TRUE(area_is(1, 41, 9, 49, 0));
  EXPECT_TRUE(cell_shows(21, 20, 65));
}

// Dragging with a button held sets or clears every square it passes; a press at the
// place painted last paints nothing, and both buttons together do neither.
TEST_F(FontEditor, DraggingSetsAndClearsAndTheLastPositionCountsOnce) {
  open_editor();
  select_blank_character();
  script().move(5, 45).press(platform::button_left).frames(2);
  script().move(15, 45).frames(2).move(25, 45).frames(2).release().frames(2);
  script().call([] { EXPECT_EQ(table_rows(32)[0], 0xE0); });
  click(platform::button_right, 25, 45);
  click(platform::button_left, 25, 45);  // the last paint position: nothing
  script().call([] { EXPECT_EQ(table_rows(32)[0], 0xC0); });
  click(platform::button_left, 26, 45);  // one pixel on: sets again
  click(platform::button_right, 26, 45);
  // Both buttons neither clear a set square nor set a clear one.
  click(platform::button_left | platform::button_right, 15, 45);
  click(platform::button_left | platform::button_right, 35, 45);
  run();
  EXPECT_EQ(table_rows(32)[0], 0xC0);
}

// From the row origin 0: backspace, line feed and carriage return (8, 10, 13) show
// their glyphs in place like any other code, and the rest of the row stays in its cells.
TEST_F(FontEditor, RowFromZeroShowsTheGlyphsOfEightTenAndThirteen) {
  open_editor();
  for (const int column : {0, 0, 15}) click_band(column);  // 25, 5, 0
  run();
  EXPECT_TRUE(code_field_shows(20));
  EXPECT_TRUE(character_row_shows(0));
  for (const int code : {8, 10, 13}) {
    ASSERT_NE(table_rows(code), Rows{}) << "code " << code << " has a glyph to show";
    EXPECT_TRUE(cell_shows(21, code, static_cast<std::uint8_t>(code))) << "code " << code;
  }
  EXPECT_TRUE(cell_shows(21, 7, 0));
}

// Code 7 stands in the row as the empty character 0: editing it rings no bell.
TEST_F(FontEditor, CharacterSevenIsEditedWithoutABell) {
  open_editor();
  for (const int column : {0, 0, 0, 22}) click_band(column);  // 25, 5, 241, 243
  click(platform::button_left, 35, 45);
  run();
  EXPECT_TRUE(code_field_shows(7));
  EXPECT_EQ(table_rows(7)[0], 0x10);
  EXPECT_TRUE(cell_shows(21, 20, 0));
  EXPECT_TRUE(cell_shows(21, 16, 3));
  EXPECT_EQ(harness.beeps(), 0u);
}

// LOAD  ROM FONT: every character is the ROM font's, on this screen and on every
// later one; what the editor screen had drawn before keeps its glyphs.
TEST_F(FontEditor, RomFontStaysForEveryLaterText) {
  std::vector<std::uint8_t> editor_screen;
  script().frames(3).call([&editor_screen] { editor_screen = testing_support::whole_screen(); });
  open_editor();
  click(platform::button_left, 5, 45);  // an edit that the ROM font undoes
  click(platform::button_left, button_x, load_rom_font_y);
  script().ms(50).call([] { EXPECT_TRUE(text_shows(18, 1, "ROM FONT LOADED")); });
  script().ms(600).call([] {
    EXPECT_TRUE(area_is(8, 144, 8 * 19 - 1, 151, 0));
    EXPECT_TRUE(enlarged_cell_shows({0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
    EXPECT_TRUE(character_row_shows(45));
  });
  script().key("Esc");
  script().frames(3).call([&editor_screen] {
    EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(), editor_screen));
  });
  script().key("F2");
  script().ms(100);
  run();
  Rows blank{};
  EXPECT_EQ(table_rows(255), blank);
  EXPECT_TRUE(std::equal(data::pc_rom_font_8x8.begin(), data::pc_rom_font_8x8.begin() + 2040,
                         platform::machine().vga.font.begin()));
  // "Fast mouse" in the message box, drawn in the ROM glyphs.
  EXPECT_TRUE(text_shows(22, 22, "Fast mouse"));
}

TEST_F(FontEditor, SaveWritesCharChrAndShowsSavingMeanwhile) {
  harness.write_file("char.chr", std::vector<std::uint8_t>(3000, 0x5C));
  open_editor();
  click(platform::button_left, 5, 45);
  click(platform::button_left, button_x, save_y);
  script().ms(50).call([] { EXPECT_TRUE(text_shows(18, 1, "SAVING")); });
  script().ms(400).call([] { EXPECT_TRUE(area_is(8, 144, 8 * 19 - 1, 151, 0)); });
  run();
  const std::vector<std::uint8_t> file = harness.read_file("char.chr");
  ASSERT_EQ(file.size(), 3000u);
  EXPECT_TRUE(std::equal(core::storage().font_table.begin(), core::storage().font_table.end(),
                         file.begin()));
  EXPECT_EQ(file[65 * 8] & 0x80, 0x80);
  EXPECT_EQ(file[2048], 0x5C);
  EXPECT_EQ(harness.beeps(), 0u);
}

// The messages of the two buttons stand for their number of pauses, then go.
struct MessageCase {
  const char* name;
  int y;  // of the button
  const char* text;
  int pauses;
};

class FontMessage : public FontEditor, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(FontMessage, StandsForItsPauses) {
  const MessageCase& c = GetParam();
  testing_support::MessageWatch watch([&c] { return text_shows(18, 1, c.text); });
  open_editor();
  script().move(button_x, c.y).press(platform::button_left);
  watch.look(script(), 20);
  script().release();
  watch.look(script(), 800);
  script().call([] { EXPECT_TRUE(area_is(8, 144, 8 * 19 - 1, 151, 0)) << "the line is blank"; });
  run();
  EXPECT_EQ(watch.pauses(), c.pauses);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FontMessage,
                         ::testing::Values(MessageCase{"RomFontLoaded", load_rom_font_y,
                                                       "ROM FONT LOADED", 3},
                                           MessageCase{"Saving", save_y, "SAVING", 2}),
                         testing_support::case_name<MessageCase>);

struct ClosingKeyCase {
  const char* name;
  const char* key;
};

class ClosingKey : public FontEditor, public ::testing::WithParamInterface<ClosingKeyCase> {};

// Any key closes the editor and is dropped: the editor screen comes back as it was and
// stays so, with nothing waiting.
TEST_P(ClosingKey, ClosesWithNoFurtherEffect) {
  std::vector<std::uint8_t> editor_screen;
  script().frames(3).call([&editor_screen] {
    editor::paint_cell(2, 3, 12);
    editor_screen = testing_support::whole_screen();
  });
  open_editor();
  ASSERT_TRUE(script().key(GetParam().key));
  script().frames(20);
  run();
  EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(), editor_screen));
  EXPECT_EQ(platform::machine().keyboard.count, 0u);
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ClosingKey,
                         ::testing::Values(ClosingKeyCase{"Escape", "Esc"},
                                           ClosingKeyCase{"F7", "F7"},
                                           ClosingKeyCase{"Letter", "a"},
                                           ClosingKeyCase{"HelpKey", "H"},
                                           ClosingKeyCase{"Space", "Space"}),
                         testing_support::case_name<ClosingKeyCase>);

}  // namespace
