// The initial font table: the redrawn characters, the rest equal to the ROM font.
#include "font/font_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/storage.h"
#include "data/pc_tables.h"
#include "support/case_name.h"
#include "support/sha256.h"

namespace {

using Rows = std::array<std::uint8_t, 8>;
using testing_support::PrintTo;

Rows rows_of(std::span<const std::uint8_t> table, int code) {
  Rows rows{};
  std::copy_n(table.begin() + code * 8, 8, rows.begin());
  return rows;
}

std::set<int> redrawn_codes() {
  std::set<int> codes = {1, 206};
  for (int code = 48; code <= 57; ++code) codes.insert(code);
  for (int code = 64; code <= 90; ++code) codes.insert(code);
  for (int code = 185; code <= 188; ++code) codes.insert(code);
  for (int code = 200; code <= 204; ++code) codes.insert(code);
  for (int code = 237; code <= 254; ++code) codes.insert(code);
  return codes;
}

struct GlyphCase {
  const char* name;
  int code;
  Rows initial;
  Rows rom;
};

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Glyphs, InitialAndRomRowsAreAsDrawn) {
  EXPECT_EQ(rows_of(font::initial_font_table, GetParam().code), GetParam().initial);
  EXPECT_EQ(rows_of(font::rom_font(), GetParam().code), GetParam().rom);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    TellingRows, Glyphs,
    ::testing::Values(
        GlyphCase{"Face",          1, {0x7E, 0x81, 0x3C, 0x42, 0x24, 0x18, 0x81, 0x7E}, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},
        GlyphCase{"Zero",         48, {0x00, 0x78, 0xC4, 0xD4, 0xD4, 0xC4, 0x78, 0x00}, {0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00}},
        GlyphCase{"CapitalA",     65, {0x00, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCE, 0x00}, {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
        GlyphCase{"CapitalG",     71, {0x00, 0x7E, 0xC2, 0xC0, 0xCE, 0x66, 0x3E, 0x00}, {0x3C, 0x66, 0xC0, 0xC0, 0xCE, 0x66, 0x3E, 0x00}},
        GlyphCase{"DoubleVertical", 186, {0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14}, {0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
        GlyphCase{"DoubleTopLeft",  201, {0x00, 0x00, 0x1F, 0x10, 0x17, 0x14, 0x14, 0x14}, {0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36}},
        GlyphCase{"Picture237",   237, {0xFF, 0xFF, 0x38, 0x38, 0x38, 0x38, 0x18, 0x08}, {0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0}},
        GlyphCase{"Picture246",   246, {0xFF, 0x04, 0x04, 0x04, 0xFF, 0x20, 0x20, 0x20}, {0x30, 0x30, 0x00, 0xFC, 0x00, 0x30, 0x30, 0x00}},
        GlyphCase{"Picture254",   254, {0x3C, 0x42, 0x81, 0xFF, 0xFF, 0x81, 0x42, 0x3C}, {0x00, 0x00, 0x3C, 0x3C, 0x3C, 0x3C, 0x00, 0x00}}),
    testing_support::case_name<GlyphCase>);
// clang-format on

TEST(InitialFont, EveryOtherCharacterIsTheRomFont) {
  const std::set<int> redrawn = redrawn_codes();
  ASSERT_EQ(redrawn.size(), 66u);
  for (int code = 0; code < 255; ++code) {
    if (redrawn.count(code)) {
      EXPECT_NE(rows_of(font::initial_font_table, code), rows_of(font::rom_font(), code))
          << "character " << code << " is redrawn";
    } else {
      EXPECT_EQ(rows_of(font::initial_font_table, code), rows_of(font::rom_font(), code))
          << "character " << code;
    }
  }
}

TEST(InitialFont, BlankCharactersStayBlank) {
  for (const int code : {0, 32, 255}) {
    EXPECT_EQ(rows_of(font::initial_font_table, code), Rows{}) << "character " << code;
  }
}

// Digits, the at sign and the capitals stand in rows 1..6 and leave column 7 blank.
TEST(InitialFont, LettersAndDigitsKeepTheirMargins) {
  for (const int code : redrawn_codes()) {
    if (code < 48 || code > 90) continue;
    const Rows rows = rows_of(font::initial_font_table, code);
    EXPECT_EQ(rows[0], 0) << "character " << code;
    EXPECT_EQ(rows[7], 0) << "character " << code;
    for (const std::uint8_t row : rows) EXPECT_EQ(row & 0x01, 0) << "character " << code;
  }
}

// The double lines are one pixel wide with one pixel between: vertical lines only in
// columns 3 and 5 (as 186), horizontal lines only in rows 2 and 4 (as the ROM's 205).
TEST(InitialFont, DoubleLinesAreOnePixelWide) {
  constexpr std::uint8_t vertical_lines = 0x14;
  for (const int code : {185, 186, 187, 188, 200, 201, 202, 203, 204, 206}) {
    const Rows rows = rows_of(font::initial_font_table, code);
    for (const int row : {0, 1, 3, 5, 6, 7}) {
      EXPECT_EQ(rows[row] & ~vertical_lines, 0) << "character " << code << " row " << row;
    }
  }
  EXPECT_EQ(rows_of(font::initial_font_table, 205), rows_of(font::rom_font(), 205));
}

// The SHA-256 recorded for the standard 8 x 8 set with the data files the tables came
// from. The set's last character is blank, so the ROM font with eight zero bytes has it
// too; the ROM rows of the Glyphs table tell its characters apart.
constexpr const char* standard_set_sha256 =
    "75c79a7e7fa423dda67ec6d6d76cec86b63f85677726368750c75b0920ddf319";

TEST(RomFont, IsTheStandardSetWithoutItsLastCharacter) {
  std::vector<std::uint8_t> set(font::rom_font().begin(), font::rom_font().end());
  set.resize(2048, 0);
  EXPECT_EQ(testing_support::sha256_hex(set), standard_set_sha256);
  EXPECT_EQ(testing_support::sha256_hex(data::pc_rom_font_8x8), standard_set_sha256)
      << "the whole table, which the emulated BIOS uses as it stands";
}

TEST(RomFont, LoadingItRestoresEveryCharacterAndBlanksTheLast) {
  core::reset_storage();
  std::array<std::uint8_t, 2048>& table = core::storage().font_table;
  std::fill(table.begin() + 255 * 8, table.end(), 0xFF);
  table[65 * 8] = 0xAA;
  font::load_rom_font();
  EXPECT_EQ(rows_of(table, 65), (Rows{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
  EXPECT_EQ(rows_of(table, 255), Rows{});
  EXPECT_TRUE(std::equal(table.begin(), table.begin() + 2040, font::rom_font().begin()));
  core::reset_storage();
}

}  // namespace
