// Palettes in the formats of other programs, each known by its content: JASC-PAL text,
// GIMP .gpl, .hex (one RRGGBB or RRGGBBAA a line), the Microsoft RIFF palette, a swatch
// PNG of 16 x 16 cells, and the raw 768 bytes of R, G, B (the program's pal.pal, 6 bits
// a value, or 8 bits a value as other programs write them).
//
// A palette is read as colours of 8 bits, so that conversions between the 8-bit formats
// are exact; only the raw 6-bit form rounds, to the nearest 6-bit value and back.
#pragma once

#include <filesystem>
#include <string>

#include "cli/colours.h"
#include "cli/tool_files.h"

namespace cli {

enum class PaletteFormat { raw6, raw8, jasc, gimp, hex, riff, swatch };

// How raw bytes are taken: 6-bit when every byte is at most 63, else 8-bit, unless
// --raw6 or --raw8 says which.
enum class RawDepth { by_content, six, eight };

// The colours of a palette file and how many the file gives (the raw form and the
// swatch always give 256; a text or RIFF palette may give fewer, the rest black).
struct PaletteColours {
  Palette colours{};
  std::size_t count = 256;
};

struct PaletteReading {
  PaletteFormat format = PaletteFormat::raw6;
  PaletteColours palette;
};

// The format by the content: the PNG signature, "RIFF" with "PAL ", the JASC-PAL and
// GIMP headers, lines of hex colours; failing those the extension (.gpl and .hex name
// their reader, which says what is wrong), then the raw form for a .pal or a file of
// 768 bytes. A Failure naming the file when it is none of them or is damaged.
PaletteReading read_palette(const Bytes& bytes, const std::filesystem::path& name,
                            RawDepth depth = RawDepth::by_content);
PaletteReading read_palette_colours(const std::filesystem::path& path,
                                    RawDepth depth = RawDepth::by_content);
// Any palette file as the DAC takes it, 6 bits a value.
DacPalette read_palette_file(const std::filesystem::path& path,
                             RawDepth depth = RawDepth::by_content);

// True when the bytes begin as one of the formats that say what they are.
bool has_palette_signature(const Bytes& bytes);

// The extensions that name a palette file alone (a .png may be a swatch or a picture):
// "pal", "gpl" and "hex", as extension_of gives them.
bool is_palette_extension(const std::string& extension);

// The output format by the extension (.pal raw 6-bit, .gpl, .hex, .png); false for
// another extension.
bool palette_output_format(const std::filesystem::path& path, PaletteFormat& format);

Bytes write_palette(const PaletteColours& palette, PaletteFormat format, const std::string& name);

// The format's name as `info` prints it.
std::string palette_format_name(PaletteFormat format);

constexpr int swatch_cell = 8;

}  // namespace cli
