// Reading the actual object from the object preview, the only store of its pixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace buffer {

// The pixels of an object, row by row from the top; at most 32 x 32 of them.
struct ObjectPixels {
  std::array<std::uint8_t, 32 * 32> bytes{};
  int count = 0;

  std::span<const std::uint8_t> view() const {
    return std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(count));
  }
};

// The w x h pixels of the size index, from the preview's upper left corner.
ObjectPixels read_preview(int size_index);
// Each row from the preview's left edge up to the first pixel in the frame color, rows
// from the top down to a row that starts with the frame color. The preview square of
// 32 x 32 pixels bounds both scans.
ObjectPixels scan_preview();

}  // namespace buffer
