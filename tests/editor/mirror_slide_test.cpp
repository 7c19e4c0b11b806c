// Mirror and slide of the actual object, driven by their keys through the whole
// program: both images against the transformed pattern, and nothing else touched.
#include "editor/mirror_slide.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "editor/editor_view.h"
#include "editor/zoom.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/harness.h"

namespace {

using editor_testing::Image;
using editor_testing::images_agree;
using editor_testing::pattern;
using editor_testing::preview_image;
using testing_support::PrintTo;
using testing_support::swatch;

// What each key does to object pixel (c, r): the old value it takes, 0 past the edge.
Image transformed(const Image& in, const std::string& key) {
  // The copy only gives the result its size; the loop below overwrites each pixel, and a key that
  // matches no branch would leave the whole image 0.
  Image out = in;
  // The column has to be checked as well as the row, since pixels lie in one row-major vector: on
  // a width of 24, reading (-1, 2) unchecked would give index 47, the last pixel of row 1.
  const auto old = [&](int c, int r) -> std::uint8_t {
    return c >= 0 && c < in.width && r >= 0 && r < in.height ? in.at(c, r) : 0;
  };
  for (int r = 0; r < in.height; ++r) {
    for (int c = 0; c < in.width; ++c) {
      std::uint8_t value = 0;
      if (key == "F5") value = old(in.width - 1 - c, r);
      if (key == "F6") value = old(c, in.height - 1 - r);
      // The picture moves left, so each pixel takes its right-hand neighbour; at width 24, column
      // 23 asks for column 24 and gets 0.
      if (key == "Left") value = old(c + 1, r);
      if (key == "Right") value = old(c - 1, r);
      if (key == "Up") value = old(c, r + 1);
      if (key == "Down") value = old(c, r - 1);
      out.pixels[static_cast<std::size_t>(r * in.width + c)] = value;
    }
  }
  return out;
}

// The keys are pressed in order within one run, each acting on the result of the one before.
struct KeyCase {
  std::string name;
  int size_index;
  int grid_colour;
  std::vector<std::string> keys;
};

class MirrorSlide : public ::testing::TestWithParam<KeyCase> {};

// Screen pixels outside the zoom square and the preview square.
std::vector<std::uint8_t> surroundings() {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < platform::screen_height; ++y) {
    for (int x = 0; x < platform::screen_width; ++x) {
      // Both squares are left out at their full 32 x 32 extent whatever the object's size, while
      // the border lines around them, such as x = 129 and x = 149, stay in the comparison.
      const bool zoom = x >= 1 && x <= 128 && y >= 1 && y <= 128;
      const bool preview = x >= 150 && x <= 181 && y >= 8 && y <= 39;
      if (!zoom && !preview) pixels.push_back(platform::pixel(x, y));
    }
  }
  return pixels;
}

TEST_P(MirrorSlide, BothImagesShowTheTransformedObject) {
  const KeyCase& step = GetParam();
  testing_support::Harness harness;
  host::Timeline& script = harness.script();
  testing_support::click(script, platform::button_right, swatch(step.grid_colour));
  const core::ObjectSize size = core::object_size(step.size_index);
  Image before;
  std::vector<std::uint8_t> around;
  // The snapshots are taken while the script runs, after the grid click and the load, so changes
  // those two make elsewhere on the screen do not count against the keys.
  script.call([&] {
    editor::load_actual_object(step.size_index, pattern(size.width, size.height).data());
    before = preview_image();
    around = surroundings();
  });
  std::vector<std::string> agreement_failures;
  for (const std::string& key : step.keys) {
    ASSERT_TRUE(script.key(key)) << key;
    // Agreement is checked after each key, because a later key could hide a zoom image that had
    // briefly gone wrong; failures are collected with the key's name.
    script.frames(2).call([&agreement_failures, &step, key] {
      const ::testing::AssertionResult agree =
          images_agree(static_cast<std::uint8_t>(step.grid_colour));
      if (!agree) agreement_failures.push_back(key + ": " + agree.message());
    });
  }
  script.frames(2).end();
  ASSERT_EQ(harness.run(), 0);

  // The expectation starts from the preview as read back and replays the keys. With Left then
  // Right at width 16, column 0 is pushed out and returns as 0, while column 15 moves to 14 and
  // back.
  Image expected = before;
  for (const std::string& key : step.keys) expected = transformed(expected, key);
  EXPECT_EQ(preview_image(), expected);
  EXPECT_EQ(agreement_failures, std::vector<std::string>{}) << "after every key";
  EXPECT_EQ(surroundings(), around) << "nothing else on the screen changes";
  EXPECT_EQ(core::state().size_index, step.size_index);
  EXPECT_EQ(core::state().grid_color, step.grid_colour);
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

std::vector<std::string> repeated(const std::string& key, int count) {
  return std::vector<std::string>(static_cast<std::size_t>(count), key);
}

// The repeat counts equal the side being emptied: at width 24, the old column 23 stands in column
// 0 after 23 slides, and the 24th removes it.
INSTANTIATE_TEST_SUITE_P(
    Keys, MirrorSlide,
    ::testing::Values(KeyCase{"MirrorX", 2, 3, {"F5"}}, KeyCase{"MirrorY", 2, 3, {"F6"}},
                      KeyCase{"MirrorXTwice", 2, 3, {"F5", "F5"}},
                      KeyCase{"MirrorYTwice", 6, 3, {"F6", "F6"}},
                      KeyCase{"SlideLeft", 2, 3, {"Left"}}, KeyCase{"SlideRight", 2, 3, {"Right"}},
                      KeyCase{"SlideUp", 4, 3, {"Up"}}, KeyCase{"SlideDown", 4, 3, {"Down"}},
                      KeyCase{"LeftThenRightLosesColumn0", 1, 3, {"Left", "Right"}},
                      KeyCase{"WidthSlidesLeftEmptyIt", 2, 3, repeated("Left", 24)},
                      KeyCase{"HeightSlidesUpEmptyIt", 2, 3, repeated("Up", 16)},
                      KeyCase{"SlidesWithGrid0", 1, 0, {"Down", "Right", "F5"}},
                      KeyCase{"FullSizeMix", 9, 7, {"F6", "Up", "Left", "F5", "Down"}}),
    testing_support::case_name<KeyCase>);

// An all-0 object stays all 0 under every operation.
TEST(MirrorSlideEmpty, AllZeroStaysAllZero) {
  // Nothing is loaded and no grid colour is chosen, so the test relies on the program starting
  // with an all-0 object and grid colour 0.
  testing_support::Harness harness;
  for (const char* key : {"F5", "F6", "Left", "Right", "Up", "Down"}) {
    ASSERT_TRUE(harness.script().key(key));
    harness.script().frames(2);
  }
  harness.script().end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_TRUE(editor_testing::object_is(0));
  EXPECT_TRUE(images_agree(0));
}

}  // namespace
