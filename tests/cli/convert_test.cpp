// vgasprite convert: palettes through each format and back, the font and the packed
// picture there and back, and the files as other programs read them.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "cli/png_reader.h"
#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "pictures/pcp.h"
#include "support/case_name.h"

namespace {

using namespace cli_testing;

struct PaletteTrip {
  std::string name;
  std::vector<std::string> steps;  // file names after raw.pal; the last step is .pal again
  std::string options;             // for the first step
};

class PaletteRoundTrip : public ::testing::TestWithParam<PaletteTrip> {};

TEST_P(PaletteRoundTrip, GivesTheSame256Colours) {
  ToolDirectory dir;
  const Bytes original = pattern_palette();
  dir.write("raw.pal", original);
  std::string from = "raw.pal";
  for (std::size_t k = 0; k < GetParam().steps.size(); ++k) {
    const std::string& to = GetParam().steps[k];
    const ToolRun run =
        dir.run("convert " + from + " " + to + (k == 0 ? " " + GetParam().options : ""));
    ASSERT_EQ(run.status, 0) << from << " -> " << to << ": " << run.err;
    from = to;
  }
  EXPECT_EQ(dir.read(from), original);
}

INSTANTIATE_TEST_SUITE_P(Formats, PaletteRoundTrip,
                         ::testing::Values(PaletteTrip{"Jasc", {"jasc.pal", "back.pal"}, "--jasc"},
                                           PaletteTrip{"Gimp", {"p.gpl", "back.pal"}, ""},
                                           PaletteTrip{"Hex", {"p.hex", "back.pal"}, ""},
                                           PaletteTrip{"Swatch", {"p.png", "back.pal"}, ""},
                                           PaletteTrip{
                                               "ThroughEach",
                                               {"j.pal", "p.gpl", "p.hex", "p.png", "back.pal"},
                                               "--jasc"}),
                         testing_support::case_name<PaletteTrip>);

TEST(ConvertPalette, WritesTheTextFormatsAsOtherProgramsReadThem) {
  ToolDirectory dir;
  dir.write("raw.pal", pattern_palette());
  ASSERT_EQ(dir.run("convert raw.pal j.pal --jasc").status, 0);
  ASSERT_EQ(dir.run("convert raw.pal g.gpl").status, 0);
  ASSERT_EQ(dir.run("convert raw.pal h.hex").status, 0);
  // Entry 1 is (1, 4, 7) in 6 bits.
  EXPECT_TRUE(dir.text("j.pal").starts_with("JASC-PAL\r\n0100\r\n256\r\n0 4 8\r\n4 16 28\r\n"));
  const std::string gimp = dir.text("g.gpl");
  EXPECT_EQ(gimp.substr(0, 13), "GIMP Palette\n");
  EXPECT_NE(gimp.find("\n  4  16  28\tIndex 1\n"), std::string::npos);
  EXPECT_TRUE(dir.text("h.hex").starts_with("000408\n04101c\n"));
}

TEST(ConvertPalette, ReadsWhatOtherProgramsWrite) {
  ToolDirectory dir;
  // Comments, a name, fewer than 256 colours; CRLF lines and a leading # in .hex.
  dir.write("g.gpl",
            "GIMP Palette\nName: Test\nColumns: 4\n# made by hand\n255 0 0 Red\n"
            "  0 255   0\tGreen\n");
  dir.write("h.hex", "#FF0000\r\n00ff00\r\n");
  // A raw palette read as 6-bit, as the program reads pal.pal: as far as it goes, the low
  // six bits of each byte.
  dir.write("r.pal", Bytes{127, 0, 0, 0, 64 + 63, 0});
  ASSERT_EQ(dir.run("convert g.gpl g.pal").status, 0);
  ASSERT_EQ(dir.run("convert h.hex h.pal").status, 0);
  ASSERT_EQ(dir.run("convert r.pal back.pal --raw6").status, 0);
  Bytes expected(768, 0);
  expected[0] = 63;
  expected[4] = 63;
  EXPECT_EQ(dir.read("g.pal"), expected);
  EXPECT_EQ(dir.read("h.pal"), expected);
  EXPECT_EQ(dir.read("back.pal"), expected);
}

TEST(ConvertFont, ChrToPngAndBackGivesTheSame2048Bytes) {
  ToolDirectory dir;
  std::mt19937 random(13);
  Bytes font(2048);
  for (std::uint8_t& byte : font) byte = static_cast<std::uint8_t>(random());
  font[65 * 8] = 0x81;  // "A", row 0: the leftmost and the rightmost pixel
  dir.write("char.chr", font);
  ASSERT_EQ(dir.run("convert char.chr font.png").status, 0);
  ASSERT_EQ(dir.run("convert font.png back.chr").status, 0);
  EXPECT_EQ(dir.read("back.chr"), font);

  const StoredPng png = read_stored_png(dir.read("font.png"));
  ASSERT_EQ(png.width, 128);
  ASSERT_EQ(png.height, 128);
  const auto lit = [&](int x, int y) {
    const png_color colour = png.palette[png.index(x, y)];
    return colour.red == 255 && colour.green == 255 && colour.blue == 255;
  };
  // "A" is character 65: column 1, row 4 of the grid.
  EXPECT_TRUE(lit(8, 32));
  EXPECT_FALSE(lit(9, 32));
  EXPECT_TRUE(lit(15, 32));
}

TEST(ConvertPicture, PcpToPngAndBackUnpacksToTheSamePictureAndPalette) {
  ToolDirectory dir;
  std::filesystem::copy_file(VGASPRITE_BUILD_DATA_DIR "/dorn.pcp", dir.path("dorn.pcp"));
  ASSERT_EQ(dir.run("convert dorn.pcp dorn.png").status, 0);
  ASSERT_EQ(dir.run("convert dorn.png back.pcp").status, 0);
  const auto unpack = [](const Bytes& stream) {
    auto area = std::make_unique<pictures::PcpWorkArea>();
    EXPECT_EQ(pictures::unpack_pcp_stream(stream, *area).status, pictures::Unpacked::complete);
    return Bytes(area->begin(), area->begin() + pictures::pcp_unpacked_bytes);
  };
  const Bytes picture = unpack(dir.read("dorn.pcp"));
  EXPECT_EQ(unpack(dir.read("back.pcp")), picture);

  const StoredPng png = read_stored_png(dir.read("dorn.png"));
  ASSERT_EQ(png.width, 320);
  ASSERT_EQ(png.height, 200);
  ASSERT_EQ(png.palette.size(), 256u);
  EXPECT_EQ(png.index(100, 50), picture[50 * 320 + 100]);
  EXPECT_EQ(png.palette[7].green, picture[64000 + 7 * 3 + 1]);  // 8 bits as stored
}

}  // namespace
