// Colours as the files of other programs hold them (8 bits a component) and as the VGA
// DAC holds them (6 bits).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "palette/colour_depth.h"

namespace cli {

using Rgb = palette::Rgb8;

// 256 colours of 8 bits a component.
using Palette = std::array<Rgb, 256>;
// 768 bytes of 6-bit red, green, blue, in register order, as Z4 files and pal.pal hold it.
using DacPalette = std::array<std::uint8_t, 768>;

// 6 bits to 8 and back, to the nearest, as the program's palette subsystem converts.
using palette::to_6_bits;
using palette::to_8_bits;

Palette palette_from_dac(const DacPalette& dac);
DacPalette dac_from_palette(const Palette& palette);
// The 256 colours of a DAC palette in 8 bits, as a PNG or GIF palette takes them.
std::vector<Rgb> palette_vector(const DacPalette& dac);

}  // namespace cli
