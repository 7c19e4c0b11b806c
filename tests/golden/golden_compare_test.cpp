// The golden-screen comparison itself: the reference written when missing, the ACTUAL
// picture and the report on a mismatch, and the pointer in or out of the picture.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/video.h"
#include "support/golden.h"
#include "support/screen_checks.h"
#include "support/temporary_directory.h"

namespace {

using testing_support::actual_path_for;
using testing_support::picture_matches_reference;
using testing_support::PointerInPicture;
using testing_support::render_picture;
using testing_support::ScreenPicture;

// A picture with a little pattern, so that a reference read back wrongly shows.
ScreenPicture patterned_picture() {
  ScreenPicture picture{};
  for (std::size_t i = 0; i < picture.size(); ++i) {
    // An odd multiplier keeps the low 24 bits distinct for all 64000 pixels, so a swapped or
    // shifted pixel changes the picture. Pixel 0 is 0xFF000000 and pixel 1 is 0xFF3779B1; the top
    // byte stays opaque.
    picture[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u) & 0xFFFFFFu);
  }
  return picture;
}

class GoldenCompare : public ::testing::Test {
 protected:
  // Must stay declared before reference, whose initialiser calls directory.path(); members are
  // initialised in order of declaration. Each test has its own fixture object, so it starts with
  // no reference.
  testing_support::TemporaryDirectory directory{"vgasprite-golden"};
  std::filesystem::path reference = directory.path() / "shot.png";
};

TEST_F(GoldenCompare, MissingReferenceIsWrittenAndFailsThenMatches) {
  const ScreenPicture picture = patterned_picture();

  // The first comparison has nothing to compare with: it writes the picture and still fails, so a
  // new reference cannot pass unnoticed. The second call reads that file back.
  const ::testing::AssertionResult first = picture_matches_reference(reference, picture);
  EXPECT_FALSE(first);
  EXPECT_NE(std::string(first.message()).find("no reference"), std::string::npos)
      << first.message();
  ASSERT_TRUE(std::filesystem::exists(reference));

  EXPECT_TRUE(picture_matches_reference(reference, picture)) << "the written file reads back equal";
  EXPECT_FALSE(std::filesystem::exists(actual_path_for(reference)));
}

TEST_F(GoldenCompare, MismatchReportsCountAndFirstPixelAndWritesActual) {
  const ScreenPicture picture = patterned_picture();
  ASSERT_FALSE(picture_matches_reference(reference, picture));  // writes the reference

  ScreenPicture changed = picture;
  // Pixels lie row by row, so x 5, y 3 is index 3 * 320 + 5 = 965. The report gives the colour
  // without its alpha byte, as #102030.
  changed[3 * platform::screen_width + 5] = 0xFF102030u;     // x 5, y 3
  // One step in one channel must count as a difference, which rules out a tolerance in the
  // comparison.
  changed[199 * platform::screen_width + 319] ^= 0x000001u;  // the last pixel, blue by one
  const ::testing::AssertionResult result = picture_matches_reference(reference, changed);
  EXPECT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("in 2 pixels"), std::string::npos) << message;
  EXPECT_NE(message.find("x 5, y 3: #102030"), std::string::npos) << message;
  EXPECT_NE(message.find("; x 319, y 199: #"), std::string::npos) << "the second too: " << message;

  const std::filesystem::path actual = actual_path_for(reference);
  EXPECT_EQ(actual.filename(), "shot-ACTUAL.png");
  ASSERT_TRUE(std::filesystem::exists(actual));
  // Here the ACTUAL file itself serves as the reference. This has to come before the next
  // comparison, whose match deletes that file.
  EXPECT_TRUE(picture_matches_reference(actual, changed)) << "ACTUAL holds the changed screen";
  EXPECT_TRUE(picture_matches_reference(reference, picture)) << "the reference is untouched";
  EXPECT_FALSE(std::filesystem::exists(actual)) << "a match removes the old ACTUAL picture";
}

// Many differences: the first few are listed, the rest counted; the report stays short.
TEST_F(GoldenCompare, AWhollyOtherScreenListsItsFirstPixelsOnly) {
  const ScreenPicture picture = patterned_picture();
  ASSERT_FALSE(picture_matches_reference(reference, picture));  // writes the reference
  ScreenPicture changed = picture;
  // Flipping the lowest green bit makes each of the 64000 pixels differ by the smallest step.
  for (std::uint32_t& pixel : changed) pixel ^= 0x000100u;
  const ::testing::AssertionResult result = picture_matches_reference(reference, changed);
  EXPECT_FALSE(result);
  const std::string message = result.message();
  // Eight pixels are listed, x 0 to 7 of the top row, which leaves 64000 - 8 = 63992 for the
  // count.
  EXPECT_NE(message.find("x 7, y 0: #"), std::string::npos) << message;
  EXPECT_EQ(message.find("x 8, y 0: #"), std::string::npos) << message;
  EXPECT_NE(message.find("(and 63992 more)"), std::string::npos) << message;
  EXPECT_LT(message.size(), 800u) << message;
}

// Copies of video memory compare the same way.
TEST(ScreenRows, ADifferenceNamesItsPixelsNotTheBytesWhole) {
  // Two rows of 320 pixels. The third argument of pixels_agree is the screen row of the first one,
  // so index 5 is reported at y 166 and index 320 + 319 at y 167.
  std::vector<std::uint8_t> expected(2 * platform::screen_width, 9);
  std::vector<std::uint8_t> actual = expected;
  EXPECT_TRUE(testing_support::pixels_agree(actual, expected, 166));
  actual[5] = 7;
  actual[platform::screen_width + 319] = 0;
  const ::testing::AssertionResult result = testing_support::pixels_agree(actual, expected, 166);
  EXPECT_FALSE(result);
  EXPECT_EQ(
      std::string(result.message()),
      "2 pixels differ, the first at x 5, y 166: 7 instead of 9; x 319, y 167: 0 instead of 9");
  // Now all 640 pixels differ, 1 against 9; eight are listed and 632 counted.
  for (std::uint8_t& pixel : actual) pixel = 1;
  const std::string many = testing_support::pixels_agree(actual, expected).message();
  EXPECT_NE(many.find("(and 632 more)"), std::string::npos) << many;
  EXPECT_LT(many.size(), 400u) << many;
  // Three bytes against 640: unequal lengths must give a failure.
  EXPECT_FALSE(testing_support::pixels_agree(std::vector<std::uint8_t>(3), expected));
}

TEST_F(GoldenCompare, ReferenceOfAnotherSizeOrNoPngFails) {
  {
    std::vector<std::uint8_t> rgb(10 * 10 * 3, 0);
    // The simplified libpng API wants the structure zeroed and its version set before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 10;
    image.height = 10;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng work out the row length from width and format. The call
    // returns nonzero on success.
    ASSERT_NE(png_image_write_to_file(&image, reference.c_str(), 0, rgb.data(), 0, nullptr), 0);
    png_image_free(&image);
  }
  ::testing::AssertionResult result = picture_matches_reference(reference, patterned_picture());
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("is 10x10, not 320x200"), std::string::npos)
      << result.message();

  // Twenty bytes keep the 8-byte PNG signature but cut the header chunk off after its width field,
  // so the file starts like a PNG and cannot be decoded.
  std::filesystem::resize_file(reference, 20);
  result = picture_matches_reference(reference, patterned_picture());
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("PNG"), std::string::npos) << result.message();
}

TEST(GoldenNames, OnlyPlainFileNamesAreTaken) {
  // An empty name, a path upwards, a subdirectory and a space: each must be refused with a message
  // about the name, with no screen prepared beforehand.
  for (const char* name : {"", "../escape", "a/b", "with space"}) {
    const ::testing::AssertionResult result = testing_support::screen_matches(name);
    EXPECT_FALSE(result) << name;
    EXPECT_NE(std::string(result.message()).find("not a plain file name"), std::string::npos)
        << result.message();
  }
}

TEST(GoldenRender, PointerIsDrawnOrLeftOutAndTheDriverIsUntouched) {
  platform::reset_machine();
  platform::Machine& pc = platform::machine();
  pc.vga.mode = platform::mode_13h;
  // One colour over the whole screen, so that a pixel of another colour in the shown picture can
  // only come from the pointer.
  pc.vga.memory.fill(1);
  // The DAC holds three values per colour, so index 3 is the red part of colour 1. Its 6-bit
  // maximum of 63 must come out as 0xFF.
  pc.vga.dac[3] = 63;  // colour 1 is bright red
  // At counter 0 the driver shows the pointer; below 0 it is hidden.
  pc.mouse.show_counter = 0;
  // In mode 13h the driver counts x in half pixels, so 200 means column 100, while y is the plain
  // row.
  pc.mouse.x = 2 * 100;
  pc.mouse.y = 50;

  const ScreenPicture shown = render_picture(PointerInPicture::as_shown);
  const ScreenPicture hidden = render_picture(PointerInPicture::hidden);
  // Leaving the pointer out of a picture must not go through the driver's own counter, or the
  // program's pointer state would change.
  EXPECT_EQ(pc.mouse.show_counter, 0);

  const std::uint32_t red = 0xFFFF0000u;
  std::size_t covered = 0;
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    // ASSERT ends the test at the first wrong pixel instead of reporting up to 64000 of them.
    ASSERT_EQ(hidden[i], red) << "pixel " << i;
    if (shown[i] != red) {
      ++covered;
      const std::size_t x = i % platform::screen_width;
      const std::size_t y = i / platform::screen_width;
      // The pointer may touch only its 16 x 16 cell, columns 100 to 115 and rows 50 to 65.
      EXPECT_TRUE(x >= 100 && x < 116 && y >= 50 && y < 66) << x << "," << y;
    }
  }
  // Without this count, a pointer that is not drawn at all would pass, because the cell check
  // above would not run.
  EXPECT_GT(covered, 0u) << "the shown pointer changes pixels at its place";
  platform::reset_machine();
}

}  // namespace
