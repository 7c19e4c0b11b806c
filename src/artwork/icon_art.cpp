/*
 * Turns one 16 x 16 character drawing into the icon's PNG and SVG forms. Both look up each
 * character's position in the ink table; the PNG stores it as a palette index, the SVG uses it to
 * fetch the colour. Position 0 means transparent in both.
 */
#include "artwork/icon_art.h"

#include <array>
#include <cstdio>

#include "cli/png_file.h"

namespace artwork {

namespace {

// clang-format off
// ' ' transparent, '.' the dark screen, the rest the sprite's colours.
constexpr std::array<const char*, icon_pixels> art = {
    "  ............  ",
    " .............. ",
    "................",
    "...yy......yy...",
    "....y......y....",
    "...gggggggggg...",
    "..ggwkggggwkgg..",
    "..ggkkggggkkgg..",
    ".gggggggggggggg.",
    ".g.gggggggggg.g.",
    ".g.ggrrrrrrgg.g.",
    "...gg......gg...",
    "..gg........gg..",
    "................",
    " .............. ",
    "  ............  ",
};
// clang-format on

struct Ink {
  char key;
  cli::Rgb colour;
};

// The blank must stay first, since position 0 is treated as see-through. 'k' is also black but has
// its own entry, so the pupils stay opaque.
constexpr std::array<Ink, 7> inks = {{{' ', {0, 0, 0}},
                                      {'.', {16, 16, 72}},
                                      {'g', {85, 255, 85}},
                                      {'y', {255, 255, 85}},
                                      {'w', {255, 255, 255}},
                                      {'k', {0, 0, 0}},
                                      {'r', {255, 85, 85}}}};

std::uint8_t ink_of(char key) {
  for (std::size_t k = 0; k < inks.size(); ++k) {
    if (inks[k].key == key) return static_cast<std::uint8_t>(k);
  }
  // A character without an ink becomes transparent.
  return 0;
}

}  // namespace

cli::Bytes icon_png(int side) {
  // Side 48 gives scale 3, so x 45..47 all read column 15; a side that is no multiple of 16 would
  // run past the drawing.
  const int scale = side / icon_pixels;
  cli::IndexedImage image;
  image.width = side;
  image.height = side;
  // Keeps table order, so ink positions serve as palette indices.
  for (const Ink& ink : inks) image.palette.push_back(ink.colour);
  image.transparent = 0;
  image.pixels.resize(static_cast<std::size_t>(side * side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      image.pixels[static_cast<std::size_t>(y * side + x)] = ink_of(art[y / scale][x / scale]);
    }
  }
  return cli::encode_png(image);
}

std::string icon_svg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 16 16\" shape-rendering=\"crispEdges\">\n"
      "  <title>vgasprite</title>\n";
  char rect[160];
  for (int y = 0; y < icon_pixels; ++y) {
    for (int x = 0; x < icon_pixels; ++x) {
      const std::uint8_t ink = ink_of(art[y][x]);
      if (ink == 0) continue;
      const cli::Rgb& c = inks[ink].colour;
      // The longest line is about 60 characters, well within the buffer; '.' gives #101048.
      std::snprintf(rect, sizeof rect,
                    "  <rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"#%02x%02x%02x\"/>\n",
                    x, y, c.red, c.green, c.blue);
      svg += rect;
    }
  }
  return svg + "</svg>\n";
}

}  // namespace artwork
