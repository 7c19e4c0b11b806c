// PNG through libpng: indexed pictures out, any PNG in (16-bit samples by their high byte).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/colours.h"
#include "cli/tool_files.h"

namespace cli {

// An indexed picture: one palette index a pixel, row by row.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb> palette;                 // 1..256 entries
  std::optional<std::uint8_t> transparent;  // the one index that tRNS marks transparent
};

// An 8-bit indexed PNG with the palette and, when given, a tRNS chunk.
Bytes encode_png(const IndexedImage& image);

// A PNG as it was read: an indexed one keeps its indices and palette; any other (grey,
// RGB, with or without alpha) comes as RGBA.
struct PngImage {
  int width = 0;
  int height = 0;
  bool indexed = false;
  std::vector<std::uint8_t> indices;  // indexed only
  std::vector<Rgb> palette;           // indexed only, as many entries as PLTE holds
  struct Rgba {
    std::uint8_t red, green, blue, alpha;
  };
  std::vector<Rgba> rgba;  // all others
};

bool is_png(const Bytes& bytes);
// A Failure naming the file when the bytes are not a PNG that we read: not a PNG at all,
// damaged, or too large.
PngImage decode_png(const Bytes& bytes, const std::filesystem::path& name);

}  // namespace cli
