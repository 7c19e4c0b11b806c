// read_pcx in its modes: what each reads of the file and where it goes, the limit of the
// picture, and the files it does not read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/storage.h"
#include "files/foreign_pcx.h"
#include "files/pcx_reader.h"
#include "files/pcx_writer.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support/harness.h"

namespace {

using files::ReadPcx;
using files_testing::Bytes;
using files_testing::divided_by_4;
using files_testing::Palette8;

constexpr std::uint8_t untouched = 0xEE;
constexpr std::string_view name = "PIC     .pcx";

Bytes stripes() {
  Bytes picture(files::pcx_pixel_count);
  for (std::size_t i = 0; i < picture.size(); ++i) {
    picture[i] = static_cast<std::uint8_t>((i / 7) * 13 + i / 320);
  }
  return picture;
}

// 8-bit values whose low two bits are set, so a division by 4 shows.
Palette8 bright_palette() {
  Palette8 palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = static_cast<std::uint8_t>(((i * 37) & 0xFC) | 3);
  }
  return palette;
}

class ReadPcxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.attach();
    platform::set_video_mode(platform::mode_13h);
    core::storage().picture.fill(untouched);
    dac_before = platform::machine().vga.dac;
  }

  Bytes exported() {
    const Bytes picture = stripes();
    const Palette8 palette = bright_palette();
    return files::encode_pcx_file(files::PcxPixels(picture.data(), picture.size()),
                                  files::PcxPalette(palette.data(), palette.size()));
  }

  ReadPcx read(int mode) {
    return files::read_pcx(static_cast<std::uint8_t>(mode), name,
                           files::PcxPixelArea(core::storage().picture.data(), 64000));
  }

  Bytes picture() const {
    return Bytes(core::storage().picture.begin(), core::storage().picture.begin() + 64000);
  }
  bool beyond_picture_untouched() const {
    return std::all_of(core::storage().picture.begin() + 64000, core::storage().picture.end(),
                       [](std::uint8_t v) { return v == untouched; });
  }
  bool picture_untouched() const {
    return std::all_of(core::storage().picture.begin(), core::storage().picture.end(),
                       [](std::uint8_t v) { return v == untouched; });
  }
  const std::array<std::uint8_t, 768>& dac() const { return platform::machine().vga.dac; }
  Palette8 reader_palette() const {
    Palette8 out{};
    const auto palette = files::pcx_reader_palette();
    std::copy(palette.begin(), palette.end(), out.begin());
    return out;
  }

  testing_support::Harness harness;
  std::array<std::uint8_t, 768> dac_before{};
};

TEST_F(ReadPcxTest, Mode0DecodesExactlyThePictureAndLeavesThePalette) {
  harness.write_file("pic.pcx", exported());
  EXPECT_EQ(read(0), ReadPcx::done);
  EXPECT_EQ(picture(), stripes());
  EXPECT_TRUE(beyond_picture_untouched());
  EXPECT_EQ(dac(), dac_before);
}

TEST_F(ReadPcxTest, Mode1AndModesAbove4AlsoLoadThePaletteDividedBy4) {
  harness.write_file("pic.pcx", exported());
  for (const int mode : {1, 5, 255}) {
    SCOPED_TRACE(mode);
    core::storage().picture.fill(untouched);
    platform::set_palette_block(0, 256, dac_before.data());
    EXPECT_EQ(read(mode), ReadPcx::done);
    EXPECT_EQ(picture(), stripes());
    EXPECT_TRUE(beyond_picture_untouched());
    EXPECT_EQ(dac(), divided_by_4(bright_palette()));
  }
}

TEST_F(ReadPcxTest, PaletteModesReadNoImage) {
  harness.write_file("pic.pcx", exported());
  struct PaletteCase {
    int mode;
    Palette8 in_reader;
    bool on_display;
  };
  const PaletteCase cases[] = {
      {2, bright_palette(), false},
      {3, divided_by_4(bright_palette()), false},
      {4, divided_by_4(bright_palette()), true},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(c.mode);
    platform::set_palette_block(0, 256, dac_before.data());
    EXPECT_EQ(read(c.mode), ReadPcx::done);
    EXPECT_TRUE(picture_untouched());
    EXPECT_EQ(reader_palette(), c.in_reader);
    EXPECT_EQ(dac() == divided_by_4(bright_palette()), c.on_display);
  }
}

TEST_F(ReadPcxTest, AFileThatCannotBeOpenedGivesTheFailureValue1000) {
  EXPECT_EQ(static_cast<int>(read(1)), 1000);
  EXPECT_TRUE(picture_untouched());
  EXPECT_EQ(dac(), dac_before);
}

// A file shorter than its header and palette is not read as if the rest were there.
TEST_F(ReadPcxTest, AFileShorterThanHeaderAndPaletteIsAFailure) {
  harness.write_file("pic.pcx", Bytes(895, 7));
  for (const int mode : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(read(mode), ReadPcx::too_short);
    EXPECT_TRUE(picture_untouched());
    EXPECT_EQ(dac(), dac_before);
  }
  EXPECT_TRUE(platform::machine().dos.files.empty()) << "the file is closed again";
}

// Image data that would give far more than a picture stops at its 64,000th pixel.
TEST_F(ReadPcxTest, NeverWritesBeyondThePicture) {
  Bytes file(128, 0);
  for (int i = 0; i < 20000; ++i) file.insert(file.end(), {255, 9});
  file.push_back(12);
  const Palette8 palette = bright_palette();
  file.insert(file.end(), palette.begin(), palette.end());
  harness.write_file("pic.pcx", file);
  EXPECT_EQ(read(1), ReadPcx::done);
  EXPECT_EQ(picture(), Bytes(64000, 9));
  EXPECT_TRUE(beyond_picture_untouched());
  EXPECT_TRUE(platform::machine().dos.files.empty());
}

// The reader takes 1,000 bytes at a time: a count byte that ends one portion takes its
// value from the next, and the mark before the palette is never a pixel.
TEST_F(ReadPcxTest, ACountAtTheEndOfAReadPortionTakesItsValueFromTheNext) {
  Bytes data(999, 3);
  data.insert(data.end(), {200, 5, 200});  // the last count has only the mark after it
  Bytes file(128, 0);
  file.insert(file.end(), data.begin(), data.end());
  file.push_back(12);
  const Palette8 palette = bright_palette();
  file.insert(file.end(), palette.begin(), palette.end());
  harness.write_file("pic.pcx", file);
  EXPECT_EQ(read(0), ReadPcx::done);
  Bytes expected(999, 3);
  expected.insert(expected.end(), 8, 5);
  const Bytes got = picture();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin()));
  EXPECT_EQ(got[expected.size()], untouched);
}

}  // namespace
