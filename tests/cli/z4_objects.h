// Z4 files of objects with patterned pixels for the command-line tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/sizes.h"
#include "files/z4_image.h"

namespace cli_testing {

// Pixel (x, y) of object k: a pattern of 1..169 that differs between objects; never 0,
// 170 or 171, so no cell of a sheet is empty.
inline std::uint8_t pattern_pixel(int k, int x, int y) {
  return static_cast<std::uint8_t>(1 + (x * 7 + y * 13 + k * 29) % 169);
}

// The palette entry k: (k mod 64, (3k + 1) mod 64, (5k + 2) mod 64).
inline std::vector<std::uint8_t> pattern_palette() {
  std::vector<std::uint8_t> palette;
  for (int k = 0; k < 256; ++k) {
    palette.push_back(static_cast<std::uint8_t>(k % 64));
    palette.push_back(static_cast<std::uint8_t>((3 * k + 1) % 64));
    palette.push_back(static_cast<std::uint8_t>((5 * k + 2) % 64));
  }
  return palette;
}

// The file SAVE writes for objects of these size indices, with the pattern palette.
inline std::vector<std::uint8_t> z4_of(const std::vector<int>& size_indices,
                                       std::uint8_t highlighted = 0) {
  std::vector<buffer_testing::Object> objects;
  for (std::size_t k = 0; k < size_indices.size(); ++k) {
    const core::ObjectSize size = core::object_size(size_indices[k]);
    buffer_testing::Object object{size_indices[k], {}};
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x)
        object.pixels.push_back(pattern_pixel(static_cast<int>(k), x, y));
    }
    objects.push_back(object);
  }
  return files_testing::z4_file_of(objects, highlighted, 0, pattern_palette());
}

// Entries of the pattern palette as a PNG or GIF palette holds them, in 8 bits: the
// reds are the 6-bit values 0, 1, 32 and 63.
struct EightBitEntry {
  std::size_t entry;
  int red;
  int green;
  int blue;
};
inline constexpr EightBitEntry eight_bit_entries[] = {
    {0, 0, 4, 8}, {1, 4, 16, 28}, {32, 130, 134, 138}, {63, 255, 251, 247}};

}  // namespace cli_testing
