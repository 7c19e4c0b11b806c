// Z4 files of objects with patterned pixels for the command-line tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/sizes.h"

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

// The file SAVE writes for objects of these size indices.
inline std::vector<std::uint8_t> z4_of(const std::vector<int>& size_indices,
                                       std::uint8_t highlighted = 0) {
  std::vector<std::uint8_t> bytes{0};
  for (std::size_t k = 0; k < size_indices.size(); ++k) {
    const core::ObjectSize size = core::object_size(size_indices[k]);
    bytes.push_back(170);
    bytes.push_back(static_cast<std::uint8_t>(size_indices[k]));
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x)
        bytes.push_back(pattern_pixel(static_cast<int>(k), x, y));
    }
  }
  const auto used = static_cast<std::uint16_t>(bytes.size() - 1);
  bytes.push_back(171);
  bytes.push_back(static_cast<std::uint8_t>(size_indices.size()));
  bytes.push_back(highlighted);
  bytes.push_back(static_cast<std::uint8_t>(used & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(used >> 8));
  bytes.push_back(0);
  bytes.push_back(0);
  const std::vector<std::uint8_t> palette = pattern_palette();
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  return bytes;
}

// The 6-bit value as 8 bits, 0 to 0 and 63 to 255, to the nearest.
constexpr int eight_bits(int six) {
  return (six * 255 + 31) / 63;
}

}  // namespace cli_testing
