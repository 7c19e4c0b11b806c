// vgasprite export: the sheet as an independent PNG reader sees it, its JSON, one PNG an
// object, and the animated GIF as giflib's decoder reads it.
#include "cli/sheet_export.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/png_reader.h"
#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "support/case_name.h"

namespace {

using namespace cli_testing;

// Objects of 16x16, 16x16, 16x16, 32x32 and 16x24: cells of 32 x 32.
const std::vector<int> mixed_sizes = {1, 1, 1, 9, 4};

// A failed ASSERT leaves only this helper, not the calling test. It stops here on a short palette,
// before the loop indexes it.
void expect_palette_of_file(const std::vector<png_color>& palette) {
  ASSERT_EQ(palette.size(), 256u);
  for (const EightBitEntry& e : eight_bit_entries) {
    EXPECT_EQ(palette[e.entry].red, e.red) << e.entry;
    EXPECT_EQ(palette[e.entry].green, e.green) << e.entry;
    EXPECT_EQ(palette[e.entry].blue, e.blue) << e.entry;
  }
}

// Five objects in two columns need three rows, so cells of 32 x 32 make a sheet of 64 x 96 whose
// sixth cell stays empty.
TEST(ExportSheet, CellsOfTheLargestObjectInReadingOrderWithTheFilesPalette) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of(mixed_sizes));
  const ToolRun run = dir.run("export t.Z4 sheet.png --columns 2 --data sheet.json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const StoredPng png = read_stored_png(dir.read("sheet.png"));
  // After a failed read there may be no samples to index, so the test must stop here.
  ASSERT_TRUE(png.read);
  EXPECT_EQ(png.width, 64);
  EXPECT_EQ(png.height, 96);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.bit_depth, 8);
  // No --transparent was given, so the file must carry no tRNS.
  EXPECT_TRUE(png.alpha.empty());
  expect_palette_of_file(png.palette);
  // Object 3 (32x32) in row 1, column 1; object 4 (16x24) in row 2, column 0.
  EXPECT_EQ(png.index(32 + 31, 32 + 31), pattern_pixel(3, 31, 31));
  // The last row of object 4, which is 24 high; the row below it is checked for colour 0 further
  // down.
  EXPECT_EQ(png.index(5, 64 + 23), pattern_pixel(4, 5, 23));
  // Beside a small object and in the empty cell: colour 0.
  EXPECT_EQ(png.index(16, 0), 0);
  EXPECT_EQ(png.index(5, 64 + 24), 0);
  // Column 1 of row 2, the cell without an object.
  EXPECT_EQ(png.index(40, 70), 0);

  const nlohmann::json data = nlohmann::json::parse(dir.text("sheet.json"));
  ASSERT_EQ(data["frames"].size(), 5u);
  // The cell gives the position, but the object's own size gives w and h: object 4 is 16 x 24 in a
  // cell of 32 x 32.
  const int expected[5][4] = {
      {0, 0, 16, 16}, {32, 0, 16, 16}, {0, 32, 16, 16}, {32, 32, 32, 32}, {0, 64, 16, 24}};
  for (int k = 0; k < 5; ++k) {
    const nlohmann::json& frame = data["frames"][static_cast<std::size_t>(k)];
    // In the default form a frame also carries its object's number, as a JSON number.
    EXPECT_EQ(frame["object"], k);
    EXPECT_EQ(frame["frame"]["x"], expected[k][0]);
    EXPECT_EQ(frame["frame"]["y"], expected[k][1]);
    EXPECT_EQ(frame["frame"]["w"], expected[k][2]);
    EXPECT_EQ(frame["frame"]["h"], expected[k][3]);
  }
  EXPECT_EQ(data["meta"]["image"], "sheet.png");
  EXPECT_EQ(data["meta"]["size"]["w"], 64);
  EXPECT_EQ(data["meta"]["size"]["h"], 96);
}

// Without --columns the grid is near square: the fewest columns whose square holds all.
struct GridCase {
  std::string name;
  std::vector<int> sizes;
  int width;  // in pixels
  int height;
};

class DefaultGrid : public ::testing::TestWithParam<GridCase> {};

// Five objects need 3 columns, since 2 x 2 holds only four, and then 2 rows are enough. Ten need 4
// columns and 3 rows: the last row of the square is dropped when nothing falls in it.
TEST_P(DefaultGrid, IsNearSquare) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of(GetParam().sizes));
  ASSERT_EQ(dir.run("export t.Z4 sheet.png").status, 0);
  const StoredPng png = read_stored_png(dir.read("sheet.png"));
  EXPECT_EQ(png.width, GetParam().width);
  EXPECT_EQ(png.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DefaultGrid,
    ::testing::Values(GridCase{"One", {1}, 16, 16},
                      GridCase{"FourInTwoRowsOfTwo", {1, 1, 1, 1}, 2 * 16, 2 * 16},
                      GridCase{"FiveInTwoRowsOfThree", mixed_sizes, 3 * 32, 2 * 32},
                      GridCase{"TenInThreeRowsOfFour", std::vector<int>(10, 1), 4 * 16, 3 * 16}),
    testing_support::case_name<GridCase>);

struct TransparentCase {
  std::string name;
  int index;
};

class ExportTransparent : public ::testing::TestWithParam<TransparentCase> {};

// tRNS has to reach as far as the transparent entry and no further. Index 200 gives 201 alphas,
// 200 of 255 and then a 0; index 0 gives a single 0.
TEST_P(ExportTransparent, OneIndexTransparentInTrns) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1, 1}));
  ASSERT_EQ(dir.run("export t.Z4 s.png --scale 3 --transparent " + std::to_string(GetParam().index))
                .status,
            0);
  const StoredPng png = read_stored_png(dir.read("s.png"));
  ASSERT_EQ(png.alpha.size(), static_cast<std::size_t>(GetParam().index) + 1);
  EXPECT_EQ(png.alpha.back(), 0);
  for (std::size_t k = 0; k + 1 < png.alpha.size(); ++k) EXPECT_EQ(png.alpha[k], 255);
  // Two objects stand side by side, each 16 x 3 = 48 pixels wide.
  EXPECT_EQ(png.width, 2 * 48);
  // Pixel (5, 7) of object 1 covers 3 x 3 pixels of the sheet.
  for (int dy = 0; dy < 3; ++dy) {
    for (int dx = 0; dx < 3; ++dx) {
      // Object 1 starts at x 48, and its pixel (5, 7) at scale 3 begins 15 to the right and 21
      // down.
      EXPECT_EQ(png.index(48 + 15 + dx, 21 + dy), pattern_pixel(1, 5, 7));
    }
  }
}

// Both ends of the palette, where a length off by one would show, and one index between.
INSTANTIATE_TEST_SUITE_P(Indices, ExportTransparent,
                         ::testing::Values(TransparentCase{"Zero", 0}, TransparentCase{"High", 200},
                                           TransparentCase{"Last", 255}),
                         testing_support::case_name<TransparentCase>);

TEST(ExportSheet, EachWritesOnePictureAnObjectOfItsOwnSize) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1, 9, 4}));
  ASSERT_EQ(dir.run("export t.Z4 obj.png --each --scale 2").status, 0);
  // Object sizes times 2, without padding to a common cell.
  const int sizes[3][2] = {{32, 32}, {64, 64}, {32, 48}};
  for (int k = 0; k < 3; ++k) {
    const StoredPng png = read_stored_png(dir.read("obj-00" + std::to_string(k) + ".png"));
    ASSERT_TRUE(png.read) << k;
    EXPECT_EQ(png.width, sizes[k][0]);
    EXPECT_EQ(png.height, sizes[k][1]);
    // The bottom right pixel, divided by the scale: for 32 x 48 it is pixel (15, 23) of the
    // object.
    EXPECT_EQ(png.index(sizes[k][0] - 1, sizes[k][1] - 1),
              pattern_pixel(k, sizes[k][0] / 2 - 1, sizes[k][1] / 2 - 1));
  }
  // With --each the given name serves only as a pattern; no file has that name itself, and none
  // follows the last object.
  EXPECT_FALSE(dir.exists("obj.png"));
  EXPECT_FALSE(dir.exists("obj-003.png"));
}

// --- GIF ------------------------------------------------------------------------------

struct Gif {
  // Null when the file can't be opened or decoded, so tests assert it before using the other
  // methods. Otherwise it belongs to this object and is closed in the destructor.
  GifFileType* file = nullptr;
  explicit Gif(const std::filesystem::path& path) {
    int error = 0;
    file = DGifOpenFileName(path.c_str(), &error);
    // Opening reads only the header; DGifSlurp decodes all the frames into memory. A file that
    // fails here is closed at once, as the destructor skips a null pointer.
    if (file != nullptr && DGifSlurp(file) != GIF_OK) {
      DGifCloseFile(file, &error);
      file = nullptr;
    }
  }
  ~Gif() {
    int error = 0;
    if (file != nullptr) DGifCloseFile(file, &error);
  }
  // In hundredths of a second. The block starts zeroed, so a frame without a graphics control
  // extension gives 0.
  int delay(int frame) const {
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(file, frame, &control);
    return control.DelayTime;
  }
  // giflib keeps extensions with the image that follows them, so a loop extension at the start of
  // the file is found with the first image. Its data is the next block: a 1, then the repeat count
  // in two bytes, where 0 means without end.
  bool loops_for_ever() const {
    const SavedImage& first = file->SavedImages[0];
    // Stops one short of the end, because the block after a match is read as well.
    for (int k = 0; k + 1 < first.ExtensionBlockCount; ++k) {
      const ExtensionBlock& block = first.ExtensionBlocks[k];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        const ExtensionBlock& data = first.ExtensionBlocks[k + 1];
        return data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 &&
               data.Bytes[2] == 0;
      }
    }
    return false;
  }
  // Coordinates count from the frame's own corner, which is the canvas corner only if the frame
  // has no offset.
  std::uint8_t pixel(int frame, int x, int y) const {
    const SavedImage& image = file->SavedImages[frame];
    return image.RasterBits[y * image.ImageDesc.Width + x];
  }
};

// Frames count from 0 within the range: with --from 1, frame 0 shows object 1. The 32 x 32 object
// at scale 2 sets the canvas of 64 x 64.
TEST(ExportGif, FramesOnACanvasOfTheLargestWithThePlayersTiming) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1, 9, 4, 1}));
  ASSERT_EQ(dir.run("export t.Z4 a.gif --from 1 --to 3 --wait 0 --scale 2").status, 0);
  const Gif gif(dir.path("a.gif"));
  ASSERT_NE(gif.file, nullptr);
  EXPECT_EQ(gif.file->SWidth, 64);
  EXPECT_EQ(gif.file->SHeight, 64);
  ASSERT_EQ(gif.file->ImageCount, 3);
  EXPECT_TRUE(gif.loops_for_ever());
  ASSERT_NE(gif.file->SColorMap, nullptr);
  ASSERT_EQ(gif.file->SColorMap->ColorCount, 256);
  for (const EightBitEntry& e : eight_bit_entries) {
    const GifColorType& colour = gif.file->SColorMap->Colors[e.entry];
    EXPECT_EQ(colour.Red, e.red) << e.entry;
    EXPECT_EQ(colour.Green, e.green) << e.entry;
    EXPECT_EQ(colour.Blue, e.blue) << e.entry;
  }
  // Wait 0: an object every 3 display frames, 3/70 s; the hundredths add up.
  EXPECT_EQ(gif.delay(0), 4);
  // 3/70 s is 4.29 hundredths. Running totals of 4.29, 8.57 and 12.86 round to 4, 9 and 13, so the
  // middle frame gets 5.
  EXPECT_EQ(gif.delay(1), 5);
  EXPECT_EQ(gif.delay(2), 4);
  // Each frame must span the canvas from its left edge, even for a smaller object; the pixel
  // checks below rely on it.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(gif.file->SavedImages[frame].ImageDesc.Width, 64);
    EXPECT_EQ(gif.file->SavedImages[frame].ImageDesc.Left, 0);
  }
  // Object 2 (16x24) at the top left, colour 0 around it.
  EXPECT_EQ(gif.pixel(1, 2 * 15 + 1, 2 * 23 + 1), pattern_pixel(2, 15, 23));
  // The first column to the right of the object, then the first row below it.
  EXPECT_EQ(gif.pixel(1, 2 * 16, 0), 0);
  EXPECT_EQ(gif.pixel(1, 0, 2 * 24), 0);
  EXPECT_EQ(gif.pixel(0, 63, 63), pattern_pixel(1, 31, 31));
}

// Objects outside --from and --to do not count for the size of the canvas.
TEST(ExportGif, TheCanvasFitsTheObjectsOfTheRangeOnly) {
  ToolDirectory dir;
  // The two 32 x 32 objects stand just outside the range at either end, so counting one of them
  // would make the canvas 32 x 32.
  dir.write("t.Z4", z4_of({9, 1, 4, 9}));
  ASSERT_EQ(dir.run("export t.Z4 a.gif --from 1 --to 2").status, 0);
  const Gif gif(dir.path("a.gif"));
  ASSERT_NE(gif.file, nullptr);
  EXPECT_EQ(gif.file->SWidth, 16);
  EXPECT_EQ(gif.file->SHeight, 24);
  // Both --from and --to are inclusive.
  EXPECT_EQ(gif.file->ImageCount, 2);
}

TEST(ExportGif, DelaysKeepThePlayersTimeOverTheWholeAnimation) {
  // Wait 5 (the player's default): 13 display frames an object.
  const std::vector<int> delays = cli::gif_delays(7, 5);
  int total = 0;
  for (const int delay : delays) {
    // One object lasts 18.57 hundredths. Always rounding up to 19 would add up to 133 instead of
    // 130, so some delays have to be 18.
    EXPECT_TRUE(delay == 18 || delay == 19) << delay;
    total += delay;
  }
  EXPECT_EQ(total, 130);                                    // 7 x 13 / 70 s
  // 33/70 s is 47.14 hundredths, rounded down.
  EXPECT_EQ(cli::gif_delays(1, 15), std::vector<int>{47});  // 33 frames
}

}  // namespace
