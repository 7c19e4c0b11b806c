// The ROM font: the standard PC 8 x 8 set as the font editor restores it.
#include "font/font_table.h"

#include <algorithm>
#include <cstddef>

#include "core/storage.h"
#include "data/pc_tables.h"

namespace font {

namespace {

constexpr std::size_t rows_per_character = 8;
constexpr std::size_t rom_font_characters = 255;

}  // namespace

std::span<const std::uint8_t, 2040> rom_font() {
  return std::span<const std::uint8_t, 2040>(data::pc_rom_font_8x8.data(),
                                             rom_font_characters * rows_per_character);
}

void load_rom_font() {
  std::array<std::uint8_t, 2048>& table = core::storage().font_table;
  const std::span<const std::uint8_t, 2040> rom = rom_font();
  std::copy(rom.begin(), rom.end(), table.begin());
  std::fill(table.begin() + rom.size(), table.end(), 0);
}

}  // namespace font
