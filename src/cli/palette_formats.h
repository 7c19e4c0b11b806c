// Palettes in the formats of other programs: the raw 768 bytes of the program (pal.pal,
// 6 bits a component), JASC-PAL text, GIMP .gpl, .hex (one RRGGBB a line) and a swatch
// PNG of 16 x 16 cells.
#pragma once

#include <filesystem>

#include "cli/colours.h"
#include "cli/tool_files.h"

namespace cli {

enum class PaletteFormat { raw, jasc, gimp, hex, swatch };

// By the extension: .pal (raw, or JASC when the bytes begin with its header), .gpl,
// .hex, .png. False for any other.
bool palette_format_of(const std::filesystem::path& path, PaletteFormat& format);
bool is_jasc(const Bytes& bytes);

// Entries a file leaves out are black. A Failure that names the file when the bytes are
// not a palette of the format.
DacPalette read_palette(const Bytes& bytes, PaletteFormat format,
                        const std::filesystem::path& name);
// Any palette file, its format found as above.
DacPalette read_palette_file(const std::filesystem::path& path);

Bytes write_palette(const DacPalette& palette, PaletteFormat format, const std::string& name);

constexpr int swatch_cell = 8;

}  // namespace cli
