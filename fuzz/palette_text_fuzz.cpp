// Feeds arbitrary bytes to the command line's palette reader, which knows a palette by
// its content: JASC-PAL, GIMP .gpl, .hex, RIFF, a swatch PNG and raw bytes.
//
// The reader either refuses the bytes with a Failure or gives colours of 8 bits. What it
// gives, written in the format it found and read again, comes back unchanged.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cli/palette_formats.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::check;

void check_name(const cli::Bytes& bytes, const std::filesystem::path& name) {
  cli::PaletteReading reading;
  try {
    reading = cli::read_palette(bytes, name);
  } catch (const cli::Failure&) {
    return;
  }
  check(reading.palette.count >= 1 && reading.palette.count <= 256, "1..256 colours");
  // Raw bytes past the first 768 are not read, and the 768 alone may read otherwise.
  const bool raw =
      reading.format == cli::PaletteFormat::raw6 || reading.format == cli::PaletteFormat::raw8;
  if (raw && bytes.size() > 768) return;
  const cli::Bytes written = cli::write_palette(reading.palette, reading.format, "fuzz");
  // Raw 8-bit bytes that are all below 64 would be taken as 6-bit again.
  const cli::RawDepth depth =
      reading.format == cli::PaletteFormat::raw8 ? cli::RawDepth::eight : cli::RawDepth::by_content;
  cli::PaletteReading again;
  try {
    again = cli::read_palette(written, name, depth);
  } catch (const cli::Failure&) {
    check(false, "a written palette is read again");
  }
  check(again.format == reading.format, "read again, the format is the same");
  check(again.palette.count == reading.palette.count, "read again, as many colours");
  check(again.palette.colours == reading.palette.colours, "read again, the same colours");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cli::Bytes bytes(data, data + size);
  for (const char* name : {"fuzz.pal", "fuzz.gpl", "fuzz.hex", "fuzz.txt"}) {
    check_name(bytes, name);
  }
  return 0;
}
