// Standard PC data: the 8 x 8 character set of the BIOS and the default palette that
// the VGA BIOS loads with mode 13h.
#pragma once

#include <array>
#include <cstdint>

namespace data {

// 256 characters of 8 rows, top row first, bit 7 the leftmost pixel.
extern const std::array<std::uint8_t, 2048> pc_rom_font_8x8;
// 256 entries of 6-bit red, green, blue.
extern const std::array<std::uint8_t, 768> vga_mode13h_palette;

}  // namespace data
