// Bad input and wrong usage of the subcommands: one line on standard error naming the
// file, exit status 1 (2 with the usage for wrong usage), and no output file written,
// nor an existing one destroyed.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>

#include "cli/png_reader.h"
#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "pictures/pcp_stream.h"
#include "support/case_name.h"

namespace {

using namespace cli_testing;

Bytes pcp_that_overtakes_its_input() {
  pictures_testing::PcpStream stream;
  std::size_t written = 0;
  for (int k = 0; k < 20; ++k, written += 511) stream.run(7, 255, 9);
  for (; written < 64768; ++written) stream.literal(static_cast<std::uint8_t>(written));
  return stream.bytes();
}

Bytes grey_png(int width, int height, png_uint_32 format, int bytes_a_sample) {
  const std::vector<std::uint8_t> samples(
      static_cast<std::size_t>(width * height * bytes_a_sample * PNG_IMAGE_PIXEL_CHANNELS(format)),
      90);
  return png_of(width, height, format, samples.data());
}

// A PNG whose header claims 5000 x 5000 pixels, its header checksum mended.
Bytes huge_png() {
  Bytes png = grey_png(1, 1, PNG_FORMAT_GRAY, 1);
  for (const std::size_t at : {16u, 20u}) {
    png[at] = 0;
    png[at + 1] = 0;
    png[at + 2] = 5000 >> 8;
    png[at + 3] = 5000 & 0xFF;
  }
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int k = 0; k < 4; ++k)
    png[29 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
  return png;
}

Bytes many_colours_png() {
  std::vector<std::uint8_t> samples;
  for (int k = 0; k < 16 * 32; ++k) {
    samples.push_back(static_cast<std::uint8_t>((k % 64) * 4));
    samples.push_back(static_cast<std::uint8_t>((k / 64) * 4));
    samples.push_back(0);
  }
  return png_of(16, 32, PNG_FORMAT_RGB, samples.data());
}

struct BadCase {
  std::string name;
  std::function<void(const ToolDirectory&)> files;
  std::string words;
  std::string file;     // named in the message
  std::string message;  // what follows "vgasprite: FILE: "
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, OneLineStatusOneAndNoOutput) {
  ToolDirectory dir;
  dir.write("good.Z4", z4_of({1, 1}));
  GetParam().files(dir);
  // An output of the same name from before stays as it was.
  dir.write("kept.png", std::string("an older file"));
  const std::vector<std::string> before = dir.names();
  const ToolRun run = dir.run(GetParam().words);
  EXPECT_EQ(run.status, 1);
  const std::string prefix = "vgasprite: " + GetParam().file + ": ";
  EXPECT_TRUE(run.err.starts_with(prefix)) << run.err;
  EXPECT_NE(run.err.find(GetParam().message, prefix.size()), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n"));
  EXPECT_EQ(dir.names(), before);
  EXPECT_EQ(dir.text("kept.png"), "an older file");
}

const auto nothing = [](const ToolDirectory&) {};

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(
        BadCase{"NotAPng",
                [](const ToolDirectory& d) { d.write("junk.png", std::string("GIF89a...")); },
                "import junk.png kept.Z4 --size 16x16", "junk.png", "not a PNG file"},
        BadCase{"TruncatedPng",
                [](const ToolDirectory& d) {
                  Bytes png = grey_png(16, 16, PNG_FORMAT_RGB, 1);
                  png.resize(png.size() / 2);
                  d.write("cut.png", png);
                },
                "import cut.png out.Z4 --size 16x16", "cut.png", "damaged PNG"},
        BadCase{"WrongSizeForAPicture",
                [](const ToolDirectory& d) {
                  d.write("small.png",
                          indexed_png_of(32, 20, {{1, 2, 3}}, std::vector<std::uint8_t>(640, 0)));
                },
                "convert small.png out.pcp", "small.png", "must be 320 x 200"},
        BadCase{"HugePng", [](const ToolDirectory& d) { d.write("huge.png", huge_png()); },
                "import huge.png out.Z4 --size 16x16", "huge.png", "too large a picture"},
        BadCase{"SixteenBitPng",
                [](const ToolDirectory& d) {
                  d.write("deep.png", grey_png(16, 16, PNG_FORMAT_LINEAR_RGB, 2));
                },
                "import deep.png out.Z4 --size 16x16", "deep.png", "16 bits"},
        BadCase{"TooManyColoursWithoutAPalette",
                [](const ToolDirectory& d) { d.write("many.png", many_colours_png()); },
                "import many.png out.Z4 --size 16x16", "many.png", "more than 254 colours"},
        BadCase{
            "SheetNotDivisible",
            [](const ToolDirectory& d) { d.write("odd.png", grey_png(40, 16, PNG_FORMAT_RGB, 1)); },
            "import odd.png out.Z4 --size 16x16", "odd.png",
            "a sheet of 40 x 16 does not divide into cells of 16x16"},
        BadCase{"DamagedZ4",
                [](const ToolDirectory& d) {
                  Bytes file = z4_of({1, 1});
                  file[file.size() - 774] = 3;
                  d.write("bad.Z4", file);
                },
                "export bad.Z4 kept.png", "bad.Z4", "damaged Z4 file: the object count"},
        BadCase{"Z4WithAReservedPixel",
                [](const ToolDirectory& d) {
                  Bytes file = z4_of({1});
                  file[40] = 170;
                  d.write("bad.Z4", file);
                },
                "export bad.Z4 out.gif", "bad.Z4", "reserved colour"},
        BadCase{"EmptyZ4", [](const ToolDirectory& d) { d.write("empty.Z4", z4_of({})); },
                "export empty.Z4 out.png", "empty.Z4", "holds no objects"},
        BadCase{"PcpNotInPlace",
                [](const ToolDirectory& d) { d.write("late.pcp", pcp_that_overtakes_its_input()); },
                "convert late.pcp out.png", "late.pcp", "does not unpack in place"},
        BadCase{"MissingInput", nothing, "export missing.Z4 out.png", "missing.Z4",
                "cannot open: No such file or directory"},
        BadCase{
            "MissingPalette",
            [](const ToolDirectory& d) { d.write("s.png", grey_png(16, 16, PNG_FORMAT_RGB, 1)); },
            "import s.png out.Z4 --size 16x16 --palette none.pal", "none.pal", "cannot open"},
        BadCase{"OutputInAMissingDirectory", nothing, "export good.Z4 nowhere/out.png",
                "nowhere/out.png", "cannot write: No such file or directory"},
        BadCase{"GifRangeBeyondTheObjects", nothing, "export good.Z4 out.gif --to 2", "good.Z4",
                "holds objects 0..1"},
        BadCase{"GifRangeBackwards",
                [](const ToolDirectory& d) {
                  d.write("four.Z4", z4_of({1, 1, 1, 1}));
                },
                "export four.Z4 out.gif --from 3 --to 1", "four.Z4",
                "holds objects 0..3; no objects 3..1"},
        BadCase{"ShortFont", [](const ToolDirectory& d) { d.write("f.chr", Bytes(100, 1)); },
                "convert f.chr out.png", "f.chr", "too short for a font"},
        BadCase{"BadJascLine",
                [](const ToolDirectory& d) {
                  d.write("j.pal", std::string("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 five 6\r\n"));
                },
                "convert j.pal out.gpl", "j.pal", "line 5: not three values 0..255"},
        BadCase{"JascWithFewerColoursThanItsHeaderSays",
                [](const ToolDirectory& d) {
                  d.write("j.pal", std::string("JASC-PAL\r\n0100\r\n4\r\n1 2 3\r\n"));
                },
                "convert j.pal out.gpl", "j.pal", "holds fewer colours than its header says"},
        BadCase{"EmptyHex", [](const ToolDirectory& d) { d.write("e.hex", std::string("\n\n")); },
                "convert e.hex out.pal", "e.hex", "holds no colours"},
        BadCase{"InputAsOutput",
                [](const ToolDirectory& d) { d.write("a.pal", pattern_palette()); },
                "convert a.pal ./a.pal --jasc", "./a.pal", "is an input"}),
    testing_support::case_name<BadCase>);

TEST(BadInput, TheInputNamedAsOutputIsLeftAsItWas) {
  ToolDirectory dir;
  dir.write("a.pal", pattern_palette());
  EXPECT_EQ(dir.run("convert a.pal a.pal --jasc").status, 1);
  EXPECT_EQ(dir.read("a.pal"), pattern_palette());
}

struct UsageCase {
  std::string name;
  std::string words;
  std::string message;
};

class WrongUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(WrongUsage, StatusTwoWithTheUsage) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1}));
  const ToolRun run = dir.run(GetParam().words);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("vgasprite: " + GetParam().message + "\nUsage: vgasprite "))
      << run.err;
  EXPECT_EQ(dir.names().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Words, WrongUsage,
    ::testing::Values(
        UsageCase{"TooFew", "export t.Z4", "too few arguments"},
        UsageCase{"TooMany", "convert a b c", "too many arguments"},
        UsageCase{"UnknownOption", "export t.Z4 o.png --bogus", "unknown option --bogus"},
        UsageCase{"MissingValue", "export t.Z4 o.png --scale", "--scale needs a value"},
        UsageCase{"ScaleOutOfRange", "export t.Z4 o.png --scale 0",
                  "--scale takes a whole number from 1 to 16"},
        UsageCase{"ScaleAboveRange", "export t.Z4 o.png --scale 17",
                  "--scale takes a whole number from 1 to 16"},
        UsageCase{"WaitAboveRange", "export t.Z4 o.gif --wait 16",
                  "--wait takes a whole number from 0 to 15"},
        UsageCase{"ColumnsAboveRange", "export t.Z4 o.png --columns 257",
                  "--columns takes a whole number from 1 to 256"},
        UsageCase{"TransparentAboveRange", "export t.Z4 o.png --transparent 256",
                  "--transparent takes a whole number from 0 to 255"},
        UsageCase{"OutputKind", "export t.Z4 o.bmp", "the output is a .png or a .gif"},
        UsageCase{"GifOptionsOnASheet", "export t.Z4 o.png --wait 3",
                  "--wait is for GIF animations"},
        UsageCase{"NoSize", "import s.png o.Z4", "--size WxH is needed"},
        UsageCase{"NotOneOfTheSizes", "import s.png o.Z4 --size 20x20",
                  "--size takes one of the nine sizes WxH, 16x16 to 32x32"},
        UsageCase{"UnknownConversion", "convert t.Z4 o.bmp", "cannot convert a .z4 file to .bmp"},
        UsageCase{"InfoOfNothing", "info", "no files given"}),
    testing_support::case_name<UsageCase>);

TEST(Subcommands, HelpOfEachGoesToStandardOutput) {
  ToolDirectory dir;
  for (const std::string name : {"export", "import", "convert", "info"}) {
    const ToolRun run = dir.run(name + " --help");
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_TRUE(run.out.starts_with("Usage: vgasprite " + name)) << run.out;
    EXPECT_EQ(run.err, "");
  }
  const ToolRun editor = dir.run("--help");
  EXPECT_EQ(editor.status, 0);
  EXPECT_TRUE(editor.out.starts_with("Usage: vgasprite [--scale N]"));
  EXPECT_NE(editor.out.find("vgasprite info FILE..."), std::string::npos);
}

}  // namespace
