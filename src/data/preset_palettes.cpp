// Our preset palettes. Each is described as the ramps it is made of: a ramp runs evenly
// from its first colour to its last over its entries (values rounded to the nearest).
// Unless a preset says otherwise, entries 0..15 are the sixteen colours of the VGA
// default palette and entry 255 is white.
#include "data/preset_palettes.h"

#include <cstddef>
#include <initializer_list>

#include "data/pc_tables.h"

namespace data {

namespace {

struct Colour {
  int red;
  int green;
  int blue;
};

struct Ramp {
  Colour from;
  Colour to;
};

constexpr Colour white{63, 63, 63};

// clang-format off
constexpr Colour vga_sixteen[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
// clang-format on

class Preset {
 public:
  explicit Preset(std::uint8_t* bytes) : bytes_(bytes) {}

  void set(int entry, Colour colour) {
    std::uint8_t* at = bytes_ + static_cast<std::ptrdiff_t>(entry) * 3;
    at[0] = static_cast<std::uint8_t>(colour.red);
    at[1] = static_cast<std::uint8_t>(colour.green);
    at[2] = static_cast<std::uint8_t>(colour.blue);
  }

  void ramp(int first, int count, Ramp ramp) {
    for (int i = 0; i < count; ++i) {
      set(first + i, {step(ramp.from.red, ramp.to.red, i, count),
                      step(ramp.from.green, ramp.to.green, i, count),
                      step(ramp.from.blue, ramp.to.blue, i, count)});
    }
  }

  // Ramps of 16 entries each, one after the other from the first entry.
  void ramps_of_16(int first, std::initializer_list<Ramp> ramps) {
    for (const Ramp& r : ramps) {
      ramp(first, 16, r);
      first += 16;
    }
  }

  void vga_colours() {
    for (int i = 0; i < 16; ++i) set(i, vga_sixteen[i]);
  }

 private:
  static int step(int from, int to, int i, int count) {
    if (count == 1) return from;
    const int span = (to - from) * i;
    const int half = (count - 1) / 2;
    return from + (span >= 0 ? (span + half) / (count - 1) : -((-span + half) / (count - 1)));
  }

  std::uint8_t* bytes_;
};

// Preset 0: a grey ramp, then ramps of red, yellow, green, cyan, blue and purple, each
// from bright to dark, and skin tones from light to dark.
void make_grey(Preset p) {
  p.vga_colours();
  constexpr int greys[16] = {59, 55, 52, 48, 45, 42, 38, 35, 31, 28, 25, 21, 18, 14, 11, 8};
  constexpr int reds[16] = {63, 59, 56, 53, 50, 47, 44, 41, 38, 34, 31, 28, 25, 22, 19, 16};
  for (int i = 0; i < 16; ++i) {
    p.set(16 + i, {greys[i], greys[i], greys[i]});
    p.set(32 + i, {reds[i], 0, 0});
  }
  p.ramps_of_16(48, {
                        {{63, 63, 0}, {16, 16, 0}},    // yellow
                        {{0, 63, 0}, {0, 16, 0}},      // green
                        {{0, 63, 63}, {0, 16, 16}},    // cyan
                        {{0, 0, 63}, {0, 0, 16}},      // blue
                        {{63, 0, 63}, {16, 0, 16}},    // purple
                        {{63, 56, 50}, {44, 33, 26}},  // pale skin
                        {{63, 50, 40}, {42, 28, 19}},  // light skin
                        {{58, 44, 34}, {36, 24, 16}},  // warm skin
                        {{54, 40, 28}, {30, 19, 11}},  // tanned skin
                        {{48, 34, 24}, {24, 14, 8}},   // olive skin
                        {{40, 27, 18}, {16, 9, 5}},    // brown skin
                        {{32, 20, 13}, {10, 5, 3}},    // dark brown skin
                        {{63, 46, 44}, {40, 22, 22}},  // rosy skin
                    });
}

// Preset 1: soft pastel ramps, each from a mid tone up to a light one.
void make_baby(Preset p) {
  p.vga_colours();
  p.ramps_of_16(16, {
                        {{44, 20, 32}, {63, 54, 59}},  // pink
                        {{20, 34, 52}, {54, 60, 63}},  // baby blue
                        {{22, 46, 34}, {54, 63, 57}},  // mint
                        {{50, 46, 14}, {63, 63, 52}},  // lemon
                        {{34, 26, 50}, {58, 54, 63}},  // lavender
                        {{54, 34, 24}, {63, 56, 50}},  // peach
                        {{18, 46, 46}, {52, 63, 62}},  // aqua
                        {{42, 28, 46}, {62, 54, 63}},  // lilac
                        {{50, 26, 30}, {63, 52, 54}},  // rose
                        {{26, 30, 36}, {56, 58, 62}},  // powder grey
                        {{50, 46, 34}, {63, 62, 56}},  // cream
                        {{28, 42, 56}, {56, 61, 63}},  // sky
                        {{56, 38, 22}, {63, 57, 46}},  // apricot
                        {{26, 48, 42}, {54, 63, 60}},  // sea foam
                        {{30, 30, 32}, {63, 63, 63}},  // soft grey
                    });
}

// Preset 2: the VGA default palette up to entry 175, with a purple entry 12 and a pale
// yellow 84..86, then evenly stepped reds, greens, blues, yellows, magentas and cyans,
// and near-blacks at the top.
void make_real(Preset p) {
  for (int i = 0; i < 176; ++i) {
    p.set(i, {vga_mode13h_palette[i * 3], vga_mode13h_palette[i * 3 + 1],
              vga_mode13h_palette[i * 3 + 2]});
  }
  p.set(12, {34, 13, 31});
  for (int i = 84; i <= 86; ++i) p.set(i, {63, 63, 45});
  for (int i = 0; i < 11; ++i) {
    const int v = 10 + 5 * i;
    p.set(176 + i, {v, 0, 0});
    p.set(187 + i, {0, v, 0});
  }
  for (int i = 0; i < 12; ++i) p.set(198 + i, {0, 0, 10 + 4 * i});
  for (int i = 0; i < 11; ++i) {
    const int v = 10 + 5 * i;
    p.set(210 + i, {v, v, 0});
    p.set(221 + i, {v, 0, v});
    p.set(232 + i, {0, v, v});
  }
  for (int i = 243; i <= 254; ++i) p.set(i, {(i & 1), (i & 2) >> 1, 1 + (i & 1)});
  p.set(255, {1, 1, 2});
}

// Preset 3: muted, greyed ramps from dark to light.
void make_dull(Preset p) {
  p.vga_colours();
  p.ramps_of_16(16, {
                        {{8, 9, 11}, {44, 46, 50}},    // slate
                        {{14, 6, 6}, {48, 32, 30}},    // dusty red
                        {{14, 12, 4}, {50, 44, 24}},   // mustard
                        {{8, 12, 6}, {36, 44, 30}},    // moss
                        {{6, 12, 12}, {32, 44, 44}},   // teal grey
                        {{6, 9, 16}, {32, 38, 50}},    // denim
                        {{12, 7, 12}, {44, 34, 44}},   // mauve
                        {{14, 9, 6}, {50, 38, 30}},    // clay
                        {{16, 14, 10}, {54, 50, 42}},  // sand
                        {{9, 11, 10}, {40, 46, 42}},   // grey green
                        {{12, 10, 9}, {46, 42, 38}},   // taupe
                        {{16, 8, 4}, {50, 30, 20}},    // rust
                        {{10, 11, 7}, {42, 44, 34}},   // olive grey
                        {{10, 8, 11}, {42, 38, 44}},   // plum grey
                        {{10, 10, 10}, {63, 63, 63}},  // warm grey
                    });
}

// Preset 4: bright, fully saturated ramps from dark to light.
void make_young(Preset p) {
  p.vga_colours();
  p.ramps_of_16(16, {
                        {{24, 0, 10}, {63, 30, 48}},   // hot pink
                        {{26, 8, 0}, {63, 44, 10}},    // orange
                        {{28, 26, 0}, {63, 63, 24}},   // lemon
                        {{10, 26, 0}, {44, 63, 20}},   // lime
                        {{0, 22, 8}, {20, 63, 36}},    // emerald
                        {{0, 22, 22}, {24, 63, 60}},   // turquoise
                        {{0, 8, 30}, {24, 44, 63}},    // electric blue
                        {{14, 0, 30}, {46, 30, 63}},   // violet
                        {{26, 0, 26}, {63, 30, 63}},   // magenta
                        {{0, 16, 18}, {28, 56, 58}},   // teal
                        {{28, 8, 6}, {63, 40, 34}},    // coral
                        {{28, 18, 0}, {63, 54, 18}},   // gold
                        {{0, 28, 14}, {30, 63, 44}},   // spring green
                        {{4, 18, 34}, {36, 54, 63}},   // sky
                        {{12, 12, 12}, {63, 63, 63}},  // grey
                    });
}

// Preset 5: red, yellow-green and blue, each rising to white, then a skin-tone ramp.
void make_rainbow(Preset p) {
  p.vga_colours();
  for (int i = 0; i < 64; ++i) {
    p.set(16 + i, {63, i, i});
    p.set(144 + i, {i, i, 63});
  }
  p.ramp(80, 64, {{40, 63, 0}, white});
  p.ramp(208, 47, {{20, 11, 6}, {63, 54, 46}});
}

// Preset 6: olive, khaki, field grey and the other colours of uniforms and camouflage.
void make_soldier(Preset p) {
  p.vga_colours();
  p.ramps_of_16(16, {
                        {{8, 9, 3}, {40, 42, 22}},     // olive drab
                        {{16, 14, 8}, {54, 50, 36}},   // khaki
                        {{10, 11, 10}, {42, 44, 40}},  // field grey
                        {{3, 9, 4}, {26, 42, 24}},     // forest green
                        {{18, 14, 8}, {58, 50, 36}},   // desert tan
                        {{12, 7, 3}, {44, 30, 18}},    // leather
                        {{3, 4, 12}, {24, 28, 44}},    // navy
                        {{7, 8, 9}, {36, 38, 42}},     // gunmetal
                        {{14, 6, 2}, {48, 26, 14}},    // rust
                        {{8, 10, 6}, {36, 42, 30}},    // camouflage green
                        {{20, 18, 12}, {60, 56, 44}},  // sand
                        {{10, 8, 5}, {38, 32, 22}},    // mud
                        {{2, 6, 3}, {18, 32, 20}},     // dark green
                        {{8, 10, 12}, {40, 44, 50}},   // steel
                        {{8, 8, 8}, {63, 63, 63}},     // grey
                    });
}

// Preset 7: a purple ramp, a green ramp rising to near white, and a colour cube in which
// red steps fastest, then green, then blue.
void make_arid(Preset p) {
  p.set(0, {0, 0, 0});
  p.set(1, {2, 2, 2});
  p.ramp(2, 15, {{10, 0, 22}, {33, 0, 63}});
  p.ramp(17, 31, {{0, 63, 0}, {61, 63, 61}});
  constexpr int reds[] = {0, 21, 32, 42, 53, 63};
  constexpr int greens[] = {0, 10, 21, 32, 42, 53, 63};
  constexpr int blues[] = {21, 32, 42, 53, 63};
  int entry = 48;
  for (const int blue : blues) {
    for (const int green : greens) {
      if (blue == blues[0] && green < 10) continue;
      for (const int red : reds) {
        if (entry <= 250) p.set(entry, {red, green, blue});
        ++entry;
      }
    }
  }
  constexpr int greys[4] = {15, 26, 37, 48};
  for (int i = 0; i < 4; ++i) p.set(251 + i, {greys[i], greys[i], greys[i]});
}

// Preset 8: the seven colours of the rainbow, as ramps of 16 to 48 entries.
void make_seven(Preset p) {
  p.vga_colours();
  p.ramp(16, 48, {{16, 0, 0}, {63, 40, 40}});    // red
  p.ramp(64, 32, {{20, 8, 0}, {63, 46, 20}});    // orange
  p.ramp(96, 32, {{22, 20, 0}, {63, 63, 30}});   // yellow
  p.ramp(128, 32, {{0, 16, 0}, {36, 63, 36}});   // green
  p.ramp(160, 32, {{0, 4, 20}, {34, 46, 63}});   // blue
  p.ramp(192, 32, {{6, 0, 18}, {38, 30, 58}});   // indigo
  p.ramp(224, 31, {{16, 0, 20}, {58, 40, 63}});  // violet
}

// Preset 9: cheerful ramps from dark to light; the last of them grey.
void make_smiles(Preset p) {
  p.vga_colours();
  p.ramps_of_16(16, {
                        {{30, 24, 0}, {63, 63, 30}},   // sunshine
                        {{30, 12, 0}, {63, 48, 20}},   // orange
                        {{34, 12, 16}, {63, 44, 46}},  // cheeks
                        {{28, 0, 2}, {63, 28, 26}},    // red
                        {{8, 20, 36}, {40, 54, 63}},   // sky
                        {{4, 24, 4}, {36, 60, 30}},    // grass
                        {{18, 6, 28}, {50, 36, 60}},   // purple
                        {{34, 20, 14}, {63, 52, 44}},  // peach
                        {{0, 24, 24}, {30, 60, 56}},   // turquoise
                        {{14, 14, 20}, {46, 46, 56}},  // lilac grey
                        {{34, 10, 24}, {63, 42, 56}},  // candy
                        {{18, 30, 0}, {50, 63, 26}},   // lime
                        {{2, 8, 34}, {30, 40, 63}},    // blue
                        {{16, 8, 2}, {50, 36, 24}},    // brown
                        {{8, 8, 8}, {63, 63, 63}},     // grey
                    });
}

// Preset 10: flames from black through red, orange and yellow to white, embers, smoke,
// a blue flame, ash, lava and metal in the glow.
void make_fire(Preset p) {
  p.vga_colours();
  p.ramps_of_16(16, {
                        {{0, 0, 0}, {30, 0, 0}},       // dark red
                        {{32, 0, 0}, {63, 8, 0}},      // red
                        {{63, 10, 0}, {63, 36, 0}},    // orange
                        {{63, 38, 0}, {63, 63, 10}},   // yellow
                        {{63, 63, 14}, {63, 63, 60}},  // white heat
                        {{6, 0, 0}, {44, 10, 2}},      // embers
                        {{4, 3, 3}, {30, 26, 24}},     // coal
                        {{12, 12, 12}, {48, 46, 44}},  // smoke
                        {{0, 0, 16}, {20, 50, 63}},    // blue flame
                        {{10, 8, 7}, {40, 36, 32}},    // ash
                        {{30, 6, 0}, {63, 30, 4}},     // lava
                        {{20, 8, 2}, {58, 34, 20}},    // copper
                        {{30, 20, 0}, {63, 54, 20}},   // gold
                        {{2, 1, 0}, {30, 18, 8}},      // soot
                        {{8, 8, 8}, {63, 63, 63}},     // grey
                    });
}

constexpr int real_preset = 2;  // the one whose entry 255 is not white

using Maker = void (*)(Preset);
constexpr Maker makers[stored_preset_count] = {
    make_grey,    make_baby, make_real,  make_dull,   make_young, make_rainbow,
    make_soldier, make_arid, make_seven, make_smiles, make_fire,
};

std::array<std::uint8_t, stored_preset_count * preset_bytes> build_presets() {
  std::array<std::uint8_t, stored_preset_count * preset_bytes> table{};
  for (int n = 0; n < stored_preset_count; ++n) {
    Preset preset(table.data() + static_cast<std::ptrdiff_t>(n) * preset_bytes);
    makers[n](preset);
    if (n != real_preset) preset.set(255, white);
  }
  return table;
}

}  // namespace

const std::array<std::uint8_t, stored_preset_count * preset_bytes>& preset_palettes() {
  static const std::array<std::uint8_t, stored_preset_count* preset_bytes> table = build_presets();
  return table;
}

const char preset_names[] =
    "GREY        $BABY        $REAL        $DULL        $YOUNG       $RAINBOW     $"
    "SOLDIER     $ARID        $SEVEN       $SMILES      $FIRE        $LOOKME      $$";

}  // namespace data
