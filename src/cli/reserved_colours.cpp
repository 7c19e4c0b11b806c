#include "cli/reserved_colours.h"

#include <algorithm>

#include "core/state.h"

namespace cli {

std::uint8_t reserved_colour_replacement(const DacPalette& palette, std::uint8_t c) {
  int chosen = 0;
  int smallest = 255;
  for (int k = 0; k <= 254; ++k) {
    if (k == core::highlight_color || k == core::frame_color) continue;
    int sum = 0;
    for (int component = 0; component < 3; ++component) {
      sum += palette[static_cast<std::size_t>(k * 3 + component)] -
             palette[static_cast<std::size_t>(c * 3 + component)];
    }
    // The mask wraps a negative sum round: -1 becomes 255, which can't pass the test below, while
    // -156 becomes 100 and loses to a sum of 99.
    const int d = sum & 0xFF;
    if (d < smallest) {
      smallest = d;
      chosen = k;
    }
  }
  return static_cast<std::uint8_t>(chosen);
}

void remove_reserved_colours(std::span<std::uint8_t> pixels, const DacPalette& palette) {
  const std::uint8_t for_highlight = reserved_colour_replacement(palette, core::highlight_color);
  const std::uint8_t for_frame = reserved_colour_replacement(palette, core::frame_color);
  for (std::uint8_t& pixel : pixels) {
    if (pixel == core::highlight_color)
      pixel = for_highlight;
    else if (pixel == core::frame_color)
      pixel = for_frame;
  }
}

}  // namespace cli
