// vgasprite convert between PCX and PNG: the same pixels and palette both ways, a PCX
// written as the export writes it, files of other programs read, bad ones refused.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "cli/png_reader.h"
#include "cli/tool_run.h"
#include "files/foreign_pcx.h"
#include "files/pcx_writer.h"
#include "support/case_name.h"
#include "support/packed_fixture.h"

namespace {

using namespace cli_testing;

// Every value, 192 and above included, in runs of several lengths and single pixels.
Bytes varied_pixels() {
  // A fixed seed gives the same sequence on every run and platform, so a failure can be repeated.
  std::mt19937 random(11);
  Bytes pixels(64000);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Rows 0, 3, 6 and so on are random, the others hold stretches of 70 equal pixels, longer than
    // the 63 that one PCX run can count. As 320 is no multiple of 70, line ends cut them: row 1
    // has 30 pixels of value 4, 70 each of 5 to 8, then 10 of 9.
    pixels[i] = (i / 320) % 3 == 0 ? static_cast<std::uint8_t>(random())
                                   : static_cast<std::uint8_t>((i / 70) % 256);
  }
  return pixels;
}

files_testing::Palette8 varied_palette() {
  files_testing::Palette8 palette{};
  // The red of entry k is 21 * k modulo 256. As 21 is odd, no two entries share a red, so entries
  // that change places are noticed; green and blue lie 7 and 14 further on.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 7);
  return palette;
}

// A way to write a PCX file from given pixels and a palette. Every writer must survive the trip,
// but only files of our own encoder are expected back with the same bytes.
struct PcxTrip {
  std::string name;
  std::function<Bytes(const Bytes&, const files_testing::Palette8&)> write;
  bool same_bytes;  // our own export's files come back byte for byte
};

class PcxRoundTrip : public ::testing::TestWithParam<PcxTrip> {};

// in.pcx becomes picture.png and that becomes out.pcx. Both results are checked against the
// source, the PNG too, since two conversions that err in opposite ways would cancel out in
// out.pcx.
TEST_P(PcxRoundTrip, GivesTheSamePixelsAndPalette) {
  ToolDirectory dir;
  const Bytes pixels = varied_pixels();
  const files_testing::Palette8 palette = varied_palette();
  const Bytes original = GetParam().write(pixels, palette);
  dir.write("in.pcx", original);
  const ToolRun there = dir.run("convert in.pcx picture.png");
  ASSERT_EQ(there.status, 0) << there.err;
  const ToolRun back = dir.run("convert picture.png out.pcx");
  ASSERT_EQ(back.status, 0) << back.err;

  const StoredPng png = read_stored_png(dir.read("picture.png"));
  ASSERT_EQ(png.width, 320);
  ASSERT_EQ(png.height, 200);
  ASSERT_EQ(png.palette.size(), 256u);
  // Compares indices and not colours: a picture that looks the same with a reordered palette would
  // fail, as the number of a colour matters to the program.
  EXPECT_EQ(Bytes(png.samples.begin(), png.samples.end()), pixels);
  for (std::size_t k = 0; k < 256; ++k) {
    EXPECT_EQ(png.palette[k].red, palette[3 * k]);
    EXPECT_EQ(png.palette[k].blue, palette[3 * k + 2]);
  }
  const Bytes written = dir.read("out.pcx");
  const std::optional<files_testing::ForeignReading> reading =
      files_testing::read_foreign_pcx(written);
  // Stops here when the file cannot be read; the lines below dereference the optional.
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->pixels, pixels);
  EXPECT_EQ(reading->palette, palette);
  // Whatever wrote the source, out.pcx must be byte for byte what the encoder makes of these
  // pixels, so nothing of a foreign header or coding is carried over.
  EXPECT_EQ(written, files::encode_pcx_file(files::PcxPixels(pixels.data(), 64000), palette));
  if (GetParam().same_bytes) {
    EXPECT_EQ(written, original);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, PcxRoundTrip,
    ::testing::Values(PcxTrip{"OurExport",
                              [](const Bytes& pixels, const files_testing::Palette8& palette) {
                                return files::encode_pcx_file(
                                    files::PcxPixels(pixels.data(), 64000), palette);
                              },
                              true},
                      PcxTrip{"AnotherProgram",
                              [](const Bytes& pixels, const files_testing::Palette8& palette) {
                                // The same pixels and palette in a different header and different
                                // run coding. The bytes therefore differ from our encoder's, and
                                // only the content is compared.
                                files_testing::ForeignPcx style;
                                style.dpi = 300;
                                style.ega_palette_filled = true;
                                style.runs_across_lines = true;
                                style.pairs_as_two_bytes = true;
                                return files_testing::write_foreign_pcx(pixels, palette, style);
                              },
                              false}),
    testing_support::case_name<PcxTrip>);

// A way to make a broken file and the reason told for it, without the program name, the file name
// and the line end, which the test adds.
struct BadPcx {
  std::string name;
  std::function<Bytes()> file;
  std::string message;
};

class BadPcxFile : public ::testing::TestWithParam<BadPcx> {};

// convert and info must refuse the file with the same status and the very same line, so a reason
// cannot differ between the two commands. No out.png may be left behind.
TEST_P(BadPcxFile, IsRefusedWithOneLineAndNoOutput) {
  ToolDirectory dir;
  dir.write("bad.pcx", GetParam().file());
  const ToolRun run = dir.run("convert bad.pcx out.png");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vgasprite: bad.pcx: " + GetParam().message + "\n");
  EXPECT_FALSE(dir.exists("out.png"));
  const ToolRun info = dir.run("info bad.pcx");
  EXPECT_EQ(info.status, 1);
  EXPECT_EQ(info.err, run.err);
}

// A picture of 64000 pixels of value 3, sound but for what the style changes, so that a refusal
// can be put down to that one change.
Bytes foreign(const files_testing::ForeignPcx& style) {
  return files_testing::write_foreign_pcx(Bytes(64000, 3), varied_palette(), style);
}

// Most rows change one property of an otherwise good file. With encoding 0 the run-length coded
// data is taken as plain pixels; a picture of one colour packs into far fewer than 64000 bytes, so
// it comes out short.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPcxFile,
    ::testing::Values(
        BadPcx{"Empty", [] { return Bytes{}; }, "not a PCX file"},
        BadPcx{"Truncated",
               [] {
                 // Cutting the file in half takes the palette off its end, so the missing palette
                 // is what gets reported and not the missing pixels.
                 Bytes file = foreign({});
                 file.resize(file.size() / 2);
                 return file;
               },
               "no 256-colour palette at the end of the PCX file"},
        BadPcx{"WrongSize",
               [] {
                 // Pixels, width and bytes per line agree with each other, and the palette is
                 // there; only the size is not the one accepted.
                 return files_testing::write_foreign_pcx(Bytes(640 * 200, 3), varied_palette(),
                                                         {.width = 640, .bytes_per_line = 640});
               },
               "not a PCX picture of 320 x 200 in one plane of 8 bits"},
        BadPcx{"FourBits", [] { return foreign({.bits_per_pixel = 4}); },
               "not a PCX picture of 320 x 200 in one plane of 8 bits"},
        BadPcx{"NoPalette", [] { return foreign({.palette_at_end = false}); },
               "no 256-colour palette at the end of the PCX file"},
        BadPcx{"UnknownEncoding", [] { return foreign({.encoding = 2}); }, "not a PCX file"},
        BadPcx{"UncompressedButRunLengthCoded", [] { return foreign({.encoding = 0}); },
               "damaged PCX picture: its image data does not give exactly 64000 pixels"},
        BadPcx{"RunPastTheEnd",
               [] {
                 Bytes file = foreign({});
                 // The last 769 bytes are the palette and its marker, so the pair goes in at the
                 // end of the image data and the palette is still found. 0xFF is a run of 63,
                 // which would make 64063 pixels.
                 file.insert(file.end() - 769, {0xFF, 7});
                 return file;
               },
               "damaged PCX picture: its image data does not give exactly 64000 pixels"}),
    testing_support::case_name<BadPcx>);

// GraphicsMagick's default PCX stores the pixels uncompressed (encoding byte 0): navy,
// with a yellow rectangle from (10, 10) to (100, 80) and a red disc around (200, 100).
TEST(PcxConvert, AnUncompressedPictureOfAnotherWriterIsRead) {
  ToolDirectory dir;
  const Bytes file = testing_support::packed_fixture("pcx/gm-320x200-uncompressed.pcx.gz");
  // Byte 2 of the header is the encoding. The comparison with the raw file bytes below holds only
  // while the fixture is uncompressed.
  ASSERT_EQ(file[2], 0);
  dir.write("gm.pcx", file);
  const ToolRun run = dir.run("convert gm.pcx gm.png");
  ASSERT_EQ(run.status, 0) << run.err;
  const StoredPng png = read_stored_png(dir.read("gm.png"));
  ASSERT_EQ(png.width, 320);
  // The image data follows the 128-byte header, and uncompressed it is the pixels themselves, 320
  // to a line, so no decoder is needed to know what to expect.
  EXPECT_EQ(Bytes(png.samples.begin(), png.samples.end()),
            Bytes(file.begin() + 128, file.begin() + 128 + 64000));
  // Looks a pixel up through the palette, so the test does not depend on which index the other
  // writer gave to a colour.
  const auto colour_at = [&](int x, int y) {
    const png_color c = png.palette[png.index(x, y)];
    return std::array<int, 3>{c.red, c.green, c.blue};
  };
  // One point for each part of the picture: the corner lies outside both shapes, (50, 50) in the
  // rectangle, and (200, 100) is the centre of the disc.
  EXPECT_EQ(colour_at(0, 0), (std::array<int, 3>{0, 0, 128}));
  EXPECT_EQ(colour_at(50, 50), (std::array<int, 3>{255, 255, 0}));
  EXPECT_EQ(colour_at(200, 100), (std::array<int, 3>{255, 0, 0}));
  const ToolRun info = dir.run("info gm.pcx");
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("F8 loads it"), std::string::npos) << info.out;
}

// Larger pictures of other writers are called what they are, however long the file.
TEST(PcxConvert, APictureOfAnotherSizeOrDepthIsNamedSo) {
  for (const char* name : {"pcx/gm-640x400.pcx.gz", "pcx/gm-320x200-24bit.pcx.gz"}) {
    SCOPED_TRACE(name);
    ToolDirectory dir;
    const Bytes file = testing_support::packed_fixture(name);
    // Makes sure that the fixture is longer than any PCX file accepted; otherwise the test would
    // not show that size or depth is named before the length.
    ASSERT_GT(file.size(), files::pcx_largest_file);
    dir.write("big.pcx", file);
    const ToolRun run = dir.run("convert big.pcx out.png");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "vgasprite: big.pcx: not a PCX picture of 320 x 200 in one plane of 8 bits\n");
    EXPECT_FALSE(dir.exists("out.png"));
  }
}

// A true-colour picture of few colours gets a palette of them, in the order they first
// appear; a 16-bit one counts by the high byte of each sample.
TEST(PcxConvert, ATrueColourPictureOfFewColoursTakesAPaletteOfThem) {
  const std::array<std::array<std::uint8_t, 3>, 3> colours = {
      {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}}};
  // The left 100 columns are colour 0, the rest colour 1 above row 50 and 2 from there on. Read
  // row by row they first appear at pixels 0, 100 and 16100, which fixes the palette order as 0,
  // 1, 2.
  const auto colour_of = [](std::size_t i) { return i % 320 < 100 ? 0 : i / 320 < 50 ? 1 : 2; };
  std::vector<std::uint8_t> eight;
  std::vector<std::uint16_t> sixteen;
  for (std::size_t i = 0; i < 64000; ++i) {
    for (const std::uint8_t v : colours[static_cast<std::size_t>(colour_of(i))]) {
      eight.push_back(v);
      // The low byte tells taking the high byte from rescaling: 10 becomes 0x0AEE, which is 2798,
      // and 2798 / 257 would round to 11, while the high byte gives 10 again.
      sixteen.push_back(static_cast<std::uint16_t>(v << 8 | 0xEE));
    }
  }
  const Bytes pngs[] = {png_of(320, 200, PNG_FORMAT_RGB, eight.data()),
                        png_of(320, 200, PNG_FORMAT_LINEAR_RGB, sixteen.data())};
  for (const Bytes& png : pngs) {
    ToolDirectory dir;
    dir.write("rgb.png", png);
    const ToolRun run = dir.run("convert rgb.png out.pcx");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<files_testing::ForeignReading> reading =
        files_testing::read_foreign_pcx(dir.read("out.pcx"));
    ASSERT_TRUE(reading.has_value());
    // 97 has no factor in common with 320, so the roughly 660 pixels looked at move through all
    // columns instead of staying in a few.
    for (std::size_t i = 0; i < 64000; i += 97) {
      ASSERT_EQ(reading->pixels[i], colour_of(i)) << i;
    }
    for (std::size_t k = 0; k < 3; ++k) {
      for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(reading->palette[3 * k + c], colours[k][c]);
    }
    // Element 9 is the red of entry 3, the first after the three colours in use.
    EXPECT_EQ(reading->palette[9], 0) << "the entries past its colours are black";
  }
}

TEST(PcxConvert, APngOfTheWrongSizeIsRefused) {
  ToolDirectory dir;
  // One column too many and otherwise a plain indexed picture, so a size off by one is neither
  // cropped nor scaled.
  dir.write("wide.png", indexed_png_of(321, 200, {{1, 2, 3}}, Bytes(321 * 200, 0)));
  const ToolRun run = dir.run("convert wide.png out.pcx");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vgasprite: wide.png: a picture of 321 x 200; it must be 320 x 200\n");
  EXPECT_FALSE(dir.exists("out.pcx"));
}

TEST(PcxInfo, TellsAnExportedPictureAndItsReservedPixels) {
  ToolDirectory dir;
  Bytes pixels(64000, 171);
  // One pixel of 170 among 63999 of 171: the count of 64000 expected below comes out only if both
  // values count as reserved.
  pixels[5] = 170;
  dir.write("export.pcx",
            files::encode_pcx_file(files::PcxPixels(pixels.data(), 64000), varied_palette()));
  const ToolRun run = dir.run("info export.pcx");
  EXPECT_EQ(run.status, 0) << run.err;
  // The text is compared up to the comma only, so the test does not depend on what follows it on
  // that line.
  EXPECT_TRUE(run.out.starts_with("export.pcx: PCX picture, 320x200 in 256 colours, "));
  EXPECT_NE(run.out.find("  written as the editor's export writes it\n"), std::string::npos);
  EXPECT_NE(run.out.find("  64000 pixels of the reserved colours"), std::string::npos);
}

}  // namespace
