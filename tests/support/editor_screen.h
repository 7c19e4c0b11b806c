// The editor screen as a user drives it: the places to click (menu items, palette
// swatches, zoom cells), the object preview read back, and a fixture that plays such
// clicks through the whole program. Objects for the buffer: buffer/fixture.h.
//
//   class Paint : public testing_support::EditorScript {};
//   TEST_F(Paint, OneCell) {
//     paint(9, {testing_support::cell(2, 2)});
//     run();
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "support/harness.h"

namespace testing_support {

// A point to aim the pointer at, in screen pixels.
struct Spot {
  int x;
  int y;
};

// A pixel of colour k's swatch in the palette set, below the mark's pixel row and off
// the dead row y = 156.
constexpr Spot swatch(int k) {
  return {4 * (k % 80) + 1, 137 + 7 * (k / 80) + 4};
}
// A pixel inside zoom cell (c, r), off its grid lines.
constexpr Spot cell(int c, int r) {
  return {4 * c + 2, 4 * r + 2};
}

// A pixel inside the hit box of each item beside the zoom area and the preview.
constexpr Spot preview_item{160, 20};
constexpr Spot exit_item{215, 20};
constexpr Spot load_item{260, 20};
constexpr Spot put_item{215, 35};
constexpr Spot save_item{260, 35};
constexpr Spot clr_item{210, 50};
constexpr Spot take_item{250, 50};
constexpr Spot size_item{160, 65};
constexpr Spot del_item{215, 67};
constexpr Spot anim_item{260, 67};
constexpr Spot previous_item{210, 83};
constexpr Spot next_item{265, 84};
constexpr Spot ins_item{160, 84};
constexpr Spot right_arrow_item{180, 100};
constexpr Spot repair_item{250, 100};
constexpr Spot color_square{180, 115};
constexpr Spot get_color_item{240, 115};

inline void click(host::Timeline& script, std::uint8_t buttons, Spot spot) {
  script.click(buttons, spot.x, spot.y);
}

// The program runs a few passes so that the editor screen stands; the test then calls
// the routines directly.
inline void start_editor(Harness& harness) {
  harness.script().frames(3);  // run() adds the end
  ASSERT_EQ(harness.run(), 0);
}

// The preview's pixels of an object of the size index, row by row.
inline std::vector<std::uint8_t> preview_pixels(int size_index) {
  const core::ObjectSize size = core::object_size(size_index);
  std::vector<std::uint8_t> pixels;
  for (int r = 0; r < size.height; ++r) {
    for (int c = 0; c < size.width; ++c) pixels.push_back(platform::pixel(150 + c, 8 + r));
  }
  return pixels;
}

// Clicks on the editor screen played through the whole program.
class EditorScript : public ::testing::Test {
 protected:
  host::Timeline& script() { return harness.script(); }
  void click(Spot spot) { click(platform::button_left, spot); }
  void click(std::uint8_t buttons, Spot spot) { testing_support::click(script(), buttons, spot); }
  // Picks the colour in the palette set, then paints the spots with it.
  void paint(int colour, std::initializer_list<Spot> spots) {
    click(swatch(colour));
    for (const Spot& spot : spots) click(spot);
  }
  // The mode switch pauses twice; the next click comes after it.
  void switch_get_color() {
    click(get_color_item);
    script().ms(400);
  }
  // A few more passes, then the end; every hide of the pointer has had its show.
  void run() {
    script().frames(3).end();
    ASSERT_EQ(harness.run(), 0);
    EXPECT_EQ(platform::machine().mouse.show_counter, 0) << "every hide has its show";
  }

  Harness harness;
};

}  // namespace testing_support
