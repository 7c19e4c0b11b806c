// Feeds arbitrary bytes to the command line's PNG readers: the sprite sheet import, the
// font picture, the 320 x 200 picture that becomes PCX or PCP, and the palette swatch.
//
// A reader either refuses the bytes with a Failure or gives a picture whose parts agree:
// as many pixels as width x height, indices inside the palette. A sheet cut into
// objects of any size holds no reserved value and makes a Z4 file that LOAD takes; a
// picture makes a PCX file that F8 takes and a PCP stream that the exit screen shows.
//
// libpng refuses a chunk whose CRC is wrong before it looks inside, and a mutation
// rarely keeps a CRC right; so every chunk's CRC is made right first, and the readers
// see what the mutation did to the chunks themselves.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli/font_image.h"
#include "cli/palette_formats.h"
#include "cli/picture_files.h"
#include "cli/png_file.h"
#include "cli/sheet_import.h"
#include "files/pcx_reader.h"
#include "fuzz_support.h"
#include "import_support.h"

namespace {

using fuzz_support::check;

const std::filesystem::path name = "fuzz.png";

// A palette of its own for the RGB pictures, unlike any file's.
cli::DacPalette some_palette() {
  cli::DacPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<std::uint8_t>(i * 7 % 64);
  return palette;
}

// Walks the chunks after the signature and writes each one's CRC anew, as far as the
// lengths hold together.
void fix_crcs(cli::Bytes& bytes) {
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) |
                                 (std::uint32_t{bytes[at + 1]} << 16) |
                                 (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    if (length > bytes.size() - at - 12) return;
    const std::size_t end = at + 8 + length;
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, bytes.data() + at + 4, static_cast<uInt>(length + 4)));
    for (int k = 0; k < 4; ++k)
      bytes[end + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    at = end + 4;
  }
}

void check_image(const cli::PngImage& image) {
  check(image.width > 0 && image.height > 0, "a picture has pixels");
  const auto count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (image.indexed) {
    check(image.indices.size() == count, "one index a pixel");
    check(!image.palette.empty() && image.palette.size() <= 256, "a palette of 1..256");
    check(std::all_of(image.indices.begin(), image.indices.end(),
                      [&](std::uint8_t k) { return k < image.palette.size(); }),
          "every index inside the palette");
  } else {
    check(image.rgba.size() == count, "one colour a pixel");
  }
}

void check_sheet(const cli::PngImage& image, const std::optional<cli::DacPalette>& palette,
                 int size_index) {
  cli::IndexedSheet sheet;
  try {
    sheet = cli::index_sheet(image, palette, name);
  } catch (const cli::Failure&) {
    check(!image.indexed && !palette, "only a picture of too many colours of its own fails");
    return;
  }
  check(sheet.pixels.size() ==
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height),
        "the sheet keeps every pixel");
  check(std::none_of(sheet.pixels.begin(), sheet.pixels.end(),
                     [](std::uint8_t v) { return v == 170 || v == 171; }),
        "no reserved value in the sheet");
  check(std::all_of(sheet.palette.begin(), sheet.palette.end(),
                    [](std::uint8_t v) { return v < 64; }),
        "6-bit palette");
  fuzz_support::check_import_loads(
      [&] { return cli::cut_sheet(sheet, fuzz_support::import_options(size_index), name); });
}

void check_pictures(const cli::Bytes& bytes) {
  try {
    const cli::Bytes pcx = cli::pcx_of_png(bytes, name);
    check(files::check_pcx_file(pcx) == files::PcxProblem::none, "F8 takes what convert writes");
  } catch (const cli::Failure&) {
  }
  try {
    const cli::Bytes pcp = cli::pcp_of_png(bytes, name);
    check(cli::check_pcp(pcp).in_place == pictures::Unpacked::complete,
          "the exit screen shows what convert packs");
  } catch (const cli::Failure&) {
  }
  try {
    cli::font_from_png(bytes, name);
  } catch (const cli::Failure&) {
  }
  try {
    const cli::PaletteReading reading = cli::read_palette(bytes, name);
    check(reading.format == cli::PaletteFormat::swatch, "a PNG palette is a swatch");
    check(reading.palette.count == 256, "a swatch of 256 colours");
  } catch (const cli::Failure&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cli::Bytes bytes(data, data + size);
  fix_crcs(bytes);
  cli::PngImage image;
  try {
    image = cli::decode_png(bytes, name);
  } catch (const cli::Failure&) {
    return 0;
  }
  check_image(image);
  // One size a run, told by the input, keeps a run short.
  const int size_index = 1 + static_cast<int>(size % 9);
  check_sheet(image, std::nullopt, size_index);
  check_sheet(image, some_palette(), size_index);
  check_pictures(bytes);
  return 0;
}
