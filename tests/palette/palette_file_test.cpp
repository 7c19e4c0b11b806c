// pal.pal: reading at start-up whatever its length, and writing it.
#include "palette/palette_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/storage.h"
#include "platform/machine.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/harness.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::PrintTo;

// Palette bytes that differ from their neighbours and from zero.
Bytes palette_bytes(std::size_t count) {
  Bytes bytes(count);
  // The values run from 1 to 63 and start over: byte 62 is 63, byte 63 is 1 again. They stay
  // within the six bits of a DAC component, so one expected value serves both the buffer and the
  // register.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(1 + i % 63);
  return bytes;
}

// bytes_taken is file_bytes held to 768 and is written out by hand, so the test does not repeat
// the arithmetic of the code it checks.
struct LengthCase {
  const char* name;
  std::size_t file_bytes;
  std::size_t bytes_taken;
};

class FileLength : public ::testing::TestWithParam<LengthCase> {};

// A file of any length is read: what it holds up to 768 bytes, the rest stays black,
// and the registers show the palette buffer except the highlight and frame colours,
// which start-up sets itself.
TEST_P(FileLength, FillsThePaletteBufferAsFarAsItReaches) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  const Bytes file = palette_bytes(GetParam().file_bytes);
  harness.write_file("pal.pal", file);
  // The load happens inside run(), as part of start-up, so the file has to be in the folder before
  // this and the buffer can only be looked at afterwards.
  harness.script().frames(2).end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_EQ(harness.beeps(), 0u) << "the load succeeds";
  const auto& buffer = core::storage().palette;
  const auto& dac = platform::machine().vga.dac;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    // The comparison comes first, so file[i] is not read past the end of a short file. With 300
    // bytes, byte 299 must be 48 and byte 300 must be 0.
    const std::uint8_t expected = i < GetParam().bytes_taken ? file[i] : 0;
    EXPECT_EQ(buffer[i], expected) << "byte " << i;
    const std::size_t entry = i / 3;
    if (entry == core::highlight_color || entry == core::frame_color) continue;
    EXPECT_EQ(dac[i], expected) << "register " << entry << " byte " << i % 3;
  }
}

// 767 bytes lack only the blue of entry 255, which must stay 0; of 1,000 bytes the last 232 are
// dropped.
INSTANTIATE_TEST_SUITE_P(PalPal, FileLength,
                         ::testing::Values(LengthCase{"Empty", 0, 0},
                                           LengthCase{"HundredEntries", 300, 300},
                                           LengthCase{"OneByteShort", 767, 767},
                                           LengthCase{"Exact", 768, 768},
                                           LengthCase{"Longer", 1000, 768}),
                         testing_support::case_name<LengthCase>);

// The command line writes JASC-PAL text under the name pal.pal too (convert --jasc):
// start-up reads it as text, each value of 8 bits to 6, not as 768 bytes of garbage.
TEST(LoadPaletteFile, AJascPalPalAtStartIsReadAsItsColours) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
  for (int k = 0; k < 256; ++k) {
    // The three components of a colour follow different rules, so swapped components or entries
    // show: colour 10 is "10 245 5".
    text +=
        std::to_string(k) + " " + std::to_string(255 - k) + " " + std::to_string(k / 2) + "\r\n";
  }
  harness.write_file("pal.pal", Bytes(text.begin(), text.end()));
  harness.script().frames(2).end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_EQ(harness.beeps(), 0u) << "the load succeeds";
  // Scales 0..255 to 0..63 and rounds to the nearest: 128 gives 8191 / 255 = 32, and 255 gives
  // 16192 / 255 = 63. Without the 127 it would round down, and 254 would give 62.
  const auto six = [](int eight) { return static_cast<std::uint8_t>((eight * 63 + 127) / 255); };
  const auto& dac = platform::machine().vga.dac;
  for (int k = 0; k < 256; ++k) {
    const auto at = static_cast<std::size_t>(3 * k);
    EXPECT_EQ(core::storage().palette[at], six(k)) << k;
    EXPECT_EQ(core::storage().palette[at + 1], six(255 - k)) << k;
    EXPECT_EQ(core::storage().palette[at + 2], six(k / 2)) << k;
    if (k == core::highlight_color || k == core::frame_color) continue;
    EXPECT_EQ(dac[at + 1], six(255 - k)) << k;
  }
}

// Text that begins as JASC-PAL but is no whole palette is a failed load: the beep, and
// the mode's default palette.
TEST(LoadPaletteFile, ABrokenJascPalPalFailsAsAMissingOne) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  // The header promises 16 colours and only one follows.
  const std::string text = "JASC-PAL\n0100\n16\n1 2 3\n";
  harness.write_file("pal.pal", Bytes(text.begin(), text.end()));
  harness.script().frames(2).end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_EQ(harness.beeps(), 1u);
  // Byte 47 is the blue of entry 15. The file holds a single colour, so a 63 here cannot have come
  // from it.
  EXPECT_EQ(core::storage().palette[3 * 15 + 2], 63) << "the default palette's white";
}

// Here the function is called directly, without a start-up. It does not clear what the file fails
// to reach, so the black that start-up shows after a short file comes from the buffer, not from
// the load.
TEST(LoadPaletteFile, AShortFileLeavesTheRestOfTheBufferAsItWas) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  harness.write_file("pal.pal", palette_bytes(300));
  harness.attach();
  core::storage().palette.fill(0x2A);
  EXPECT_TRUE(palette::load_palette_file());
  const auto& buffer = core::storage().palette;
  // palette_bytes gives the same bytes on every call, so a second call can stand for the content
  // of the file.
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 300, palette_bytes(300).begin()));
  EXPECT_TRUE(std::all_of(buffer.begin() + 300, buffer.end(), [](auto b) { return b == 0x2A; }));
}

TEST(LoadPaletteFile, WithoutTheFileFailsAndChangesNothing) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  harness.attach();
  core::storage().palette.fill(0x2A);
  // A failed load only reports false; choosing other colours is left to the caller.
  EXPECT_FALSE(palette::load_palette_file());
  EXPECT_TRUE(std::all_of(core::storage().palette.begin(), core::storage().palette.end(),
                          [](auto b) { return b == 0x2A; }));
}

TEST(SavePaletteFile, WritesExactlyThePaletteBufferOverALongerFile) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  // The old file is 1,232 bytes longer than a palette. Writing over it without cutting it off
  // would leave that tail, and the comparison of the whole file would fail.
  harness.write_file("pal.pal", Bytes(2000, 0x11));
  harness.attach();
  const Bytes palette = palette_bytes(768);
  std::copy(palette.begin(), palette.end(), core::storage().palette.begin());
  EXPECT_TRUE(palette::save_palette_file());
  EXPECT_EQ(harness.read_file("pal.pal"), palette);
}

TEST(SavePaletteFile, WhatItWritesIsReadBack) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  harness.attach();
  const Bytes palette = palette_bytes(768);
  std::copy(palette.begin(), palette.end(), core::storage().palette.begin());
  ASSERT_TRUE(palette::save_palette_file());
  // Without this the buffer would still hold the saved bytes, and a load that did nothing would
  // pass. No saved byte is 0, so each of them has to come back from the file.
  core::storage().palette.fill(0);
  EXPECT_TRUE(palette::load_palette_file());
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), core::storage().palette.begin()));
}

// A disk that fills up part of the way leaves the old pal.pal as it was, and no
// temporary file behind.
TEST(SavePaletteFile, AShortWriteFailsAndKeepsTheOldFile) {
  // The limits stop the write before its first byte, after one byte, and one byte short of the
  // whole palette.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{767}}) {
    SCOPED_TRACE(limit);
    // A harness for each limit, so that nothing left by one turn is counted in the next.
    testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
    const Bytes old_file(768, 0x11);
    harness.write_file("pal.pal", old_file);
    harness.attach();
    const Bytes palette = palette_bytes(768);
    std::copy(palette.begin(), palette.end(), core::storage().palette.begin());
    {
      // The limit must hold for the save alone: the old file is written before it begins, and the
      // block ends it before the checks and before the next turn writes its own file.
      const testing_support::FileSizeLimit full_disk(limit);
      EXPECT_FALSE(palette::save_palette_file());
    }
    EXPECT_EQ(harness.read_file("pal.pal"), old_file);
    // Counting the entries of the folder finds a leftover temporary file whatever its name is.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(harness.directory()),
                            std::filesystem::directory_iterator()),
              2)
        << "dorn.pcp and pal.pal only";
  }
}

TEST(PaletteFile, APalPalThatIsNoFileCanBeNeitherReadNorWritten) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  // A directory takes the name, so the name exists but can be neither read as a file nor replaced
  // by one.
  std::filesystem::create_directory(harness.directory() / "pal.pal");
  harness.attach();
  core::storage().palette.fill(0x2A);
  EXPECT_FALSE(palette::load_palette_file());
  EXPECT_FALSE(palette::save_palette_file());
  // One check after both calls: neither the failed load nor the failed save may alter the buffer.
  EXPECT_TRUE(std::all_of(core::storage().palette.begin(), core::storage().palette.end(),
                          [](auto b) { return b == 0x2A; }));
}

}  // namespace
