// Colour replacement through the color square, and GET COLOR, through the whole program.
#include "editor/colour_tools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "buffer/fixture.h"
#include "buffer/strip.h"
#include "core/cp437.h"
#include "core/state.h"
#include "editor/editor_view.h"
#include "editor/zoom.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using editor_testing::images_agree;
using editor_testing::preview_image;
using testing_support::area_is;
using testing_support::cell;
using testing_support::clr_item;
using testing_support::get_color_item;
using testing_support::PrintTo;
using testing_support::size_item;
using testing_support::Spot;
using testing_support::swatch;
using testing_support::text_shows;

constexpr std::uint8_t left = platform::button_left;
constexpr std::uint8_t right = platform::button_right;

class ColourTools : public testing_support::EditorScript {};

// Every object pixel in the list has its colour, every other one is 0.
::testing::AssertionResult object_shows(
    std::initializer_list<std::tuple<int, int, std::uint8_t>> pixels) {
  const editor_testing::Image image = preview_image();
  for (int r = 0; r < image.height; ++r) {
    for (int c = 0; c < image.width; ++c) {
      std::uint8_t expected = 0;
      for (const auto& [pc, pr, colour] : pixels) {
        if (pc == c && pr == r) expected = colour;
      }
      if (image.at(c, r) != expected) {
        return ::testing::AssertionFailure()
               << "object pixel " << c << "," << r << " is " << int(image.at(c, r)) << ", expected "
               << int(expected);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

bool choose_message_shown() {
  return text_shows(22, 16, "CHOOSE DIFFERENT COLOR") &&
         text_shows(21, 15, core::cp437("╔══════════════════════╗"), 4);
}

TEST_F(ColourTools, ReplacesColour40By41WithGrid7) {
  click(right, swatch(7));
  paint(40, {cell(0, 0), cell(3, 1)});
  paint(41, {cell(2, 2)});
  click(left, swatch(40));
  click(left, testing_support::color_square);
  bool asked = false;
  script().call([&] { asked = choose_message_shown() && core::state().replacement_mode == 1; });
  click(left, swatch(41));
  run();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(object_shows({{0, 0, 41}, {3, 1, 41}, {2, 2, 41}}));
  EXPECT_TRUE(images_agree(7));
  EXPECT_EQ(core::state().grid_color, 7);
  EXPECT_EQ(core::state().actual_color, 41);
  EXPECT_EQ(core::state().replacement_mode, 0);
  EXPECT_TRUE(area_is(175, 110, 185, 120, 41));
  EXPECT_EQ(platform::pixel(164, 140), core::highlight_color) << "the mark on 41";
  EXPECT_FALSE(text_shows(22, 16, "CHOOSE DIFFERENT COLOR"));
}

// Grid lines in the old colour take the new one on the screen; the grid color field
// keeps its value, and the size step keeps the colour the grid shows.
TEST_F(ColourTools, GridInTheOldColourTakesTheNewOne) {
  click(right, swatch(40));
  paint(40, {cell(1, 1)});
  click(left, testing_support::color_square);
  click(left, swatch(41));
  bool replaced = false;
  script().call([&] { replaced = images_agree(41) && core::state().grid_color == 40; });
  click(left, clr_item);
  run();
  EXPECT_TRUE(replaced);
  EXPECT_TRUE(object_shows({}));
  EXPECT_TRUE(images_agree(41));
  EXPECT_EQ(core::state().grid_color, 40);
}

// Replacing colour 0, which the grid and much of the editor screen show too: only the
// zoom square and the rectangle x 128..182, y 0..49 around the preview change (besides
// the actual color's own square, number box and mark); the menu's dark cells stay 0.
TEST_F(ColourTools, ReplacementChangesOnlyTheZoomSquareAndThePreviewRectangle) {
  paint(40, {cell(1, 1)});
  click(left, swatch(0));
  std::vector<std::uint8_t> before;
  script().call([&] { before = testing_support::whole_screen(); });
  click(left, testing_support::color_square);
  click(left, swatch(41));
  run();
  const auto replaced_or_shows_the_colour = [](int x, int y) {
    const bool zoom = x >= 1 && x <= 128 && y >= 1 && y <= 128;
    const bool around_preview = x >= 128 && x <= 182 && y <= 49;
    const bool color_square = x >= 175 && x <= 185 && y >= 110 && y <= 120;
    const bool number_box = y >= 112 && y <= 119 && x >= 144 && x <= 167;
    const bool palette_set = y >= 137 && y <= 165;
    return zoom || around_preview || color_square || number_box || palette_set;
  };
  for (int y = 0; y < platform::screen_height; ++y) {
    for (int x = 0; x < platform::screen_width; ++x) {
      if (replaced_or_shows_the_colour(x, y)) continue;
      ASSERT_EQ(platform::pixel(x, y), before[static_cast<std::size_t>(y * 320 + x)])
          << "pixel " << x << "," << y;
    }
  }
  EXPECT_TRUE(area_is(0, 137, 3, 143, 0)) << "the palette set keeps colour 0's swatch";
  std::vector<std::uint8_t> expected(32 * 32, 41);
  expected[1 * 32 + 1] = 40;
  EXPECT_EQ(preview_image().pixels, expected);
  EXPECT_TRUE(images_agree(41));
  EXPECT_EQ(core::state().grid_color, 0);
}

class ReservedNewColour : public ColourTools, public ::testing::WithParamInterface<int> {};

TEST_P(ReservedNewColour, ReplacesWith0) {
  paint(40, {cell(1, 1)});
  click(left, testing_support::color_square);
  click(left, swatch(GetParam()));
  run();
  EXPECT_TRUE(object_shows({}));
  EXPECT_EQ(core::state().actual_color, 0);
  EXPECT_TRUE(images_agree(0));
}

INSTANTIATE_TEST_SUITE_P(Replacement, ReservedNewColour, ::testing::Values(170, 171));

// While the colour is being chosen the menu is dead and the left button does not
// paint, but the right button still erases.
TEST_F(ColourTools, ReplacementModeStopsTheMenuAndPainting) {
  script().call([] { editor::set_actual_size(1); });
  paint(40, {cell(0, 0), cell(1, 0)});
  click(left, testing_support::color_square);
  click(left, size_item);
  click(left, cell(5, 5));
  click(left, get_color_item);
  click(right, cell(1, 0));
  bool during = false;
  script().call([&] {
    during = core::state().size_index == 1 && core::state().get_color_mode == 0 &&
             object_shows({{0, 0, 40}});
  });
  click(left, swatch(41));
  run();
  EXPECT_TRUE(during);
  EXPECT_TRUE(object_shows({{0, 0, 41}}));
  EXPECT_TRUE(images_agree(0));
}

// A second palette click at the same place as the one before the replacement counts.
TEST_F(ColourTools, PaletteClickAtTheLastPositionFinishesTheReplacement) {
  paint(41, {});
  paint(40, {cell(0, 0)});
  click(left, testing_support::color_square);
  click(left, swatch(40));
  run();
  EXPECT_EQ(core::state().replacement_mode, 0);
  EXPECT_TRUE(object_shows({{0, 0, 40}}));
}

// GET COLOR: cell (1, 2) in colour 12 on a 16 x 16 object, the actual color 9 with its
// mark, then one left click with the mode on.
struct PickCase {
  std::string name;
  Spot spot;
  int colour_after;
  const char* number_shown;
};

class GetColorPick : public ColourTools, public ::testing::WithParamInterface<PickCase> {};

TEST_P(GetColorPick, TakesTheColourOfTheCellNotTheMark) {
  const PickCase& pick = GetParam();
  script().call([] { editor::set_actual_size(1); });
  paint(12, {cell(1, 2)});
  click(left, swatch(9));
  switch_get_color();
  bool label_on = false;
  script().call([&] { label_on = text_shows(14, 25, "  GET COLOR ", 15); });
  click(left, pick.spot);
  run();
  EXPECT_TRUE(label_on);
  EXPECT_EQ(core::state().get_color_mode, 1);
  EXPECT_EQ(core::state().actual_color, pick.colour_after);
  EXPECT_TRUE(area_is(175, 110, 185, 120, static_cast<std::uint8_t>(pick.colour_after)));
  EXPECT_TRUE(text_shows(14, 18, pick.number_shown));
  EXPECT_EQ(platform::pixel(36, 140), core::highlight_color) << "the mark stays on 9";
  EXPECT_EQ(platform::pixel(48, 140), 12);
  EXPECT_TRUE(object_shows({{1, 2, 12}})) << "nothing painted";
  EXPECT_TRUE(images_agree(0));
}

INSTANTIATE_TEST_SUITE_P(Picks, GetColorPick,
                         ::testing::Values(PickCase{"MiddleOfTheCell", {6, 10}, 12, " 12"},
                                           PickCase{"GridLineX8", {8, 10}, 12, " 12"},
                                           PickCase{"GridLineBelow", {6, 12}, 12, " 12"},
                                           PickCase{"EmptyCell", cell(4, 4), 0, "  0"},
                                           PickCase{"OutsideTheObject", {100, 100}, 9, "  9"}),
                         testing_support::case_name<PickCase>);

// With GET COLOR on, the menu pass picks first at every new position, and the editor
// pass still acts afterwards: on the palette set its pick (with the mark) wins, on CLR
// the object is cleared after the pick.
struct PickThenActCase {
  std::string name;
  Spot spot;
  // The swatch colour the editor pass picks, which then wins; without it the menu
  // pass's pick of the raster pixel stands and the mark stays on 9.
  std::optional<int> palette_colour;
  Spot raster_pixel;
  bool cleared;
};

class GetColorPickThenEditorPass : public ColourTools,
                                   public ::testing::WithParamInterface<PickThenActCase> {};

TEST_P(GetColorPickThenEditorPass, BothAct) {
  const PickThenActCase& step = GetParam();
  paint(9, {cell(1, 2)});
  switch_get_color();
  int picked = -1;
  script().call([&] { picked = platform::pixel(step.raster_pixel.x, step.raster_pixel.y); });
  click(left, step.spot);
  run();
  const int expected_colour = step.palette_colour.value_or(picked);
  ASSERT_NE(expected_colour, 9) << "the click must change the actual color";
  EXPECT_EQ(core::state().actual_color, expected_colour);
  EXPECT_TRUE(area_is(175, 110, 185, 120, static_cast<std::uint8_t>(expected_colour)));
  const int marked = step.palette_colour.value_or(9);
  EXPECT_EQ(platform::pixel(4 * (marked % 80), 140 + 7 * (marked / 80)), core::highlight_color);
  EXPECT_TRUE(step.cleared ? object_shows({}) : object_shows({{1, 2, 9}}));
  EXPECT_EQ(core::state().get_color_mode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, GetColorPickThenEditorPass,
    ::testing::Values(PickThenActCase{"OnThePaletteSet", swatch(12), 12, {}, false},
                      PickThenActCase{"OnClr", clr_item, {}, {209, 49}, true}),
    testing_support::case_name<PickThenActCase>);

TEST_F(ColourTools, GetColorPicksOnlyAtANewPosition) {
  paint(12, {cell(1, 2)});
  switch_get_color();
  click(left, {6, 10});
  script().call([] { editor::set_actual_color(9); });
  click(left, {6, 10});
  bool same_spot_ignored = false;
  script().call([&] { same_spot_ignored = core::state().actual_color == 9; });
  click(left, {7, 10});
  run();
  EXPECT_TRUE(same_spot_ignored);
  EXPECT_EQ(core::state().actual_color, 12);
}

TEST_F(ColourTools, RightClickEndsGetColorAndErasesNothing) {
  paint(12, {cell(1, 2)});
  switch_get_color();
  click(right, cell(1, 2));
  run();
  EXPECT_EQ(core::state().get_color_mode, 0);
  EXPECT_TRUE(text_shows(14, 25, "  GET COLOR ", 7));
  EXPECT_TRUE(object_shows({{1, 2, 12}}));
  EXPECT_EQ(core::state().grid_color, 0);
}

// The GET COLOR item again switches the mode off; the left button paints once more.
// The click on the empty cell picked colour 0, so 12 is chosen again, at another pixel
// of its swatch: a palette click at the last palette position does nothing.
TEST_F(ColourTools, GetColorItemSwitchesTheModeOff) {
  click(left, swatch(12));
  switch_get_color();
  click(left, cell(3, 3));
  bool not_painted = false;
  script().call([&] { not_painted = object_shows({}); });
  switch_get_color();
  click(left, {swatch(12).x + 1, swatch(12).y});
  click(left, cell(4, 4));
  run();
  EXPECT_TRUE(not_painted);
  EXPECT_EQ(core::state().get_color_mode, 0);
  EXPECT_TRUE(text_shows(14, 25, "  GET COLOR ", 7));
  EXPECT_TRUE(object_shows({{4, 4, 12}}));
}

// With objects in the buffer, the end of the replacement takes the message away and
// brings the strip back exactly as it stood before the color square was clicked.
TEST_F(ColourTools, FinishedReplacementGivesTheStripBack) {
  std::vector<std::uint8_t> strip_before;
  script().frames(1).call([&] {
    buffer_testing::store_objects(buffer_testing::objects_of_size(2, 1), 0);
    buffer::redraw_strip();
    strip_before = testing_support::screen_rows(166, 200);
  });
  paint(40, {cell(0, 0)});
  click(left, testing_support::color_square);
  bool asked = false;
  script().call([&] { asked = choose_message_shown(); });
  click(left, swatch(41));
  run();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(
      testing_support::pixels_agree(testing_support::screen_rows(166, 200), strip_before, 166));
  EXPECT_TRUE(object_shows({{0, 0, 41}}));
}

}  // namespace
