// Reading the actual object back from the screen, and the rules that tie its two
// images together, for the object editor's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/sizes.h"
#include "core/state.h"
#include "platform/video.h"
#include "support/editor_screen.h"

namespace editor_testing {

constexpr std::uint8_t frame = core::frame_color;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int c, int r) const { return pixels[static_cast<std::size_t>(r * width + c)]; }
  friend bool operator==(const Image&, const Image&) = default;
};

// The object preview's w x h pixels for the size index.
inline Image preview_image(int size_index) {
  const core::ObjectSize size = core::object_size(size_index);
  return Image{size.width, size.height, testing_support::preview_pixels(size_index)};
}

inline Image preview_image() {
  return preview_image(core::state().size_index);
}

// Distinct values, none of them reserved, with a few zeros among them.
inline std::vector<std::uint8_t> pattern(int width, int height) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) {
    const int value = (i * 7 + 3) % 160;
    pixels.push_back(static_cast<std::uint8_t>(i % 11 == 0 ? 0 : value));
  }
  return pixels;
}

// The zoom area is the zoom rendering of the preview: each object pixel a 3 x 3 cell,
// the grid lines x = 4, .., 4w and y = 4, .., 4h in the grid colour, the rest of both
// squares and the border around them in the frame color.
inline ::testing::AssertionResult images_agree(std::uint8_t grid_colour) {
  const core::ObjectSize size = core::object_size(core::state().size_index);
  const int zoom_w = 4 * size.width;
  const int zoom_h = 4 * size.height;
  for (int y = 0; y <= 129; ++y) {
    for (int x = 0; x <= 129; ++x) {
      std::uint8_t expected = frame;
      if (x >= 1 && y >= 1 && x <= zoom_w && y <= zoom_h) {
        const bool grid = x % 4 == 0 || y % 4 == 0;
        expected = grid ? grid_colour : platform::pixel(150 + (x - 1) / 4, 8 + (y - 1) / 4);
      }
      if (platform::pixel(x, y) != expected) {
        return ::testing::AssertionFailure()
               << "zoom pixel " << x << "," << y << " is " << int(platform::pixel(x, y))
               << ", expected " << int(expected);
      }
    }
  }
  for (int y = 7; y <= 40; ++y) {
    for (int x = 149; x <= 182; ++x) {
      const bool object = x >= 150 && y >= 8 && x < 150 + size.width && y < 8 + size.height;
      const std::uint8_t value = platform::pixel(x, y);
      if (object ? value == frame || value == core::highlight_color : value != frame) {
        return ::testing::AssertionFailure()
               << "preview pixel " << x << "," << y << " is " << int(value)
               << (object ? " inside" : " outside") << " the object";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every pixel of the preview's object is the colour.
inline bool object_is(std::uint8_t colour) {
  for (std::uint8_t value : preview_image().pixels) {
    if (value != colour) return false;
  }
  return true;
}

}  // namespace editor_testing
