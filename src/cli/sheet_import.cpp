/*
 * Turns a picture into objects in two steps: index_sheet makes every pixel a palette index and
 * settles the palette, then cut_sheet divides the result into cells. The frames of an Aseprite
 * sprite take the same road, stacked by index_frames into one tall picture. Input that doesn't
 * fit, by its colours, its size or its number of objects, ends in a Failure that names the file.
 */
#include "cli/sheet_import.h"

#include <algorithm>
#include <map>

#include "core/sizes.h"
#include "core/state.h"
#include "data/pc_tables.h"
#include "files/take_screen.h"

namespace cli {

namespace {

// The 256 registers less 170 and 171. Index 0 counts as one of them when it is set aside for
// transparent pixels.
constexpr int most_own_colours = 254;

bool transparent(const PngImage::Rgba& pixel) {
  return pixel.alpha < 128;
}

// The square of the distance is enough, since only the order matters.
int distance(const Rgb& a, const Rgb& b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The lowest index wins among equals, and an exact match ends the search. The result may be 170 or
// 171; index_sheet takes those out at its end.
std::uint8_t nearest(const Rgb& colour, const Palette& palette) {
  int best = 0;
  int best_distance = distance(colour, palette[0]);
  for (int k = 1; k < 256 && best_distance > 0; ++k) {
    const int d = distance(colour, palette[static_cast<std::size_t>(k)]);
    if (d < best_distance) {
      best = k;
      best_distance = d;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// Colours in the order they first appear, from index 0 on, skipping 170 and 171;
// transparent pixels take index 0 when there are any.
void index_by_own_colours(const PngImage& image, IndexedSheet& sheet,
                          const std::filesystem::path& name) {
  const bool any_transparent = std::any_of(image.rgba.begin(), image.rgba.end(), transparent);
  std::map<std::uint32_t, std::uint8_t> indices;
  int next = any_transparent ? 1 : 0;
  int colours = any_transparent ? 1 : 0;
  for (std::size_t i = 0; i < image.rgba.size(); ++i) {
    const PngImage::Rgba& pixel = image.rgba[i];
    if (transparent(pixel)) {
      sheet.pixels[i] = 0;
      continue;
    }
    const std::uint8_t red = to_6_bits(pixel.red);
    const std::uint8_t green = to_6_bits(pixel.green);
    const std::uint8_t blue = to_6_bits(pixel.blue);
    // The key is made after the reduction to 6 bits, so colours that differ only in the bits lost
    // share one index and count once towards the limit.
    const std::uint32_t key = (red << 16) | (green << 8) | blue;
    auto found = indices.find(key);
    if (found == indices.end()) {
      // The count is kept apart from next, which also moves past the reserved registers: the 254th
      // colour gets index 255.
      if (++colours > most_own_colours) {
        throw Failure(name, "more than 254 colours; give --palette FILE to map them to");
      }
      while (next == core::highlight_color || next == core::frame_color) ++next;
      found = indices.emplace(key, static_cast<std::uint8_t>(next)).first;
      const auto entry = static_cast<std::size_t>(next) * 3;
      sheet.palette[entry] = red;
      sheet.palette[entry + 1] = green;
      sheet.palette[entry + 2] = blue;
      ++next;
    }
    sheet.pixels[i] = found->second;
  }
  fill_past_colours(sheet.palette, static_cast<std::size_t>(next));
}

bool all_zero(const IndexedSheet& sheet, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y) {
    const auto row = sheet.pixels.begin() + static_cast<std::ptrdiff_t>(y * sheet.width + left);
    if (std::any_of(row, row + width, [](std::uint8_t pixel) { return pixel != 0; })) return false;
  }
  return true;
}

}  // namespace

void fill_past_colours(DacPalette& palette, std::size_t colours) {
  // A register takes three bytes, so with 16 colours the copy starts at byte 48 and each later
  // register gets the standard colour of the same number. With 256 colours or more, nothing is
  // copied.
  const std::size_t first = std::min<std::size_t>(colours, 256) * 3;
  std::copy(data::vga_mode13h_palette.begin() + static_cast<std::ptrdiff_t>(first),
            data::vga_mode13h_palette.end(), palette.begin() + static_cast<std::ptrdiff_t>(first));
}

IndexedSheet index_sheet(const PngImage& image, const std::optional<DacPalette>& palette,
                         const std::filesystem::path& name) {
  IndexedSheet sheet;
  sheet.width = image.width;
  sheet.height = image.height;
  sheet.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
  if (image.indexed) {
    // The indices are kept as they are. A palette given by the caller only changes the colours
    // they stand for; nothing is matched.
    sheet.pixels = image.indices;
    if (palette) {
      sheet.palette = *palette;
    } else {
      for (std::size_t k = 0; k < image.palette.size() && k < 256; ++k) {
        sheet.palette[3 * k] = to_6_bits(image.palette[k].red);
        sheet.palette[3 * k + 1] = to_6_bits(image.palette[k].green);
        sheet.palette[3 * k + 2] = to_6_bits(image.palette[k].blue);
      }
      fill_past_colours(sheet.palette, image.palette.size());
    }
  } else if (palette) {
    sheet.palette = *palette;
    const Palette colours = palette_from_dac(*palette);
    // Remembers the answer for each distinct colour, so that the search through 256 entries runs
    // once a colour and not once a pixel.
    std::map<std::uint32_t, std::uint8_t> known;
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
      const PngImage::Rgba& pixel = image.rgba[i];
      if (transparent(pixel)) {
        sheet.pixels[i] = 0;
        continue;
      }
      const std::uint32_t key = (pixel.red << 16) | (pixel.green << 8) | pixel.blue;
      auto found = known.find(key);
      if (found == known.end()) {
        found = known.emplace(key, nearest({pixel.red, pixel.green, pixel.blue}, colours)).first;
      }
      sheet.pixels[i] = found->second;
    }
  } else {
    index_by_own_colours(image, sheet, name);
  }
  // Has to come last: the indices of an indexed picture and the matches from a given palette can
  // both hold 170 or 171, and the replacement is chosen with the finished palette.
  files::remove_reserved_colors(sheet.pixels, sheet.palette);
  return sheet;
}

ObjectFile cut_sheet(const IndexedSheet& sheet, const ImportOptions& options,
                     const std::filesystem::path& name) {
  const core::ObjectSize size = core::object_size(options.size_index);
  const std::string size_text = std::to_string(size.width) + "x" + std::to_string(size.height);
  if (sheet.width % size.width != 0 || sheet.height % size.height != 0) {
    throw Failure(name, "a sheet of " + std::to_string(sheet.width) + " x " +
                            std::to_string(sheet.height) + " does not divide into cells of " +
                            size_text);
  }
  ObjectFile file;
  file.palette = sheet.palette;
  // Cells are taken row by row from the top left, the order in which sheet_image lays them out.
  for (int top = 0; top < sheet.height; top += size.height) {
    for (int left = 0; left < sheet.width; left += size.width) {
      // A cell is empty when all its indices are 0, whether they came from transparent pixels or
      // from colour 0 itself. A skipped cell leaves no gap: the objects after it move up by one
      // number.
      if (!options.keep_empty && all_zero(sheet, left, top, size.width, size.height)) continue;
      SpriteObject object;
      object.size_index = options.size_index;
      object.width = size.width;
      object.height = size.height;
      for (int y = top; y < top + size.height; ++y) {
        const auto row = sheet.pixels.begin() + static_cast<std::ptrdiff_t>(y * sheet.width + left);
        object.pixels.insert(object.pixels.end(), row, row + size.width);
      }
      file.objects.push_back(std::move(object));
    }
  }
  // Checked after the cutting, so that skipped cells don't count against the limit.
  const int fit = objects_that_fit(options.size_index);
  if (static_cast<int>(file.objects.size()) > fit) {
    throw Failure(name, "holds " + std::to_string(file.objects.size()) + " objects of " +
                            size_text + "; a Z4 file holds at most " + std::to_string(fit));
  }
  return file;
}

namespace {

std::string size_text(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

// Puts the frames one below the other: three frames of 32 x 32 become a picture 32 wide and 96
// high, with one palette for all.
IndexedSheet index_frames(const AsepriteSprite& sprite, const std::optional<DacPalette>& palette,
                          const std::filesystem::path& name) {
  PngImage image;
  image.width = sprite.width;
  image.indexed = sprite.indexed;
  if (sprite.indexed) {
    image.palette = sprite.palette;
    for (const std::vector<std::uint8_t>& frame : sprite.indexed_frames) {
      for (const std::uint8_t index : frame) {
        // Transparent pixels become 0 here because index_sheet looks at transparency only in RGBA
        // pictures. RGBA frames are passed on with their alpha for that reason.
        image.indices.push_back(index == sprite.transparent ? 0 : index);
      }
    }
    image.height = sprite.height * static_cast<int>(sprite.indexed_frames.size());
  } else {
    for (const std::vector<PngImage::Rgba>& frame : sprite.rgba_frames) {
      image.rgba.insert(image.rgba.end(), frame.begin(), frame.end());
    }
    image.height = sprite.height * static_cast<int>(sprite.rgba_frames.size());
  }
  return index_sheet(image, palette, name);
}

ObjectFile objects_of_frames(const AsepriteSprite& sprite, const ImportOptions& options,
                             const std::filesystem::path& name) {
  ImportOptions cells = options;
  // Size index 0 means that no size was given, and the canvas itself must then be an object size.
  // With a size given, keep_empty stays as the caller set it.
  if (cells.size_index == 0) {
    cells.size_index = size_index_of(sprite.width, sprite.height);
    if (cells.size_index == 0) {
      throw Failure(name, "has a canvas of " + size_text(sprite.width, sprite.height) +
                              ", none of the nine object sizes; give --size WxH to cut its "
                              "frames into objects");
    }
    cells.keep_empty = true;  // a frame is an object, even an empty one
  }
  const core::ObjectSize size = core::object_size(cells.size_index);
  // cut_sheet sees only the height of the whole stack, so each canvas is checked here. Two frames
  // 24 high make a stack of 48, which divides by 16, yet the middle cells would mix rows of both
  // frames.
  if (sprite.width % size.width != 0 || sprite.height % size.height != 0) {
    throw Failure(name, "has a canvas of " + size_text(sprite.width, sprite.height) +
                            ", which does not divide into cells of " + std::to_string(size.width) +
                            "x" + std::to_string(size.height));
  }
  // Since the frames lie below one another, all the cells of one frame come before those of the
  // next.
  return cut_sheet(index_frames(sprite, options.palette, name), cells, name);
}

}  // namespace cli
