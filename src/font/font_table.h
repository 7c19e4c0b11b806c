// The initial font table (the system's own design) and the ROM font.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/initial_font.h"

namespace font {

// The stored initial font table: 2,048 bytes, 256 characters of 8 rows.
using data::initial_font_table;
// Characters 0..254 of the standard PC 8 x 8 character set (2,040 bytes).
std::span<const std::uint8_t, 2040> rom_font();

// Copies the ROM font over characters 0..254 of the font table and blanks character
// 255. The caller installs the table.
void load_rom_font();

}  // namespace font
