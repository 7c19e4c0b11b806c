// The zoom area and the object preview: sizes, painting and erasing, the palette set
// picks, the palette mark, the color number box and CLR, through the whole program.
#include "editor/zoom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "core/state.h"
#include "editor/editor_view.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using editor_testing::frame;
using editor_testing::images_agree;
using editor_testing::object_is;
using editor_testing::pattern;
using editor_testing::preview_image;
using testing_support::area_is;
using testing_support::cell;
using testing_support::clr_item;
using testing_support::preview_item;
using testing_support::PrintTo;
using testing_support::size_item;
using testing_support::Spot;
using testing_support::swatch;
using testing_support::text_shows;

constexpr std::uint8_t left = platform::button_left;
constexpr std::uint8_t right = platform::button_right;

class Zoom : public testing_support::EditorScript {
 protected:
  // The actual object gets the size and the pattern, as TAKE would load it.
  void load(int size_index) {
    script().call([size_index] {
      const core::ObjectSize size = core::object_size(size_index);
      editor::load_actual_object(size_index, pattern(size.width, size.height).data());
    });
  }
  void resize(int size_index) {
    script().call([size_index] { editor::set_actual_size(size_index); });
  }
};

// Growing and shrinking with either button on the preview or the size item.
struct SizeCase {
  std::string name;
  int start_index;
  std::uint8_t button;
  Spot place;
  std::uint8_t repair_mode;
  int index_after;
  const char* label_after;
};

class SizeStep : public Zoom, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeStep, ResizesAndClearsOrLeavesTheObjectAlone) {
  const SizeCase& step = GetParam();
  load(step.start_index);
  click(right, swatch(3));
  script().call([&] { core::state().repair_mode = step.repair_mode; });
  click(step.button, step.place);
  run();
  EXPECT_EQ(core::state().size_index, step.index_after);
  EXPECT_FALSE(core::state().size_request.pending);
  EXPECT_TRUE(text_shows(8, 18, core::cp437(step.label_after)));
  EXPECT_TRUE(images_agree(3));
  if (step.index_after == step.start_index) {
    const core::ObjectSize size = core::object_size(step.start_index);
    EXPECT_EQ(preview_image().pixels, pattern(size.width, size.height)) << "object untouched";
  } else {
    EXPECT_TRUE(object_is(0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeStep,
    ::testing::Values(
        SizeCase{"Grow32x16To16x24", 3, left, size_item, 0, 4, "16x24║"},
        SizeCase{"GrowOnThePreview", 1, left, preview_item, 0, 2, "24x16║"},
        SizeCase{"ShrinkOnThePreview", 2, right, preview_item, 0, 1, "16x16║"},
        SizeCase{"ShrinkOnTheSizeItem", 4, right, size_item, 0, 3, "32x16║"},
        SizeCase{"NoGrowthAt32x32", 9, left, size_item, 0, 9, "32x32║"},
        SizeCase{"NoShrinkAt16x16", 1, right, preview_item, 0, 1, "16x16║"},
        SizeCase{"NoGrowthInRepairMode", 5, left, size_item, 1, 5, "24x24║"},
        SizeCase{"NoShrinkInRepairMode", 5, right, preview_item, 1, 5, "24x24║"},
        SizeCase{"NoGrowthOnThePreviewInRepairMode", 5, left, preview_item, 1, 5, "24x24║"},
        SizeCase{"NoShrinkOnTheSizeItemInRepairMode", 5, right, size_item, 1, 5, "24x24║"}),
    testing_support::case_name<SizeCase>);

// Where a left click lands on a 16 x 24 object: the cell it paints, or none.
struct HitCase {
  std::string name;
  Spot spot;
  bool paints;
  int column;
  int row;
};

class CellHit : public Zoom, public ::testing::WithParamInterface<HitCase> {};

TEST_P(CellHit, PaintsTheCellUnderThePointerOrNothing) {
  const HitCase& hit = GetParam();
  resize(4);
  paint(9, {hit.spot});
  run();
  const editor_testing::Image image = preview_image();
  for (int r = 0; r < image.height; ++r) {
    for (int c = 0; c < image.width; ++c) {
      const bool painted = hit.paints && c == hit.column && r == hit.row;
      EXPECT_EQ(image.at(c, r), painted ? 9 : 0) << "pixel " << c << "," << r;
    }
  }
  EXPECT_TRUE(images_agree(0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CellHit,
                         ::testing::Values(HitCase{"FrameBesideTheObject", {70, 10}, false, 0, 0},
                                           HitCase{"RightGridLine", {64, 10}, true, 15, 2},
                                           HitCase{"FirstFrameColumn", {65, 10}, false, 0, 0},
                                           HitCase{"BottomGridLine", {10, 96}, true, 2, 23},
                                           HitCase{"BelowTheObject", {10, 97}, false, 0, 0},
                                           HitCase{"TopLeftReachable", {2, 2}, true, 0, 0}),
                         testing_support::case_name<HitCase>);

// The last grid lines of a 32-pixel side lie outside the zoom hit box.
TEST_F(Zoom, LastGridLinesOfA32PixelSideAreNotHit) {
  paint(9, {{128, 10}, {10, 128}});
  run();
  EXPECT_TRUE(object_is(0));
  EXPECT_TRUE(images_agree(0));
}

TEST_F(Zoom, BothButtonsPaintNothingAndEraseNothing) {
  paint(9, {cell(3, 3)});
  script().move(cell(5, 5).x, cell(5, 5).y).press(left | right).frames(3).release().frames(3);
  script().move(cell(3, 3).x + 1, cell(3, 3).y).press(left | right).frames(3).release();
  run();
  const editor_testing::Image image = preview_image();
  EXPECT_EQ(image.at(3, 3), 9);
  EXPECT_EQ(image.at(5, 5), 0);
  EXPECT_TRUE(images_agree(0));
}

TEST_F(Zoom, RightButtonErasesTheCell) {
  load(1);
  click(right, cell(4, 2));
  run();
  std::vector<std::uint8_t> expected = pattern(16, 16);
  expected[2 * 16 + 4] = 0;
  EXPECT_EQ(preview_image().pixels, expected);
  EXPECT_TRUE(images_agree(0));
}

// Dragging paints the cells under the positions read; nothing joins two of them.
TEST_F(Zoom, DraggingPaintsTheCellsUnderThePointer) {
  click(left, swatch(9));
  script().move(cell(0, 0).x, cell(0, 0).y).press(left).frames(1);
  for (const Spot& spot : {cell(1, 0), cell(2, 1), cell(6, 1), cell(6, 4)}) {
    script().move(spot.x, spot.y).frames(1);
  }
  script().release();
  run();
  const editor_testing::Image image = preview_image();
  std::vector<std::uint8_t> expected(32 * 32, 0);
  for (const auto& [c, r] : {std::pair{0, 0}, {1, 0}, {2, 1}, {6, 1}, {6, 4}}) {
    expected[static_cast<std::size_t>(r * 32 + c)] = 9;
  }
  EXPECT_EQ(image.pixels, expected);
  EXPECT_TRUE(images_agree(0));
}

// A click at the very pixel painted last paints nothing, even after the button was
// released and the actual color changed; one pixel off paints again.
struct RepeatCase {
  std::string name;
  int offset_x;
  int colour_after;
};

class RepeatedClick : public Zoom, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedClick, PaintsOnlyAtANewPosition) {
  const RepeatCase& repeat = GetParam();
  paint(9, {cell(2, 2)});
  paint(12, {{cell(2, 2).x + repeat.offset_x, cell(2, 2).y}});
  run();
  EXPECT_EQ(preview_image().at(2, 2), repeat.colour_after);
}

INSTANTIATE_TEST_SUITE_P(Painting, RepeatedClick,
                         ::testing::Values(RepeatCase{"SamePixel", 0, 9},
                                           RepeatCase{"OnePixelOff", 1, 12}),
                         testing_support::case_name<RepeatCase>);

// Palette set picks: the pixel under the pointer, reserved colours as 0, row 156 dead.
// The swatches of 170 and 171 show colour 0; 170 itself stands in the palette mark (at
// (36, 140) after the first click on 9), and a pixel in 171 is put there by the case.
struct PickCase {
  std::string name;
  std::uint8_t button;
  Spot spot;
  int colour_after;
  std::optional<std::uint8_t> colour_put_at_spot = std::nullopt;
};

class PalettePick : public Zoom, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PalettePick, GivesTheColourOfThePixel) {
  const PickCase& pick = GetParam();
  click(pick.button, swatch(9));
  if (pick.colour_put_at_spot) {
    script().call(
        [&pick] { platform::pixel(pick.spot.x, pick.spot.y) = *pick.colour_put_at_spot; });
  }
  click(pick.button, pick.spot);
  run();
  if (pick.button == left) {
    EXPECT_EQ(core::state().actual_color, pick.colour_after);
    EXPECT_EQ(core::state().grid_color, 0);
    EXPECT_TRUE(area_is(175, 110, 185, 120, static_cast<std::uint8_t>(pick.colour_after)));
  } else {
    EXPECT_EQ(core::state().grid_color, pick.colour_after);
    EXPECT_EQ(core::state().actual_color, 0);
    EXPECT_TRUE(images_agree(static_cast<std::uint8_t>(pick.colour_after)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Palette, PalettePick,
    ::testing::Values(
        PickCase{"LeftBelowTheThirdRow", left, {200, 162}, 0},
        PickCase{"RightBelowTheThirdRow", right, {200, 162}, 0},
        PickCase{"LeftOnRow156", left, {13, 156}, 9},
        PickCase{"LeftOnHighlightSwatch", left, swatch(170), 0},
        PickCase{"RightOnFrameSwatch", right, swatch(171), 0},
        PickCase{"LeftOnLastRow", left, swatch(250), 250},
        PickCase{"RightOnRow156", right, {13, 156}, 163},
        PickCase{"LeftOnTheMarkOfTheActualColor", left, {36, 140}, 0},
        PickCase{"LeftOnAPixelInTheFrameColor", left, {200, 162}, 0, core::frame_color},
        PickCase{"RightOnAPixelInTheFrameColor", right, {200, 162}, 0, core::frame_color}),
    testing_support::case_name<PickCase>);

TEST_F(Zoom, MarkMovesFromColourFiveToTwelve) {
  click(left, swatch(5));
  bool first_mark = false;
  script().call([&] {
    first_mark = platform::pixel(20, 140) == core::highlight_color &&
                 platform::pixel(23, 140) == core::highlight_color && platform::pixel(21, 140) == 5;
  });
  click(left, swatch(12));
  run();
  EXPECT_TRUE(first_mark);
  EXPECT_EQ(platform::pixel(20, 140), 5);
  EXPECT_EQ(platform::pixel(23, 140), 5);
  EXPECT_EQ(platform::pixel(48, 140), core::highlight_color);
  EXPECT_EQ(platform::pixel(51, 140), core::highlight_color);
  EXPECT_TRUE(area_is(49, 140, 50, 140, 12));
  EXPECT_TRUE(area_is(48, 137, 51, 139, 12));
  EXPECT_TRUE(area_is(48, 141, 51, 143, 12));
  EXPECT_EQ(core::state().actual_color, 12);
}

// The mark on the last swatch row; the colour it covered comes back when it moves.
TEST_F(Zoom, MarkOnTheLastRowAndBack) {
  click(left, swatch(245));
  bool marked = false;
  script().call([&] {
    marked = platform::pixel(20, 161) == core::highlight_color &&
             platform::pixel(23, 161) == core::highlight_color;
  });
  click(left, swatch(0));
  run();
  EXPECT_TRUE(marked);
  EXPECT_TRUE(area_is(20, 158, 23, 165, 245));
  EXPECT_EQ(platform::pixel(0, 140), core::highlight_color);
  EXPECT_EQ(platform::pixel(3, 140), core::highlight_color);
}

// 200, then 77, then 7: right-aligned, no digit of the longer number left over.
TEST_F(Zoom, ColorNumberBoxShowsTheActualColor) {
  struct Shown {
    int colour;
    const char* text;
  };
  const Shown steps[] = {{200, "200"}, {77, " 77"}, {7, "  7"}};
  std::vector<bool> shown;
  for (const Shown& step : steps) {
    click(left, swatch(step.colour));
    script().call([&shown, step] {
      shown.push_back(text_shows(14, 18, step.text) &&
                      area_is(175, 110, 185, 120, static_cast<std::uint8_t>(step.colour)));
    });
  }
  run();
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true}));
}

TEST_F(Zoom, ClrOf24x24WithGridColour3) {
  load(5);
  click(right, swatch(3));
  click(left, clr_item);
  run();
  EXPECT_EQ(core::state().size_index, 5);
  EXPECT_EQ(preview_image().pixels, std::vector<std::uint8_t>(24 * 24, 0));
  EXPECT_TRUE(images_agree(3));
  EXPECT_TRUE(text_shows(8, 18, core::cp437("24x24║")));
}

// In repair mode a second CLR is ignored until something clears the latch: a pass with
// the right button down, or a left-button painting step at a new zoom position. A left
// click elsewhere does not, since the menu pass leaves the latch alone in repair mode.
struct LatchCase {
  std::string name;
  std::uint8_t button;
  Spot spot;
  bool clears_latch;
};

class ClrLatch : public Zoom, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(ClrLatch, InRepairModeASecondClrWaitsForTheLatchToClear) {
  const LatchCase& event = GetParam();
  script().call([] { core::state().repair_mode = 1; });
  click(left, clr_item);
  load(9);
  click(left, clr_item);
  bool ignored = false;
  script().call([&] { ignored = preview_image().pixels == pattern(32, 32); });
  click(event.button, event.spot);
  std::vector<std::uint8_t> before_last_clr;
  script().call([&] { before_last_clr = preview_image().pixels; });
  click(left, clr_item);
  run();
  EXPECT_TRUE(ignored);
  if (event.clears_latch) {
    EXPECT_TRUE(object_is(0));
  } else {
    EXPECT_NE(before_last_clr, std::vector<std::uint8_t>(32 * 32, 0));
    EXPECT_EQ(preview_image().pixels, before_last_clr);
  }
  EXPECT_TRUE(images_agree(0));
}

INSTANTIATE_TEST_SUITE_P(Repair, ClrLatch,
                         ::testing::Values(LatchCase{"RightButtonAnywhere", right, {300, 5}, true},
                                           LatchCase{"LeftPaintingStep", left, cell(7, 7), true},
                                           LatchCase{"LeftOnThePaletteSet", left, swatch(12),
                                                     false},
                                           LatchCase{"LeftOnTheBackground", left, {300, 5}, false}),
                         testing_support::case_name<LatchCase>);

}  // namespace
