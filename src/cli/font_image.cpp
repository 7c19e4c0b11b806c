/*
 * Converts the font table to and from a square picture and reads it from a raw file. Both
 * directions rest on the same mapping: eight bytes a character, one byte a row, with the highest
 * bit as the leftmost pixel. A change to the mapping in font_png must be matched in font_from_png,
 * or fonts no longer survive the round trip.
 */
#include "cli/font_image.h"

#include <algorithm>

#include "cli/png_file.h"

namespace cli {

namespace {

bool light(const Rgb& colour) {
  // The weights add up to 1000, so the threshold of 128 is scaled by 1000 and whole numbers
  // suffice. Grey 128 is light and grey 127 is not; pure green (149685) is light, pure red (76245)
  // is not.
  return colour.red * 299 + colour.green * 587 + colour.blue * 114 >= 128 * 1000;
}

}  // namespace

FontTable read_font_file(const Bytes& bytes, const std::filesystem::path& name) {
  FontTable font;
  if (bytes.size() < font.size()) {
    throw Failure(
        name, "too short for a font (" + std::to_string(bytes.size()) + " bytes; a font has 2048)");
  }
  std::copy_n(bytes.begin(), font.size(), font.begin());
  return font;
}

Bytes font_png(const FontTable& font) {
  IndexedImage image;
  image.width = font_image_side;
  image.height = font_image_side;
  image.palette = {{0, 0, 0}, {255, 255, 255}};
  image.pixels.resize(font_image_side * font_image_side);
  for (int c = 0; c < 256; ++c) {
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = font[static_cast<std::size_t>(c * 8 + row)];
      for (int column = 0; column < 8; ++column) {
        // Character 65 has its top left corner at x = 8, y = 32. Shifting by 7 - column brings bit
        // 7 out first, so a row of 0x18 sets columns 3 and 4.
        const int x = (c % 16) * 8 + column;
        const int y = (c / 16) * 8 + row;
        image.pixels[static_cast<std::size_t>(y * font_image_side + x)] =
            (bits >> (7 - column)) & 1;
      }
    }
  }
  return encode_png(image);
}

FontTable font_from_png(const Bytes& bytes, const std::filesystem::path& name) {
  const PngImage image = decode_png(bytes, name);
  if (image.width != font_image_side || image.height != font_image_side) {
    throw Failure(name, "a font picture is 128 x 128 pixels, not " + std::to_string(image.width) +
                            " x " + std::to_string(image.height));
  }
  // The table must start as zeros, because the loop only ever ORs bits in.
  FontTable font{};
  for (int y = 0; y < font_image_side; ++y) {
    for (int x = 0; x < font_image_side; ++x) {
      const auto at = static_cast<std::size_t>(y * font_image_side + x);
      bool set = false;
      if (image.indexed) {
        set = light(image.palette[image.indices[at]]);
      } else {
        const PngImage::Rgba& pixel = image.rgba[at];
        set = pixel.alpha >= 128 && light({pixel.red, pixel.green, pixel.blue});
      }
      if (set) {
        // The reverse of font_png: the pixel at x = 9, y = 33 belongs to character 65, row 1, so
        // byte 521 gets the bit 0x40.
        const int c = (y / 8) * 16 + x / 8;
        font[static_cast<std::size_t>(c * 8 + y % 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return font;
}

}  // namespace cli
