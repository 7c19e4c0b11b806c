// Aseprite's own file format (.aseprite, .ase): written as an indexed sprite of one layer,
// one frame an object; read back as the frames Aseprite shows, every visible layer
// flattened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "cli/object_sheet.h"
#include "cli/png_file.h"
#include "cli/sheet_data.h"

namespace cli {

struct AsepriteExport {
  int wait = 5;         // each frame's duration as the animation player shows it
  bool opaque = false;  // index 0 an ordinary colour (a background layer)
  std::vector<SheetTag> tags;
};

// An indexed sprite on a canvas of the largest object, each object at the top left of
// its frame over colour 0, the file's palette in 8 bits, index 0 transparent unless opaque.
Bytes aseprite_file(const ObjectFile& file, const AsepriteExport& options);

bool is_aseprite(const Bytes& bytes);

// The frames of a file, one canvas each.
struct AsepriteSprite {
  int width = 0;
  int height = 0;
  bool indexed = false;
  std::uint8_t transparent = 0;  // indexed: the index that is no colour
  std::vector<Rgb> palette;      // as many entries as the file has colours
  // Indexed: one index a pixel, frames one after another, uncovered pixels transparent.
  std::vector<std::vector<std::uint8_t>> indexed_frames;
  // RGBA and grayscale: the flattened colours.
  std::vector<std::vector<PngImage::Rgba>> rgba_frames;
};

// A Failure that names the file, with what is wrong, for bytes that are not a whole
// Aseprite file that we read.
AsepriteSprite read_aseprite(const Bytes& bytes, const std::filesystem::path& name);

}  // namespace cli
