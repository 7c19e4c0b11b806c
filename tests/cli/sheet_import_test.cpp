// vgasprite import: sheets back into Z4 files that LOAD takes, indexed and true-colour
// pictures, the reserved colours, empty cells and the limit of a file.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <utility>

#include "cli/png_reader.h"
#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "data/pc_tables.h"
#include "files/object_file.h"
#include "support/case_name.h"

namespace {

using namespace cli_testing;

// The records of a Z4 file (from offset 1 to the terminator) and its palette.
struct Contents {
  Bytes records;
  int count;
  Bytes palette;
};

Contents contents_of(const Bytes& file) {
  const std::size_t t = file.size() - 775;
  return {Bytes(file.begin() + 1, file.begin() + static_cast<std::ptrdiff_t>(t)), file[t + 1],
          Bytes(file.end() - 768, file.end())};
}

struct RoundTrip {
  std::string name;
  std::vector<int> sizes;
  std::string size;
  std::string columns;
};

class SheetRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SheetRoundTrip, GivesTheSameRecordsCountAndPalette) {
  ToolDirectory dir;
  const Bytes original = z4_of(GetParam().sizes, 0);
  dir.write("in.Z4", original);
  ASSERT_EQ(dir.run("export in.Z4 sheet.png " + GetParam().columns).status, 0);
  const ToolRun run = dir.run("import sheet.png out.Z4 --size " + GetParam().size);
  ASSERT_EQ(run.status, 0) << run.err;
  const Bytes back = dir.read("out.Z4");
  EXPECT_TRUE(files::object_file_valid(back));
  const Contents a = contents_of(original);
  const Contents b = contents_of(back);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.records, b.records);
  EXPECT_EQ(a.palette, b.palette);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SheetRoundTrip,
    ::testing::Values(RoundTrip{"Four16x16InTwoColumns", {1, 1, 1, 1}, "16x16", "--columns 2"},
                      // A 3 x 2 grid with its last cell empty.
                      RoundTrip{"Five32x24", {6, 6, 6, 6, 6}, "32x24", ""},
                      RoundTrip{"One24x32", {8}, "24x32", ""},
                      RoundTrip{"ARowOf156", std::vector<int>(156, 1), "16x16", "--columns 156"}),
    testing_support::case_name<RoundTrip>);

std::vector<std::uint8_t> rgba_samples(int width, int height,
                                       const std::function<std::array<int, 4>(int, int)>& at) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (const int value : at(x, y)) samples.push_back(static_cast<std::uint8_t>(value));
    }
  }
  return samples;
}

TEST(ImportTrueColour, ColoursInOrderOfAppearanceAroundTheReservedEntries) {
  ToolDirectory dir;
  // 200 colours of distinct 6-bit values, one a pixel, in the second of two cells; the
  // first cell is the background (the first colour, index 0) and is left out.
  const auto samples = rgba_samples(32, 16, [](int x, int y) -> std::array<int, 4> {
    if (x < 16) return {0, 0, 0, 255};
    const int k = 1 + y * 16 + (x - 16);
    if (k > 200) return {0, 0, 0, 255};
    return {(k % 64) * 255 / 63, (k / 64) * 255 / 63, 255, 255};
  });
  dir.write("rgb.png", png_of(32, 16, PNG_FORMAT_RGBA, samples.data()));
  const ToolRun run = dir.run("import rgb.png out.Z4 --size 16x16");
  ASSERT_EQ(run.status, 0) << run.err;
  const Bytes file = dir.read("out.Z4");
  ASSERT_TRUE(files::object_file_valid(file));
  const Contents c = contents_of(file);
  ASSERT_EQ(c.count, 1);
  for (int k = 1; k <= 200; ++k) {
    const int index = k < 170 ? k : k + 2;
    EXPECT_EQ(c.records[2 + static_cast<std::size_t>(k - 1)], index) << k;
    EXPECT_EQ(c.palette[3 * static_cast<std::size_t>(index)], k % 64);
    EXPECT_EQ(c.palette[3 * static_cast<std::size_t>(index) + 1], k / 64);
    EXPECT_EQ(c.palette[3 * static_cast<std::size_t>(index) + 2], 63);
  }
  EXPECT_EQ(c.palette[3 * 170 + 2], 0);  // the reserved entries stay unused
}

// Below an alpha of 128 a pixel is transparent; from 128 on it has its colour.
TEST(ImportTrueColour, TransparentPixelsAreColourZero) {
  ToolDirectory dir;
  const int alpha_of_column_group[4] = {0, 127, 128, 255};
  const auto samples = rgba_samples(16, 16, [&](int x, int) -> std::array<int, 4> {
    return {10, 200, 10, alpha_of_column_group[x / 4]};
  });
  dir.write("a.png", png_of(16, 16, PNG_FORMAT_RGBA, samples.data()));
  ASSERT_EQ(dir.run("import a.png out.Z4 --size 16x16").status, 0);
  const Contents c = contents_of(dir.read("out.Z4"));
  EXPECT_EQ(c.records[2], 0);
  EXPECT_EQ(c.records[2 + 4], 0) << "alpha 127";
  EXPECT_EQ(c.records[2 + 8], 1) << "alpha 128";
  EXPECT_EQ(c.records[2 + 12], 1);
}

TEST(ImportTrueColour, MapsToAGivenPaletteByTheNearestColour) {
  ToolDirectory dir;
  // Entry 200 has the colour of 170: a pixel nearest to 170 (the lower of the two) ends
  // as 200, as the reserved colour is replaced.
  std::string hex;
  for (int k = 0; k < 256; ++k) {
    const bool olive = k == 170 || k == 200;
    const int grey = olive ? 0x40 : (k < 16 ? k * 16 : 0xFF);
    char line[8];
    std::snprintf(line, sizeof line, "%02x%02x%02x\n", grey, grey, olive ? 0 : grey);
    hex += line;
  }
  dir.write("p.hex", hex);
  const auto samples = rgba_samples(16, 16, [](int x, int) -> std::array<int, 4> {
    if (x == 0) return {0x41, 0x3F, 0x02, 255};  // nearest to 170 and 200
    return {0x31, 0x31, 0x31, 255};              // nearest to entry 3 (0x30)
  });
  dir.write("s.png", png_of(16, 16, PNG_FORMAT_RGBA, samples.data()));
  const ToolRun run = dir.run("import s.png out.Z4 --size 16x16 --palette p.hex");
  ASSERT_EQ(run.status, 0) << run.err;
  const Contents c = contents_of(dir.read("out.Z4"));
  EXPECT_EQ(c.records[2], 200);
  EXPECT_EQ(c.records[3], 3);
  EXPECT_EQ(c.palette[3 * 3], 12);  // 0x30 in 6 bits
}

TEST(ImportTrueColour, SixteenBitSamplesCountByTheirHighByte) {
  ToolDirectory dir;
  // Each sample's high byte is a colour of 8 bits; the low byte would round it up.
  std::vector<std::uint16_t> samples;
  for (int pixel = 0; pixel < 16 * 16; ++pixel) {
    for (const int eight : {130, 4, 255}) {
      samples.push_back(static_cast<std::uint16_t>(eight << 8 | 0xFF));
    }
  }
  dir.write("deep.png", png_of(16, 16, PNG_FORMAT_LINEAR_RGB, samples.data()));
  const ToolRun run = dir.run("import deep.png out.Z4 --size 16x16 --keep-empty");
  ASSERT_EQ(run.status, 0) << run.err;
  const Contents c = contents_of(dir.read("out.Z4"));
  EXPECT_EQ(c.palette[0], 32);
  EXPECT_EQ(c.palette[1], 1);
  EXPECT_EQ(c.palette[2], 63);
}

TEST(ImportIndexed, KeepsIndicesReplacesTheReservedOnesAndLeavesEmptyCellsOut) {
  ToolDirectory dir;
  std::vector<png_color> palette(256, png_color{0, 0, 0});
  for (int k = 1; k < 256; ++k) {
    palette[static_cast<std::size_t>(k)] = {static_cast<png_byte>(k), 200, 200};
  }
  palette[170] = palette[23] = {200, 100, 50};
  palette[171] = palette[40] = {10, 20, 30};
  // Three cells of 16x16: empty, the reserved colours and a few others, empty.
  std::vector<std::uint8_t> indices(48 * 16, 0);
  indices[16] = 170;
  indices[17] = 171;
  indices[18] = 5;
  indices[16 + 48] = 255;
  dir.write("i.png", indexed_png_of(48, 16, palette, indices));

  ASSERT_EQ(dir.run("import i.png a.Z4 --size 16x16").status, 0);
  const Contents a = contents_of(dir.read("a.Z4"));
  ASSERT_EQ(a.count, 1);
  EXPECT_EQ(a.records[2], 23);
  EXPECT_EQ(a.records[3], 40);
  EXPECT_EQ(a.records[4], 5);
  EXPECT_EQ(a.records[2 + 16], 255);
  // Entry k has red k: 8 bits to 6 as 0 -> 0, 4 -> 1, 130 -> 32, 255 -> 63.
  const std::pair<int, int> reds[] = {{0, 0}, {4, 1}, {130, 32}, {255, 63}};
  for (const auto& [entry, red] : reds) {
    EXPECT_EQ(a.palette[3 * static_cast<std::size_t>(entry)], red) << entry;
  }

  ASSERT_EQ(dir.run("import i.png b.Z4 --size 16x16 --keep-empty").status, 0);
  const Bytes b = dir.read("b.Z4");
  EXPECT_TRUE(files::object_file_valid(b));
  EXPECT_EQ(contents_of(b).count, 3);
}

TEST(ImportIndexed, MoreObjectsThanAFileHoldsAreRefusedWithTheNumberThatFits) {
  ToolDirectory dir;
  // 40 cells of 32x32 where 39 fit.
  const std::vector<png_color> palette(2, png_color{1, 2, 3});
  dir.write("big.png",
            indexed_png_of(40 * 32, 32, palette, std::vector<std::uint8_t>(40 * 32 * 32, 1)));
  const ToolRun run = dir.run("import big.png out.Z4 --size 32x32");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vgasprite: big.png: holds 40 objects of 32x32; a Z4 file holds at most 39\n");
  EXPECT_FALSE(dir.exists("out.Z4"));
}

// A sheet of fewer colours than the palette holds: the entries past them come from the
// standard VGA palette, so that the menu and the pointer show after LOAD. Colour k of
// each sheet is (16 k, 130, 255) in 8 bits: green and blue become 32 and 63 in 6 bits, and
// the reds stay apart.
struct FewColours {
  std::string name;
  std::function<Bytes(std::size_t)> sheet;
  std::size_t colours;
};

class ImportPaletteFill : public ::testing::TestWithParam<FewColours> {};

TEST_P(ImportPaletteFill, EntriesPastTheColoursAreTheStandardVgaPalette) {
  ToolDirectory dir;
  const std::size_t colours = GetParam().colours;
  dir.write("s.png", GetParam().sheet(colours));
  const ToolRun run = dir.run("import s.png out.Z4 --size 16x16");
  ASSERT_EQ(run.status, 0) << run.err;
  const Contents c = contents_of(dir.read("out.Z4"));
  std::set<std::uint8_t> reds;
  for (std::size_t k = 0; k < colours; ++k) {
    reds.insert(c.palette[3 * k]);
    EXPECT_EQ(c.palette[3 * k + 1], 32);
    EXPECT_EQ(c.palette[3 * k + 2], 63);
  }
  EXPECT_EQ(reds.size(), colours);
  const auto first = static_cast<std::ptrdiff_t>(3 * colours);
  EXPECT_TRUE(std::equal(c.palette.begin() + first, c.palette.end(),
                         data::vga_mode13h_palette.begin() + first));
}

Bytes indexed_sheet(std::size_t colours) {
  std::vector<png_color> palette;
  for (std::size_t k = 0; k < colours; ++k) {
    palette.push_back({static_cast<png_byte>(16 * k), 130, 255});
  }
  std::vector<std::uint8_t> indices(256);
  for (std::size_t i = 0; i < indices.size(); ++i)
    indices[i] = static_cast<std::uint8_t>(i % colours);
  return indexed_png_of(16, 16, palette, indices);
}

// Colour k first appears in pixel k.
Bytes true_colour_sheet(std::size_t colours) {
  const auto samples = rgba_samples(16, 16, [colours](int x, int y) {
    const int k = (y * 16 + x) % static_cast<int>(colours);
    return std::array<int, 4>{16 * k, 130, 255, 255};
  });
  return png_of(16, 16, PNG_FORMAT_RGBA, samples.data());
}

INSTANTIATE_TEST_SUITE_P(Sheets, ImportPaletteFill,
                         ::testing::Values(FewColours{"FiveEntryIndexed", indexed_sheet, 5},
                                           FewColours{"SixteenEntryIndexed", indexed_sheet, 16},
                                           FewColours{"FiveTrueColours", true_colour_sheet, 5},
                                           FewColours{"SixteenTrueColours", true_colour_sheet, 16}),
                         testing_support::case_name<FewColours>);

}  // namespace
