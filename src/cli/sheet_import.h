// A PNG sprite sheet into the objects of a Z4 file.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "cli/aseprite_file.h"
#include "cli/object_sheet.h"
#include "cli/png_file.h"

namespace cli {

struct ImportOptions {
  int size_index = 0;                 // the cells' size; 0 when none was given
  std::optional<DacPalette> palette;  // map RGB pictures to it (and give it to the file)
  bool keep_empty = false;
};

// The pixels as palette indices and the palette the file gets. An indexed PNG keeps
// its indices; an RGB or RGBA one is mapped to the given palette (nearest colour) or,
// with none given, to a palette of its own colours (at most 254, around 170 and 171).
// The entries past a sheet's own colours are filled by fill_past_colours.
// Transparent pixels (alpha below 128) become colour 0. The reserved colours 170 and
// 171 are then replaced as the take screen replaces them.
struct IndexedSheet {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  DacPalette palette{};
};
IndexedSheet index_sheet(const PngImage& image, const std::optional<DacPalette>& palette,
                         const std::filesystem::path& name);

// The entries from `colours` on, which the colours of a sheet left over, from the
// standard VGA palette of mode 13h, so that the menu, the messages and the pointer,
// drawn in colours of that palette, stay visible when the file is loaded.
void fill_past_colours(DacPalette& palette, std::size_t colours);

// The cells in reading order, those all of colour 0 left out unless kept; a Failure
// when the sheet does not divide into cells of the size or holds more than fit.
ObjectFile cut_sheet(const IndexedSheet& sheet, const ImportOptions& options,
                     const std::filesystem::path& name);

// The frames of an Aseprite file, top to bottom, as a sheet is indexed: an indexed file
// keeps its indices, its transparent index becoming colour 0; an RGBA or grayscale one is
// mapped as an RGB sheet is.
IndexedSheet index_frames(const AsepriteSprite& sprite, const std::optional<DacPalette>& palette,
                          const std::filesystem::path& name);

// Each frame one object when the canvas is one of the nine sizes and no size is given;
// with a size, each frame cut into cells of it as a sheet is; a Failure naming the
// canvas's size otherwise.
ObjectFile objects_of_frames(const AsepriteSprite& sprite, const ImportOptions& options,
                             const std::filesystem::path& name);

}  // namespace cli
