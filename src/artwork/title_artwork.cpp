// Our title picture: a card with a sunset over a glowing grid, the program's name in
// chrome letters above it and "PRESS ANY KEY" pulsing at the bottom. Beside the card, in
// the picture's top row, the small hint that names the help key.
//
// The picture is drawn in flat rows and bands, because it is stored run-length coded in
// the program and the whole file must stay small. Entries that the card uses lie where
// the card covers the editor's palette set while the title stands; every other entry is
// a darkened copy of the standard palette, so the editor screen shows dimmed around the
// card. Entry 15 stays white, so the pointer shows as always.
#include "artwork/title_artwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "data/pc_tables.h"

namespace artwork {

namespace {

constexpr int width = 320;
constexpr int height = 200;

// The title region and the card on it, with a shadow two pixels down and to the right.
constexpr int region_width = 157;
constexpr int region_height = 113;
constexpr int card_right = region_width - 3;
constexpr int card_bottom = region_height - 3;
constexpr int shadow_offset = 2;
constexpr int corner_radius = 6;

// The scene inside the card's rim.
constexpr int inside_left = 2;
constexpr int inside_right = card_right - 2;
constexpr int inside_top = 2;
constexpr int inside_bottom = card_bottom - 2;
constexpr int horizon = 74;
constexpr int vanishing_x = card_right / 2;

// Palette entries.
constexpr std::uint8_t transparent = 255;
constexpr std::uint8_t hint_colour = 15;
constexpr std::uint8_t chrome_first = 20;  // 14 entries, one a pixel row of the letters
constexpr std::uint8_t logo_outline = 34;
constexpr std::uint8_t subtitle_colour = 35;
constexpr std::uint8_t card_outline = 36;
constexpr std::uint8_t rim_light = 37;
constexpr std::uint8_t rim_dark = 38;
constexpr std::uint8_t shadow = 39;
constexpr std::uint8_t ship_light = 40;
constexpr std::uint8_t ship_shade = 41;
constexpr std::uint8_t cockpit = 42;
constexpr std::uint8_t flame_hot = 43;
constexpr std::uint8_t flame_red = 44;
constexpr std::uint8_t saucer_dome = 45;
constexpr std::uint8_t saucer_body = 46;
constexpr std::uint8_t pulse = 47;
constexpr std::uint8_t saucer_lights = 48;
constexpr std::uint8_t sky_first = 100;  // 16 entries from the top down
constexpr int sky_colours = 16;
constexpr std::uint8_t sun_first = 116;  // 12 entries from the top down
constexpr int sun_colours = 12;
constexpr std::uint8_t star_bright = 128;
constexpr std::uint8_t star_dim = 129;
constexpr std::uint8_t mountain = 130;
constexpr std::uint8_t ridge = 131;
constexpr std::uint8_t far_mountain = 132;
constexpr std::uint8_t far_ridge = 133;
constexpr std::uint8_t floor_colour = 134;
constexpr std::uint8_t horizon_glow = 135;
constexpr std::uint8_t plate_border = 136;
constexpr std::uint8_t grid_first = 49;  // 9 entries from the horizon down
constexpr int grid_colours = 9;

// The hint region of the picture.
constexpr int hint_left = 160;
constexpr int hint_width = 30;
constexpr int hint_height = 6;

class Canvas {
 public:
  explicit Canvas(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void set(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    bytes_[static_cast<std::size_t>(y * width + x)] = colour;
  }
  std::uint8_t at(int x, int y) const { return bytes_[static_cast<std::size_t>(y * width + x)]; }
  void row(int left, int right, int y, std::uint8_t colour) {
    for (int x = left; x <= right; ++x) set(x, y, colour);
  }
  void box(int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int y = top; y <= bottom; ++y) row(left, right, y, colour);
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

// Inside a rectangle whose corners are rounded with the radius.
bool in_rounded(int x, int y, int left, int top, int right, int bottom, int radius) {
  if (x < left || x > right || y < top || y > bottom) return false;
  const int cx = std::clamp(x, left + radius, right - radius);
  const int cy = std::clamp(y, top + radius, bottom - radius);
  const int dx = x - cx;
  const int dy = y - cy;
  return dx * dx + dy * dy <= radius * radius + radius / 2;
}

bool in_card(int x, int y, int inset) {
  return in_rounded(x, y, inset, inset, card_right - inset, card_bottom - inset,
                    corner_radius - inset);
}

// The shadow, the dark outline, a rim lit from the top left, and the scene's ground.
void draw_card(Canvas& canvas) {
  for (int y = 0; y < region_height; ++y) {
    for (int x = 0; x < region_width; ++x) {
      if (in_card(x, y, 0)) {
        canvas.set(x, y, card_outline);
      } else if (in_card(x - shadow_offset, y - shadow_offset, 0)) {
        canvas.set(x, y, shadow);
      }
    }
  }
  for (int y = 1; y < card_bottom; ++y) {
    for (int x = 1; x < card_right; ++x) {
      if (!in_card(x, y, 1)) continue;
      const bool lit = x + y < card_right / 2 + card_bottom / 2 + 10 && (x < 3 || y < 3);
      canvas.set(x, y, lit ? rim_light : rim_dark);
    }
  }
}

bool inside(int x, int y) {
  return x >= inside_left && x <= inside_right && y >= inside_top && y <= inside_bottom &&
         in_card(x, y, 2);
}

void fill_inside_row(Canvas& canvas, int y, std::uint8_t colour) {
  for (int x = inside_left; x <= inside_right; ++x) {
    if (inside(x, y)) canvas.set(x, y, colour);
  }
}

// The sky darkens upwards in even bands; the floor below the horizon is dark.
void draw_sky_and_floor(Canvas& canvas) {
  const int sky_rows = horizon - inside_top;
  for (int y = inside_top; y < horizon; ++y) {
    const int band = (y - inside_top) * sky_colours / sky_rows;
    fill_inside_row(canvas, y, static_cast<std::uint8_t>(sky_first + band));
  }
  fill_inside_row(canvas, horizon, horizon_glow);
  for (int y = horizon + 1; y <= inside_bottom; ++y) fill_inside_row(canvas, y, floor_colour);
}

struct Star {
  int x;
  int y;
  bool bright;
};

// clang-format off
constexpr Star stars[] = {
    {9, 5, true},    {30, 3, false},  {52, 5, false},  {98, 3, true},   {121, 5, false},
    {146, 6, true},  {6, 27, false},  {18, 37, true},  {37, 44, false}, {8, 51, true},
    {26, 55, false}, {44, 38, true},  {140, 29, false}, {139, 36, true}, {147, 45, false},
    {114, 47, true}, {134, 54, false}, {58, 40, false}, {100, 41, false}, {72, 4, false},
};
// clang-format on

void draw_stars(Canvas& canvas) {
  for (const Star& star : stars) canvas.set(star.x, star.y, star.bright ? star_bright : star_dim);
}

// A sun setting on the horizon, cut by stripes that widen towards it.
void draw_sun(Canvas& canvas) {
  constexpr int radius = 26;
  constexpr int centre_y = horizon - 4;
  constexpr int top = centre_y - radius;
  constexpr int gaps[][2] = {{56, 56}, {60, 61}, {64, 66}, {68, 70}, {72, 73}};
  for (int y = top; y < horizon; ++y) {
    bool gap = false;
    for (const auto& g : gaps) gap = gap || (y >= g[0] && y <= g[1]);
    if (gap) continue;
    // Measured at the pixel row's middle, so the top row is no lone pixel.
    const double dy = y - centre_y + 0.5;
    const int half = static_cast<int>(std::sqrt(radius * radius - dy * dy));
    const int band = (y - top) * sun_colours / (horizon - top);
    canvas.row(vanishing_x - half, vanishing_x + half, y,
               static_cast<std::uint8_t>(sun_first + band));
  }
}

// A range of mountains: the height of the ridge above the horizon at each column, drawn
// in the body colour with the ridge line in a lighter one.
void draw_range(Canvas& canvas, int left, int right, const int* peaks_x, const int* peaks_h,
                int peak_count, std::uint8_t body, std::uint8_t line) {
  for (int x = left; x <= right; ++x) {
    int ridge_height = 0;
    for (int p = 0; p < peak_count; ++p) {
      ridge_height = std::max(ridge_height, peaks_h[p] - std::abs(x - peaks_x[p]) * 2 / 3);
    }
    if (ridge_height <= 0) continue;
    const int top = horizon - ridge_height;
    for (int y = top; y < horizon; ++y) {
      if (inside(x, y)) canvas.set(x, y, y == top ? line : body);
    }
  }
}

void draw_mountains(Canvas& canvas) {
  constexpr int far_x[] = {20, 40, 124, 142};
  constexpr int far_h[] = {14, 18, 20, 13};
  draw_range(canvas, inside_left, inside_right, far_x, far_h, 4, far_mountain, far_ridge);
  constexpr int near_x[] = {4, 30, 118, 150};
  constexpr int near_h[] = {16, 11, 10, 17};
  draw_range(canvas, inside_left, inside_right, near_x, near_h, 4, mountain, ridge);
}

// A grid on the floor, its lines running to the point on the horizon under the sun and
// brighter the nearer they come.
void draw_grid(Canvas& canvas) {
  constexpr int depth = inside_bottom - horizon;
  constexpr int cross_rows[] = {76, 78, 81, 85, 90, 97, 106};
  for (int y = horizon + 1; y <= inside_bottom; ++y) {
    const std::uint8_t colour =
        static_cast<std::uint8_t>(grid_first + (y - horizon - 1) * grid_colours / depth);
    if (std::find(std::begin(cross_rows), std::end(cross_rows), y) != std::end(cross_rows)) {
      for (int x = inside_left; x <= inside_right; ++x) {
        if (inside(x, y)) canvas.set(x, y, colour);
      }
      continue;
    }
    // Each line covers the columns it crosses within the row, so it stays unbroken.
    for (int line = -7; line <= 7; ++line) {
      const int from = vanishing_x + line * 26 * (y - horizon) / depth;
      const int to = vanishing_x + line * 26 * (y + 1 - horizon) / depth;
      const int step = to > from ? 1 : -1;
      for (int x = from;; x += step) {
        if (inside(x, y)) canvas.set(x, y, colour);
        if (std::abs(to - x) <= 1) break;
      }
    }
  }
}

// The width of a glyph of the standard character set: its rightmost set column + 1.
int glyph_width(unsigned char code) {
  int widest = 0;
  for (int row = 0; row < 8; ++row) {
    const std::uint8_t bits = data::pc_rom_font_8x8[code * 8 + row];
    for (int column = 0; column < 8; ++column) {
      if (bits & (0x80 >> column)) widest = std::max(widest, column + 1);
    }
  }
  return widest;
}

// Text in the standard character set, each font pixel scale x scale, the letters set
// one font pixel apart. Calls plot for each pixel with its row within the text.
template <typename Plot>
void each_text_pixel(std::string_view text, int left, int top, int scale, Plot plot) {
  int x = left;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    const int glyph = c == ' ' ? 4 : glyph_width(code);
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = data::pc_rom_font_8x8[code * 8 + row];
      for (int column = 0; column < 8; ++column) {
        if (!(bits & (0x80 >> column))) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            plot(x + column * scale + dx, top + row * scale + dy, row * scale + dy);
          }
        }
      }
    }
    x += (glyph + 1) * scale;
  }
}

int text_width(std::string_view text, int scale) {
  int total = 0;
  for (const char c : text) {
    total += ((c == ' ' ? 4 : glyph_width(static_cast<unsigned char>(c))) + 1) * scale;
  }
  return total - scale;
}

// The program's name in chrome: a shadow, a dark outline, and a colour for each pixel row.
void draw_logo(Canvas& canvas) {
  constexpr std::string_view name = "VGASPRITE";
  constexpr int scale = 2;
  constexpr int top = 8;
  const int left = vanishing_x - text_width(name, scale) / 2;
  each_text_pixel(name, left, top, scale, [&](int x, int y, int) {
    for (int dy = -1; dy <= 1 + shadow_offset; ++dy) {
      for (int dx = -1; dx <= 1 + (dy > 1 ? shadow_offset : 0); ++dx)
        canvas.set(x + dx, y + dy, logo_outline);
    }
  });
  each_text_pixel(name, left, top, scale, [&](int x, int y, int row) {
    canvas.set(x, y, static_cast<std::uint8_t>(chrome_first + std::min(row, 13)));
  });
}

void draw_subtitle(Canvas& canvas) {
  constexpr std::string_view subtitle = "SPRITE EDITOR";
  const int left = vanishing_x - text_width(subtitle, 1) / 2;
  each_text_pixel(subtitle, left, 28, 1,
                  [&](int x, int y, int) { canvas.set(x, y, subtitle_colour); });
}

// A small sprite from rows of characters, each standing for a colour ('.' for none).
struct SpriteKey {
  char c;
  std::uint8_t colour;
};

template <std::size_t Rows>
void draw_sprite(Canvas& canvas, int left, int top, const char* const (&rows)[Rows],
                 std::initializer_list<SpriteKey> keys) {
  for (std::size_t r = 0; r < Rows; ++r) {
    for (int c = 0; rows[r][c] != '\0'; ++c) {
      for (const SpriteKey& key : keys) {
        if (key.c == rows[r][c]) canvas.set(left + c, top + static_cast<int>(r), key.colour);
      }
    }
  }
}

// Two sprites of the kind the editor is made for: a ship flying towards the sun from the
// left, a saucer hovering on the right.
void draw_sprites(Canvas& canvas) {
  // clang-format off
  constexpr const char* ship[] = {
      "...........XX.....",
      "..........XwwX....",
      ".....XXXXXXwwwX...",
      "..rrXbbbbbbbbbbXX.",
      "rrhhXbbbbbbccbbbbX",
      "..rrXssssssssssXX.",
      ".....XXXXXXsssX...",
      "..........XssX....",
      "...........XX.....",
  };
  constexpr const char* saucer[] = {
      ".....XXXX.....",
      "....XddddX....",
      "...XddwdddX...",
      ".XXXXXXXXXXXX.",
      "XmmmmmmmmmmmmX",
      "XmlmmlmmlmmlmX",
      ".XXXXXXXXXXXX.",
      "...XX....XX...",
  };
  // clang-format on
  draw_sprite(canvas, 9, 41, ship,
              {{'X', logo_outline},
               {'w', ship_light},
               {'b', ship_light},
               {'s', ship_shade},
               {'c', cockpit},
               {'h', flame_hot},
               {'r', flame_red}});
  draw_sprite(canvas, 121, 37, saucer,
              {{'X', logo_outline},
               {'d', saucer_dome},
               {'w', star_bright},
               {'m', saucer_body},
               {'l', saucer_lights}});
}

// The call to press a key on a dark plate over the grid; its colour pulses.
void draw_press_any_key(Canvas& canvas) {
  constexpr std::string_view text = "PRESS ANY KEY";
  const int text_left = vanishing_x - text_width(text, 1) / 2;
  const int left = text_left - 6;
  const int right = text_left + text_width(text, 1) + 5;
  constexpr int top = 93;
  constexpr int bottom = 104;
  canvas.box(left, top, right, bottom, plate_border);
  canvas.box(left + 1, top + 1, right - 1, bottom - 1, floor_colour);
  each_text_pixel(text, text_left, top + 3, 1, [&](int x, int y, int) { canvas.set(x, y, pulse); });
}

// "F1 HELP" in a font of 3 x 5 pixels.
void draw_hint(Canvas& canvas) {
  // clang-format off
  struct Glyph { char c; const char* rows[5]; };
  constexpr Glyph glyphs[] = {
      {'F', {"###", "#..", "##.", "#..", "#.."}},
      {'1', {".#.", "##.", ".#.", ".#.", "###"}},
      {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
      {'E', {"###", "#..", "##.", "#..", "###"}},
      {'L', {"#..", "#..", "#..", "#..", "###"}},
      {'P', {"##.", "#.#", "##.", "#..", "#.."}},
  };
  // clang-format on
  canvas.box(hint_left, 0, hint_left + hint_width - 1, hint_height - 1, transparent);
  int x = hint_left + 1;
  for (const char c : std::string_view("F1 HELP")) {
    for (const Glyph& glyph : glyphs) {
      if (glyph.c != c) continue;
      for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
          if (glyph.rows[row][column] == '#') canvas.set(x + column, 1 + row, hint_colour);
        }
      }
    }
    x += 4;
  }
}

// 6-bit DAC values in the 8-bit form of the file.
std::uint8_t eight_bit(int value) {
  return static_cast<std::uint8_t>((value << 2) | (value >> 4));
}

struct Colour {
  int red;
  int green;
  int blue;
};

void set_entry(std::uint8_t* palette, int index, Colour colour) {
  palette[index * 3 + 0] = eight_bit(colour.red);
  palette[index * 3 + 1] = eight_bit(colour.green);
  palette[index * 3 + 2] = eight_bit(colour.blue);
}

Colour mix(Colour a, Colour b, int step, int steps) {
  const auto part = [&](int from, int to) {
    return steps <= 1 ? from : from + (to - from) * step / (steps - 1);
  };
  return {part(a.red, b.red), part(a.green, b.green), part(a.blue, b.blue)};
}

// A ramp through the stops, evenly over the entries.
void set_ramp(std::uint8_t* palette, int first, int count, std::initializer_list<Colour> stops) {
  const std::vector<Colour> points(stops);
  const int segments = static_cast<int>(points.size()) - 1;
  for (int i = 0; i < count; ++i) {
    const int position = i * segments * 64 / std::max(1, count - 1);
    const int segment = std::min(position / 64, segments - 1);
    set_entry(palette, first + i,
              mix(points[segment], points[segment + 1], position - segment * 64, 65));
  }
}

void make_palette(std::uint8_t* palette) {
  // Everything not used by the card: the standard palette at two fifths of its light.
  for (int i = 0; i < 256; ++i) {
    const auto dim = [&](int component) {
      return data::vga_mode13h_palette[i * 3 + component] * 2 / 5;
    };
    set_entry(palette, i, {dim(0), dim(1), dim(2)});
  }
  set_entry(palette, 15, {63, 63, 63});
  set_entry(palette, 171, {9, 12, 11});  // the editor's frame colour, dimmed

  set_ramp(palette, chrome_first, 14,
           {{63, 63, 63},
            {44, 54, 63},
            {20, 30, 56},
            {6, 6, 24},
            {54, 30, 6},
            {63, 52, 20},
            {63, 63, 44}});
  set_entry(palette, logo_outline, {3, 0, 9});
  set_entry(palette, subtitle_colour, {36, 60, 63});
  set_entry(palette, card_outline, {2, 0, 6});
  set_entry(palette, rim_light, {46, 34, 63});
  set_entry(palette, rim_dark, {22, 10, 38});
  set_entry(palette, shadow, {1, 0, 3});
  set_entry(palette, ship_light, {46, 50, 60});
  set_entry(palette, ship_shade, {24, 26, 42});
  set_entry(palette, cockpit, {30, 60, 63});
  set_entry(palette, flame_hot, {63, 56, 20});
  set_entry(palette, flame_red, {63, 22, 10});
  set_entry(palette, pulse, {63, 63, 63});
  set_entry(palette, saucer_dome, {34, 58, 63});
  set_entry(palette, saucer_body, {44, 18, 54});
  set_entry(palette, saucer_lights, {63, 62, 28});
  set_ramp(palette, sky_first, sky_colours,
           {{2, 1, 10}, {10, 3, 26}, {26, 5, 38}, {46, 10, 40}, {60, 26, 34}});
  set_ramp(palette, sun_first, sun_colours, {{63, 62, 32}, {63, 40, 12}, {63, 16, 44}});
  set_entry(palette, star_bright, {58, 58, 63});
  set_entry(palette, star_dim, {30, 28, 46});
  set_entry(palette, mountain, {8, 2, 16});
  set_entry(palette, ridge, {40, 14, 48});
  set_entry(palette, far_mountain, {20, 6, 30});
  set_entry(palette, far_ridge, {50, 22, 50});
  set_entry(palette, floor_colour, {4, 1, 10});
  set_entry(palette, horizon_glow, {63, 40, 60});
  set_entry(palette, plate_border, {34, 12, 50});
  set_ramp(palette, grid_first, grid_colours, {{30, 6, 40}, {52, 14, 56}, {20, 50, 63}});
}

}  // namespace

std::vector<std::uint8_t> title_picture_artwork() {
  std::vector<std::uint8_t> bytes(title_artwork_bytes, 0);
  Canvas canvas(bytes);
  canvas.box(0, 0, region_width - 1, region_height - 1, transparent);
  draw_card(canvas);
  draw_sky_and_floor(canvas);
  draw_stars(canvas);
  draw_sun(canvas);
  draw_mountains(canvas);
  draw_grid(canvas);
  draw_sprites(canvas);
  draw_logo(canvas);
  draw_subtitle(canvas);
  draw_press_any_key(canvas);
  draw_hint(canvas);
  make_palette(bytes.data() + title_artwork_pixels);
  return bytes;
}

}  // namespace artwork
