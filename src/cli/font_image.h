// Fonts between char.chr (the 2,048 bytes of the font table) and a PNG of 16 x 16
// glyphs of 8 x 8 pixels, character c at column c mod 16, row c / 16.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "cli/tool_files.h"

namespace cli {

using FontTable = std::array<std::uint8_t, 2048>;
constexpr int font_image_side = 128;

// The first 2,048 bytes (a char.chr that the font editor saved over a longer file keeps
// the rest); a Failure for a shorter file.
FontTable read_font_file(const Bytes& bytes, const std::filesystem::path& name);
// Set bits white on black, as a two-colour indexed PNG.
Bytes font_png(const FontTable& font);
// A pixel counts as set when it is light (and not transparent).
FontTable font_from_png(const Bytes& bytes, const std::filesystem::path& name);

}  // namespace cli
