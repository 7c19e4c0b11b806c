// Our exit picture: rings of colour that the exit screen turns into a tunnel, inside a
// frame, with the program's name in a box in the middle.
//
// The exit screen rotates palette entries 1..239, so the rings use only those, and the
// frame, the box and the text use entries 0 and 240..255, which stay as they are.
#include "artwork/exit_artwork.h"

#include <algorithm>
#include <string_view>

#include "data/pc_tables.h"
#include "pictures/pcp.h"

namespace artwork {

namespace {

constexpr int width = 320;
constexpr int height = 200;
constexpr int frame_width = 3;
constexpr int ring_colours = 239;  // entries 1..239
constexpr std::uint8_t box_colour = 0;
constexpr std::uint8_t box_border_colour = 248;
constexpr std::uint8_t frame_colour = 255;
constexpr std::uint8_t text_colour = 255;
constexpr std::uint8_t small_text_colour = 250;

struct Box {
  int left, top, right, bottom;  // inclusive
};
constexpr Box name_box{36, 74, 283, 125};

class Picture {
 public:
  explicit Picture(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void set(int x, int y, std::uint8_t colour) { bytes_[y * width + x] = colour; }
  void fill(const Box& box, std::uint8_t colour) {
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) set(x, y, colour);
    }
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

// Ring r lies r pixels inside the frame; neighbouring rings are two hues apart.
void draw_rings(Picture& picture) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
      if (edge < frame_width) {
        picture.set(x, y, frame_colour);
        continue;
      }
      const int ring = edge - frame_width;
      picture.set(x, y, static_cast<std::uint8_t>(1 + (ring * 2) % ring_colours));
    }
  }
}

void draw_name_box(Picture& picture) {
  picture.fill(name_box, box_border_colour);
  picture.fill({name_box.left + 2, name_box.top + 2, name_box.right - 2, name_box.bottom - 2},
               box_colour);
}

// Text in the standard PC character set, each font pixel a square of scale pixels.
void draw_text(Picture& picture, std::string_view text, int top, int scale, std::uint8_t colour) {
  const int left = (width - static_cast<int>(text.size()) * 8 * scale) / 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = data::pc_rom_font_8x8[code * 8 + row];
      for (int column = 0; column < 8; ++column) {
        if (!(bits & (0x80 >> column))) continue;
        const int x = left + (static_cast<int>(i) * 8 + column) * scale;
        const int y = top + row * scale;
        picture.fill({x, y, x + scale - 1, y + scale - 1}, colour);
      }
    }
  }
}

// 6-bit DAC values in the 8-bit form of the file.
std::uint8_t eight_bit(int value) {
  return static_cast<std::uint8_t>((value << 2) | (value >> 4));
}

void set_entry(std::uint8_t* palette, int index, int red, int green, int blue) {
  palette[index * 3 + 0] = eight_bit(red);
  palette[index * 3 + 1] = eight_bit(green);
  palette[index * 3 + 2] = eight_bit(blue);
}

// Entries 1..239 go once round the colour wheel, red, yellow, green, cyan, blue,
// magenta; 240..255 rise from black to white; 0 is black.
void make_palette(std::uint8_t* palette) {
  set_entry(palette, 0, 0, 0, 0);
  for (int i = 0; i < ring_colours; ++i) {
    const int position = i * 6 * 64 / ring_colours;
    const int up = position % 64;
    const int down = 63 - up;
    switch (position / 64) {
      case 0:
        set_entry(palette, 1 + i, 63, up, 0);
        break;
      case 1:
        set_entry(palette, 1 + i, down, 63, 0);
        break;
      case 2:
        set_entry(palette, 1 + i, 0, 63, up);
        break;
      case 3:
        set_entry(palette, 1 + i, 0, down, 63);
        break;
      case 4:
        set_entry(palette, 1 + i, up, 0, 63);
        break;
      default:
        set_entry(palette, 1 + i, 63, 0, down);
        break;
    }
  }
  for (int i = 0; i < 16; ++i) {
    const int grey = i * 63 / 15;
    set_entry(palette, 240 + i, grey, grey, grey);
  }
}

}  // namespace

std::vector<std::uint8_t> exit_picture_artwork() {
  std::vector<std::uint8_t> bytes(pictures::pcp_unpacked_bytes, 0);
  Picture picture(bytes);
  draw_rings(picture);
  draw_name_box(picture);
  draw_text(picture, "VGASPRITE", name_box.top + 9, 3, text_colour);
  draw_text(picture, "SPRITES FOR VGA 320x200", name_box.top + 38, 1, small_text_colour);
  make_palette(bytes.data() + pictures::pcp_pixel_bytes);
  return bytes;
}

}  // namespace artwork
