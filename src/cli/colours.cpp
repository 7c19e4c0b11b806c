/*
 * Converts whole palettes between 256 Rgb entries and the DAC's flat bytes, colour k at 3k, 3k+1
 * and 3k+2, so that colour 255 ends at byte 767; going to 6 bits merges neighbouring 8-bit values,
 * which cannot be undone.
 */
#include "cli/colours.h"

namespace cli {

Palette palette_from_dac(const DacPalette& dac) {
  Palette palette;
  for (std::size_t k = 0; k < palette.size(); ++k) {
    palette[k] = {to_8_bits(dac[3 * k]), to_8_bits(dac[3 * k + 1]), to_8_bits(dac[3 * k + 2])};
  }
  return palette;
}

DacPalette dac_from_palette(const Palette& palette) {
  DacPalette dac;
  for (std::size_t k = 0; k < palette.size(); ++k) {
    dac[3 * k] = to_6_bits(palette[k].red);
    dac[3 * k + 1] = to_6_bits(palette[k].green);
    dac[3 * k + 2] = to_6_bits(palette[k].blue);
  }
  return dac;
}

std::vector<Rgb> palette_vector(const DacPalette& dac) {
  const Palette palette = palette_from_dac(dac);
  return {palette.begin(), palette.end()};
}

}  // namespace cli
