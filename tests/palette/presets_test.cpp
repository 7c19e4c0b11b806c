// The preset palettes: the rows that make each what it is, LOOKME from the title file,
// and the key N stepping through them.
#include "palette/presets.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/storage.h"
#include "data/pc_tables.h"
#include "data/preset_palettes.h"
#include "data/title_picture.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"
#include "support/harness.h"

namespace {

// One palette entry, widened to int so that the tests can build expected colours from arithmetic
// without narrowing casts.
struct Colour {
  int red;
  int green;
  int blue;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// GoogleTest finds this operator when a comparison fails and prints the colour as
// (red,green,blue).
std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "(" << c.red << "," << c.green << "," << c.blue << ")";
}

// The order is that of the preset table, because entry() multiplies the value by 768 to find a
// palette. LOOKME has no name here, as its bytes come from the title picture and not from that
// table.
enum Preset { grey, baby, real, dull, young, rainbow, soldier, arid, seven, smiles, fire };

Colour entry(int preset, int index) {
  // Each preset takes 768 bytes and each entry three: entry 16 of arid, preset 7, begins at 7 *
  // 768 + 48 = 5424.
  const std::uint8_t* bytes = data::preset_palettes().data() + preset * 768 + index * 3;
  return {bytes[0], bytes[1], bytes[2]};
}

Colour vga_entry(int index) {
  return {data::vga_mode13h_palette[index * 3], data::vga_mode13h_palette[index * 3 + 1],
          data::vga_mode13h_palette[index * 3 + 2]};
}

Colour dac_entry(int index) {
  // This reads the registers as they stand at the call, so it has to follow the load under test.
  const auto& dac = platform::machine().vga.dac;
  return {dac[index * 3], dac[index * 3 + 1], dac[index * 3 + 2]};
}

constexpr Colour white{63, 63, 63};

TEST(PresetTables, EveryValueIsASixBitValue) {
  for (const std::uint8_t value : data::preset_palettes()) ASSERT_LE(value, 63);
}

TEST(PresetTables, SixteenStandardColoursAndWhiteAtTheTopButArid) {
  for (int preset = grey; preset <= fire; ++preset) {
    SCOPED_TRACE(preset);
    // Arid fills its low entries with ramps of its own, which have their own test. Its white top
    // is checked after the loop.
    if (preset == arid) continue;
    for (int i = 0; i < 16; ++i) {
      // The condition covers both comparisons, so entry 12 of real is the single exception among
      // the sixteen.
      const Colour expected = preset == real && i == 12 ? Colour{34, 13, 31} : vga_entry(i);
      EXPECT_EQ(entry(preset, i), expected) << "entry " << i;
    }
    EXPECT_EQ(entry(preset, 255), (preset == real ? Colour{1, 1, 2} : white));
  }
  EXPECT_EQ(entry(arid, 255), white);
}

TEST(PresetTables, GreyStartsWithItsGreysAndReds) {
  constexpr int greys[16] = {59, 55, 52, 48, 45, 42, 38, 35, 31, 28, 25, 21, 18, 14, 11, 8};
  constexpr int reds[16] = {63, 59, 56, 53, 50, 47, 44, 41, 38, 34, 31, 28, 25, 22, 19, 16};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(entry(grey, 16 + i), (Colour{greys[i], greys[i], greys[i]})) << i;
    EXPECT_EQ(entry(grey, 32 + i), (Colour{reds[i], 0, 0})) << i;
  }
}

TEST(PresetTables, RealIsTheStandardPaletteThenEvenSteps) {
  for (int i = 16; i < 176; ++i) {
    // Entries 84 to 86 share one pale yellow in place of the standard colours.
    const Colour expected = i >= 84 && i <= 86 ? Colour{63, 63, 45} : vga_entry(i);
    EXPECT_EQ(entry(real, i), expected) << i;
  }
  // Eleven reds and then eleven greens climb from 10 to 60 in steps of 5, filling 176 to 186 and
  // 187 to 197.
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(entry(real, 176 + i), (Colour{10 + 5 * i, 0, 0})) << i;
    EXPECT_EQ(entry(real, 187 + i), (Colour{0, 10 + 5 * i, 0})) << i;
  }
  // The blues take twelve smaller steps, from 10 to 54, in entries 198 to 209.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(entry(real, 198 + i), (Colour{0, 0, 10 + 4 * i})) << i;
  for (int i = 243; i <= 255; ++i) {
    const Colour c = entry(real, i);
    EXPECT_LE(c.red + c.green + c.blue, 6) << "near black: " << i;
  }
}

TEST(PresetTables, RainbowRisesToWhite) {
  // Both ramps reach white at i = 63, in entries 79 and 207.
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(entry(rainbow, 16 + i), (Colour{63, i, i})) << i;
    EXPECT_EQ(entry(rainbow, 144 + i), (Colour{i, i, 63})) << i;
  }
  EXPECT_EQ(entry(rainbow, 143), white) << "yellow-green ends white too";
}

TEST(PresetTables, AridRampsAndColourCube) {
  EXPECT_EQ(entry(arid, 1), (Colour{2, 2, 2}));
  EXPECT_EQ(entry(arid, 2), (Colour{10, 0, 22}));
  EXPECT_EQ(entry(arid, 16), (Colour{33, 0, 63}));
  EXPECT_EQ(entry(arid, 17), (Colour{0, 63, 0}));
  EXPECT_EQ(entry(arid, 47), (Colour{61, 63, 61}));
  constexpr int reds[] = {0, 21, 32, 42, 53, 63};
  constexpr int greens[] = {0, 10, 21, 32, 42, 53, 63};
  constexpr int blues[] = {21, 32, 42, 53, 63};
  // Six reds, seven greens and five blues, less the skipped row, make 34 * 6 = 204 colours. Red
  // changes fastest and blue slowest.
  int index = 48;
  for (const int b : blues) {
    for (const int g : greens) {
      // The row without green at the lowest blue is left out, so entry 48 is already (0,10,21).
      if (b == 21 && g == 0) continue;
      for (const int r : reds) {
        // The cube's last colour, white, would fall on 251, where the four greys begin, so the
        // comparison stops at 250 while the index counts on.
        if (index <= 250) {
          EXPECT_EQ(entry(arid, index), (Colour{r, g, b})) << index;
        }
        ++index;
      }
    }
  }
  EXPECT_EQ(entry(arid, 48), (Colour{0, 10, 21}));
  EXPECT_EQ(entry(arid, 250), (Colour{53, 63, 63}));
  constexpr int top_greys[] = {15, 26, 37, 48};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entry(arid, 251 + i), (Colour{top_greys[i], top_greys[i], top_greys[i]}));
  }
}

TEST(PresetNames, TwelveCharactersEachInTheOrderOfTheOffer) {
  const std::vector<std::string> names = {"GREY",    "BABY", "REAL",  "DULL",   "YOUNG", "RAINBOW",
                                          "SOLDIER", "ARID", "SEVEN", "SMILES", "FIRE",  "LOOKME"};
  for (int i = 0; i < palette::preset_count; ++i) {
    std::string padded = names[static_cast<std::size_t>(i)];
    // Names are padded with spaces to twelve characters. In the table a '$' follows each, so a
    // name takes 13 bytes and the last one's '$' is byte 11 * 13 + 12 = 155.
    padded.resize(12, ' ');
    EXPECT_EQ(palette::preset_name(i), padded);
    EXPECT_EQ(data::preset_names[i * 13 + 12], '$');
  }
  EXPECT_EQ(data::preset_names[12 * 13], '$') << "a second $ after the last";
}

class LoadPreset : public ::testing::Test {
 protected:
  // A fresh machine for each test keeps the registers of one from reaching the next.
  void SetUp() override { platform::reset_machine(); }
};

// Every preset sets all 256 registers, the highlight and frame colours included.
TEST_F(LoadPreset, SetsAllRegistersFromTheTable) {
  for (int preset = grey; preset <= fire; ++preset) {
    // Without this refill, a register that a preset failed to set could pass with the previous
    // preset's value, since most presets share their first sixteen colours.
    platform::machine().vga.dac.fill(0x2A);
    palette::load_preset(preset);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(dac_entry(i), entry(preset, i)) << preset << " " << i;
  }
}

// LOOKME is the title file's first 768 bytes: its header begins 10, 5, 1, and bytes
// above 63 count by their low six bits.
TEST_F(LoadPreset, LookmeIsTheTitleFileReadAsAPalette) {
  palette::load_preset(palette::lookme_preset);
  EXPECT_EQ(dac_entry(0), (Colour{10, 5, 1}));
  int above_63 = 0;
  for (int i = 0; i < 768; ++i) {
    const std::uint8_t byte = data::title_picture[static_cast<std::size_t>(i)];
    // A byte of 197 must arrive as 5. The remainder by 64 equals the low six bits.
    ASSERT_EQ(platform::machine().vga.dac[static_cast<std::size_t>(i)], byte % 64) << i;
    above_63 += byte > 63;
  }
  // Without a byte above 63 in the range, the loop would not have tried the cutting to six bits.
  EXPECT_GT(above_63, 0) << "the coded pixels hold run counts above 192";
}

// The index and the registers after each N through the whole program.
TEST(NextPreset, TwelveTimesNGivesPresetsOneToElevenThenZero) {
  testing_support::Harness harness;
  std::vector<std::vector<std::uint8_t>> seen;
  // Thirteen presses go one past the full circle: the eleventh reaches LOOKME, the twelfth preset
  // 0 and the thirteenth preset 1 again.
  for (int i = 0; i < 13; ++i) {
    // The call runs later, inside run(), when this loop is over. It therefore holds its own copy
    // of i, while seen is shared by reference and outlives the run.
    harness.script().key(platform::scan::n, 'n').frames(2).call([&seen, i] {
      const auto& dac = platform::machine().vga.dac;
      seen.emplace_back(dac.begin(), dac.end());
      EXPECT_EQ(palette::preset_index(), (i + 1) % 12);
    });
  }
  harness.script().end();
  ASSERT_EQ(harness.run(), 0);
  // The size is settled before the loops below index into seen.
  ASSERT_EQ(seen.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    const int preset = (i + 1) % 12;
    const std::uint8_t* table = preset == palette::lookme_preset
                                    ? data::title_picture.data()
                                    : data::preset_palettes().data() + preset * 768;
    for (int b = 0; b < 768; ++b) {
      // The main loop steps the highlight colour on from the preset's value.
      if (b / 3 == core::highlight_color) continue;
      // The remainder matters for LOOKME alone, because the values in the preset table are at most
      // 63 already.
      ASSERT_EQ(seen[static_cast<std::size_t>(i)][static_cast<std::size_t>(b)], table[b] % 64)
          << "N number " << i + 1 << ", byte " << b;
    }
  }
}

}  // namespace
