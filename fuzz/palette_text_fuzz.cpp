// Feeds arbitrary bytes to the command line's palette readers: JASC-PAL, GIMP .gpl,
// .hex and the raw pal.pal.
//
// Each reader either refuses the bytes with a Failure or gives 768 values of 6 bits.
// What it gives, written in the same format and read again, comes back unchanged.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cli/palette_formats.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::check;

const std::filesystem::path name = "fuzz.pal";

void check_format(const cli::Bytes& bytes, cli::PaletteFormat format) {
  cli::DacPalette palette;
  try {
    palette = cli::read_palette(bytes, format, name);
  } catch (const cli::Failure&) {
    return;
  }
  check(std::all_of(palette.begin(), palette.end(), [](std::uint8_t v) { return v < 64; }),
        "6-bit values");
  const cli::Bytes written = cli::write_palette(palette, format, "fuzz");
  cli::DacPalette again{};
  try {
    again = cli::read_palette(written, format, name);
  } catch (const cli::Failure&) {
    check(false, "a written palette is read again");
  }
  check(again == palette, "written and read again, the palette is the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cli::Bytes bytes(data, data + size);
  for (const cli::PaletteFormat format : {cli::PaletteFormat::jasc, cli::PaletteFormat::gimp,
                                          cli::PaletteFormat::hex, cli::PaletteFormat::raw}) {
    check_format(bytes, format);
  }
  return 0;
}
