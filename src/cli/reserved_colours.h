// Keeping the reserved colours 170 and 171 out of pixels that become objects, as the
// take screen does with the picture: each is replaced by a nearby register.
#pragma once

#include <cstdint>
#include <span>

#include "cli/colours.h"

namespace cli {

// The register that replaces c (170 or 171): among the registers 0..254 other than 170
// and 171, the one with the smallest sum of signed differences to c's colour, taken
// modulo 256, below 255; the lowest among equals; 0 when none is below 255. Leaving both
// reserved registers out means neither can come back through the other.
std::uint8_t reserved_colour_replacement(const DacPalette& palette, std::uint8_t c);

void remove_reserved_colours(std::span<std::uint8_t> pixels, const DacPalette& palette);

}  // namespace cli
