// Colours as the files of other programs hold them (8 bits a component) and as the VGA
// DAC holds them (6 bits).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace cli {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// 256 colours of 8 bits a component.
using Palette = std::array<Rgb, 256>;
// 768 bytes of 6-bit red, green, blue, in register order, as Z4 files and pal.pal hold it.
using DacPalette = std::array<std::uint8_t, 768>;

// 0 stays 0 and 63 becomes 255, to the nearest; the way back rounds to the nearest too,
// so a 6-bit value goes there and back unchanged.
constexpr std::uint8_t to_8_bits(std::uint8_t six) {
  return static_cast<std::uint8_t>(((six & 63) * 255 + 31) / 63);
}
constexpr std::uint8_t to_6_bits(std::uint8_t eight) {
  return static_cast<std::uint8_t>((eight * 63 + 127) / 255);
}

Palette palette_from_dac(const DacPalette& dac);
DacPalette dac_from_palette(const Palette& palette);
// The 256 colours of a DAC palette in 8 bits, as a PNG or GIF palette takes them.
std::vector<Rgb> palette_vector(const DacPalette& dac);

}  // namespace cli
