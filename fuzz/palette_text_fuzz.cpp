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

#include "fuzz_support.h"
#include "tools/palette_formats.h"

namespace {

using fuzz_support::check;

const std::filesystem::path name = "fuzz.pal";

void check_format(const tools::Bytes& bytes, tools::PaletteFormat format) {
  tools::DacPalette palette;
  try {
    palette = tools::read_palette(bytes, format, name);
  } catch (const tools::Failure&) {
    return;
  }
  check(std::all_of(palette.begin(), palette.end(), [](std::uint8_t v) { return v < 64; }),
        "6-bit values");
  const tools::Bytes written = tools::write_palette(palette, format, "fuzz");
  tools::DacPalette again{};
  try {
    again = tools::read_palette(written, format, name);
  } catch (const tools::Failure&) {
    check(false, "a written palette is read again");
  }
  check(again == palette, "written and read again, the palette is the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tools::Bytes bytes(data, data + size);
  for (const tools::PaletteFormat format : {tools::PaletteFormat::jasc, tools::PaletteFormat::gimp,
                                            tools::PaletteFormat::hex, tools::PaletteFormat::raw}) {
    check_format(bytes, format);
  }
  return 0;
}
