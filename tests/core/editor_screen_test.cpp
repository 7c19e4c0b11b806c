// The editor screen as start-up leaves it, pixel for pixel against the screen map.
#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using testing_support::area_is;
using testing_support::cell_is;
using testing_support::cell_shows;
using testing_support::text_shows;

// The colour of every pixel that no element covers, so the tests below use it to find strokes that
// went too far.
constexpr std::uint8_t frame = core::frame_color;

// Every test starts the editor anew, lets it run for three frames and then only reads what is left
// on the screen and in the state.
class EditorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.script().frames(3).end();
    // A fatal failure in SetUp keeps the test body from running, so no test judges the screen of a
    // failed run.
    ASSERT_EQ(harness.run(), 0);
  }
  testing_support::Harness harness;
};

// A text at a character cell. Cells are 8 by 8 pixels and count from 0, so row 2, column 24 starts
// at x 192, y 16.
struct Line {
  int row;
  int column;
  const char* text;
};

// The upper lines fill columns 23 to 37, the lower ones 17 to 37. The arrows in row 12 are written
// as their codes 1B and 1A, which core::cp437 passes through unchanged.
TEST_F(EditorScreen, MenuColourRowAndItemFramesStandInTheirCells) {
  // clang-format off
  const Line lines[] = {
      {1, 23, "╔═════╦═══════╗"},
      {2, 23, "║EXIT ║ LOAD  ║"},
      {3, 23, "╠═════╬═══════╣"},
      {4, 23, "║ PUT ║ SAVE  ║"},
      {5, 23, "╠═════╬═══════╣"},
      {6, 23, "║ CLR ║ TAKE  ║"},
      {7, 17, "╔═════╬═════╬═══════╣"},
      {8, 17, "║32x32║ DEL ║ ANIM  ║"},
      {9, 17, "╠═════╬═════╩╦══════╣"},
      {10, 17, "║ INS ║ <<<< ║ >>>> ║"},
      {11, 17, "╠═════╬╦═════╩══════╣"},
      {12, 17, "║\x1B  0\x1A║║   REPAIR   ║"},
      {13, 17, "╠═══╦═╣╠════════════╣"},
      {14, 17, "║  0║ ╠╣  GET COLOR ║"},
      {15, 17, "╚═══╩═╝╚════════════╝"},
  };
  // clang-format on
  for (const Line& line : lines) {
    EXPECT_TRUE(text_shows(line.row, line.column, core::cp437(line.text))) << "row " << line.row;
  }
}

TEST_F(EditorScreen, GlyphsAreDrawnInColourSevenOnZero) {
  // The E of EXIT: a cell with set bits in 7 and the rest 0, whatever the font's design.
  int sevens = 0;
  int zeros = 0;
  for (int y = 16; y < 24; ++y) {
    for (int x = 192; x < 200; ++x) {
      // Each comparison adds 0 or 1, so the two sums count the pixels of either colour.
      sevens += platform::pixel(x, y) == 7;
      zeros += platform::pixel(x, y) == 0;
    }
  }
  EXPECT_GT(sevens, 0);
  EXPECT_GT(zeros, 0);
  // All 64 pixels of the cell are accounted for, so no third colour can be in it. The two checks
  // before rule out a blank and a solid cell.
  EXPECT_EQ(sevens + zeros, 64);
  EXPECT_TRUE(cell_shows(2, 24, 'E'));
}

// The shadow is the block moved one cell right and one down. That is why it starts in row 2 at the
// side and in column 18 at the bottom, and leaves out the corners.
TEST_F(EditorScreen, ShadowRightOfAndBelowTheMenuBlock) {
  EXPECT_TRUE(area_is(304, 16, 311, 127, 0)) << "column 38, rows 2..15";
  EXPECT_TRUE(area_is(144, 128, 311, 134, 0)) << "row 16, columns 18..38 (y 135 is frame)";
  EXPECT_TRUE(cell_is(1, 38, frame)) << "no shadow beside the top line";
  EXPECT_TRUE(area_is(312, 0, 319, 134, frame));
  EXPECT_TRUE(area_is(136, 128, 143, 134, frame)) << "row 16, column 17";
  EXPECT_TRUE(area_is(0, 135, 319, 136, frame));
}

// The zoom area covers pixels 1 to 128 both ways, so its border is row and column 0 and row and
// column 129. The strip up to x 135 parts it from the menu, which starts in column 17 at x 136.
TEST_F(EditorScreen, FrameColourAroundTheElements) {
  EXPECT_TRUE(area_is(0, 0, 319, 0, frame));
  EXPECT_TRUE(area_is(0, 0, 0, 134, frame));
  EXPECT_TRUE(area_is(129, 0, 135, 134, frame));
  EXPECT_TRUE(area_is(1, 129, 135, 134, frame));
  EXPECT_TRUE(area_is(136, 0, 183, 7, frame)) << "above the preview and the menu's left";
  EXPECT_TRUE(area_is(136, 8, 149, 55, frame)) << "left of the preview";
  EXPECT_TRUE(area_is(182, 8, 183, 55, frame)) << "between the preview and the menu";
  EXPECT_TRUE(area_is(150, 40, 181, 45, frame)) << "below the preview, above the help hint";
  EXPECT_TRUE(area_is(150, 46, 150, 51, frame)) << "left of the help hint";
  EXPECT_TRUE(area_is(181, 46, 181, 51, frame)) << "right of the help hint";
  EXPECT_TRUE(area_is(150, 52, 181, 55, frame)) << "below the help hint";
  EXPECT_TRUE(area_is(304, 0, 319, 7, frame));
  // No objects are stored yet, so the strip's band has nothing in it, not even the outline.
  EXPECT_TRUE(area_is(0, 166, 319, 199, frame)) << "the bottom band";
}

// The empty object is 32 by 32: the zoom area shows it at four pixels a cell, 128 in all, and the
// preview at its real size, x 150 to 181.
TEST_F(EditorScreen, EmptyObjectInZoomAreaAndPreview) {
  EXPECT_TRUE(area_is(1, 1, 128, 128, 0));
  EXPECT_TRUE(area_is(150, 8, 181, 39, 0));
}

TEST_F(EditorScreen, PaletteSetShowsEverySwatch) {
  for (int k = 0; k < 256; ++k) {
    // Colours 170 and 171 are reserved and appear as 0 in the palette.
    const std::uint8_t shown = (k == 170 || k == 171) ? 0 : static_cast<std::uint8_t>(k);
    // 80 swatches of 4 pixels fill a row, and the rows are 7 pixels apart from y 137 on. Swatch
    // 100 is the 21st of row 1 and so stands at x 80, y 144.
    const int x = 4 * (k % 80);
    const int y = 137 + 7 * (k / 80);
    // A row loses its last pixel row to the row below wherever one is drawn.
    const int row = k / 80;
    // Swatches are 8 high but the next row covers the eighth line. Rows 0 and 1 lose it
    // everywhere, row 2 only left of x 64, because row 3 has just the 16 colours 240 to 255.
    const int last = row < 2 || (row == 2 && x < 64) ? y + 6 : y + 7;
    EXPECT_TRUE(area_is(x, y, x + 3, last, shown)) << "swatch " << k;
  }
}

TEST_F(EditorScreen, LastPaletteRowHasSixteenSwatchesAndDarkBeyond) {
  EXPECT_TRUE(area_is(0, 158, 3, 165, 240));
  EXPECT_TRUE(area_is(60, 158, 63, 165, 255));
  // This is swatch 176, at x 64 in row 2. It is the first with no swatch below it, so its eighth
  // line, y 158, stays.
  EXPECT_TRUE(area_is(64, 158, 67, 158, 176)) << "row 2 keeps its last pixel row there";
  EXPECT_TRUE(area_is(64, 159, 319, 165, 0));
}

TEST_F(EditorScreen, ReservedColoursHaveNoVisibleSwatch) {
  // 170 and 171 are the places 10 and 11 of row 2, x 40 to 47. The check stops at y 157, as the
  // line below belongs to the last row.
  EXPECT_TRUE(area_is(40, 151, 47, 157, 0));
  // The neighbours 169 and 172 show that the gap is exactly two swatches wide.
  EXPECT_TRUE(area_is(36, 151, 39, 157, 169));
  EXPECT_TRUE(area_is(48, 151, 51, 157, 172));
}

// The palette holds three bytes for each entry, red, green and blue, so entry 171 starts at byte
// 513. Its values are fixed, while 170 can only be checked for being grey.
TEST_F(EditorScreen, ReservedPaletteEntriesAfterStartUp) {
  const auto& dac = platform::machine().vga.dac;
  EXPECT_EQ(dac[171 * 3 + 0], 23);
  EXPECT_EQ(dac[171 * 3 + 1], 30);
  EXPECT_EQ(dac[171 * 3 + 2], 28);
  // Entry 170 runs through the grey levels, so its three components stay equal.
  EXPECT_EQ(dac[170 * 3 + 0], dac[170 * 3 + 1]);
  EXPECT_EQ(dac[170 * 3 + 0], dac[170 * 3 + 2]);
}

TEST_F(EditorScreen, EditorStateAfterStartUp) {
  const core::EditorState& editor = core::state();
  // Size 9 is the 32x32 that the menu shows.
  EXPECT_EQ(editor.size_index, 9);
  EXPECT_FALSE(editor.size_request.pending);
  EXPECT_EQ(editor.object_count, 0);
  EXPECT_EQ(editor.highlighted_object, 0);
  EXPECT_EQ(editor.bytes_used, 0);
  EXPECT_EQ(editor.actual_color, 0);
  EXPECT_EQ(editor.grid_color, 0);
  EXPECT_EQ(editor.repair_mode, 0);
  // The mode found at start has to be kept before the switch to graphics, or it could not be
  // restored.
  EXPECT_EQ(editor.saved_video_mode, platform::mode_text);
  EXPECT_EQ(editor.start_drive, 2);
  // Asserted and not expected, so that a filled buffer reports its first byte and not thousands.
  for (std::uint8_t byte : core::storage().object_buffer) ASSERT_EQ(byte, 0);
}

TEST_F(EditorScreen, MouseSetUpAsStartUpLeavesIt) {
  const platform::MouseDriver& mouse = platform::machine().mouse;
  EXPECT_EQ(mouse.min_x, 4);
  // The driver counts 640 columns on the 320-pixel screen, so 638 is pixel column 319 and the
  // start value 190 is column 95.
  EXPECT_EQ(mouse.max_x, 638);
  EXPECT_EQ(mouse.min_y, 2);
  EXPECT_EQ(mouse.max_y, 167);
  EXPECT_EQ(mouse.ratio_x, 12);
  EXPECT_EQ(mouse.ratio_y, 12);
  EXPECT_EQ(mouse.x, 190);
  EXPECT_EQ(mouse.y, 167) << "the driver clips the start position";
  EXPECT_EQ(mouse.show_counter, 0);
  EXPECT_EQ(mouse.hot_x, 0);
  EXPECT_EQ(mouse.hot_y, 0);
  // One word of each mask is enough to see that the program's own pointer shape was set.
  EXPECT_EQ(mouse.screen_mask[0], 0x3FFF);
  EXPECT_EQ(mouse.cursor_mask[13], 0x0058);
  EXPECT_TRUE(platform::machine().vga.refresh_on);
  EXPECT_EQ(platform::machine().vga.font, core::storage().font_table);
}

}  // namespace
