// The system's own font: the initial design of the font table.
#pragma once

#include <array>
#include <cstdint>

namespace data {

// 2,048 bytes, 256 characters of 8 rows, bit 7 the leftmost pixel.
extern const std::array<std::uint8_t, 2048> initial_font_table;

}  // namespace data
