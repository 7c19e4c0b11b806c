// The PCX writer's header and run-length codes, the decoder's exception for 192 and its
// limit, and files of other programs in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "files/foreign_pcx.h"
#include "files/pcx_reader.h"
#include "files/pcx_writer.h"
#include "support/bytes.h"

namespace {

using files_testing::Bytes;
using files_testing::ForeignPcx;
using files_testing::Palette8;
using testing_support::join;

// A scan line from runs of (value, count), 320 pixels in all.
Bytes line_of(std::initializer_list<std::pair<int, int>> runs) {
  // The counts must add up to 320, since codes_of_line takes 320 bytes from the line whatever its
  // size is.
  Bytes line;
  for (const auto& [value, count] : runs) line.insert(line.end(), count, value);
  EXPECT_EQ(line.size(), 320u);
  return line;
}

// Gathers the bytes the encoder hands to its callback, in the order they come, so that a test can
// compare all codes of a line at once. The span has a fixed extent, which makes a full line of 320
// pixels the precondition.
Bytes codes_of_line(const Bytes& line) {
  Bytes codes;
  files::encode_pcx_scan_line(std::span<const std::uint8_t, 320>(line.data(), 320),
                              [&](std::uint8_t byte) { codes.push_back(byte); });
  return codes;
}

// Builds the codes of long runs: repeated({255, 171}, 5) is ten bytes that stand for 5 * 63 = 315
// pixels. With times 0 the result is empty.
Bytes repeated(const Bytes& part, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct LineCase {
  const char* what;
  Bytes line;
  Bytes codes;
};

// A run is written as 192 + count and then the value, with at most 63 pixels to a pair, so 320 = 5
// * 63 + 5 becomes five times 255 and once 197. A bare byte of 193 or more would read back as a
// count, which is why even a single pixel of such a value needs the pair 193, value. The writer
// gives 192 a pair as well, although the decoder also takes it bare.
TEST(PcxWriter, CodesOfAScanLine) {
  // The last run of each line fills it up to 320 and shows the remainder: 312 = 4 * 63 + 60 ends
  // in 252, 317 = 5 * 63 + 2 in 194, 192 = 3 * 63 + 3 in 195. A pixel left over after 63 follows
  // the rule for single pixels: 0 goes bare, 200 goes as 193, 200.
  const LineCase cases[] = {
      {"320 pixels of 171: five runs of 63 and one of 5", line_of({{171, 320}}),
       join({repeated({255, 171}, 5), {197, 171}})},
      {"single pixels of 192, 193 and 255 take a count, 191 does not",
       line_of({{1, 1}, {192, 1}, {1, 1}, {193, 1}, {1, 1}, {255, 1}, {1, 1}, {191, 1}, {2, 312}}),
       join({{1, 193, 192, 1, 193, 193, 1, 193, 255, 1, 191}, repeated({255, 2}, 4), {252, 2}})},
      {"two equal small pixels take a count too", line_of({{5, 2}, {6, 1}, {7, 317}}),
       join({{194, 5, 6}, repeated({255, 7}, 5), {194, 7}})},
      {"a run of 64 is a run of 63 and a single pixel", line_of({{0, 64}, {200, 64}, {9, 192}}),
       join({{255, 0, 0, 255, 200, 193, 200}, repeated({255, 9}, 3), {195, 9}})},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(codes_of_line(c.line), c.codes);
  }
}

// Two equal pixels at the end of one line and the start of the next are two runs.
TEST(PcxWriter, ARunNeverContinuesIntoTheNextLine) {
  Bytes picture(files::pcx_pixel_count, 0);
  // Pixels 318 and 319 end the first line, 320 and 321 begin the second. An encoder that ran on
  // across the border would give 196, 7 once instead of 194, 7 twice.
  picture[318] = picture[319] = picture[320] = picture[321] = 7;
  Bytes codes;
  files::encode_pcx_pixels(files::PcxPixels(picture.data(), files::pcx_pixel_count),
                           [&](std::uint8_t byte) { codes.push_back(byte); });
  const Bytes zeros_318 = join({repeated({255, 0}, 5), {195, 0}});
  const Bytes expected = join({zeros_318, {194, 7}, {194, 7}, zeros_318});
  // Only the first two lines are compared. std::equal takes its length from expected, so a shorter
  // result has to end the test here.
  ASSERT_GE(codes.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), codes.begin()));
}

TEST(PcxWriter, HeaderOfAVersion5PictureOf320x200) {
  const files::PcxHeader header = files::pcx_header();
  Bytes expected(128, 0);
  // Two-byte fields have the low byte first: bytes 8 and 9 give 63 + 256 = 319, the last column,
  // and 12 and 13 as well as 66 and 67 give 64 + 256 = 320. The whole header is compared, so each
  // offset not listed must be 0.
  const std::pair<int, int> fields[] = {{0, 10}, {1, 5},    {2, 1},   {3, 8},  {8, 63},
                                        {9, 1},  {10, 199}, {12, 64}, {13, 1}, {14, 200},
                                        {65, 1}, {66, 64},  {67, 1},  {68, 1}};
  for (const auto& [offset, value] : fields) expected[offset] = static_cast<std::uint8_t>(value);
  EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
}

TEST(PcxWriter, AFileIsHeaderCodesMarkAndPalette) {
  // One colour makes the size predictable: a line of 320 equal pixels takes six pairs, 12 bytes,
  // so the mark stands at 128 + 2400 = 2528 and the file has 3297 bytes.
  const Bytes picture(files::pcx_pixel_count, 171);
  Palette8 palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 5);
  const Bytes file = files::encode_pcx_file(files::PcxPixels(picture.data(), picture.size()),
                                            files::PcxPalette(palette.data(), palette.size()));
  ASSERT_EQ(file.size(), 128u + 200 * 12 + 1 + 768);
  const files::PcxHeader header = files::pcx_header();
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
  EXPECT_EQ(file[128 + 200 * 12], 12);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.end() - 768));
}

// The decoder ----------------------------------------------------------------------

struct DecodeCase {
  const char* what;
  Bytes data;
  // Compared with the start of the picture only; pixels below is the count for the whole data.
  Bytes first_pixels;
  std::size_t pixels;
  bool overran;
};

TEST(PcxDecoder, CountsAndThePixel192) {
  // 55 pixels are left to fill, so the count byte 192 + 55 = 247 completes the picture and 248 is
  // one too many. The 55 that fit are still written then, and pixels is 64000 in both cases.
  const Bytes full_picture = repeated({255, 4}, 1015);  // 63,945 pixels
  const DecodeCase cases[] = {
      {"193 then 192 gives one pixel of 192", {193, 192, 5}, {192, 5}, 2, false},
      {"a lone 192 is one pixel of 192", {192, 192, 7}, {192, 192, 7}, 3, false},
      {"255 gives 63 pixels of the next byte", {255, 9, 1}, Bytes(63, 9), 64, false},
      {"a count byte with no value after it gives nothing", {1, 2, 200}, {1, 2}, 2, false},
      {"a run past the 64,000th pixel stops there", join({full_picture, {248, 6}}), Bytes(4, 4),
       64000, true},
      {"one more pixel after the 64,000th overruns", join({full_picture, {247, 6}, {1}}),
       Bytes(4, 4), 64000, true},
      {"exactly 64,000 pixels do not overrun", join({full_picture, {247, 6}}), Bytes(4, 4), 64000,
       false},
      {"a lone count byte after the last pixel yields nothing",
       join({full_picture, {247, 6}, {200}}), Bytes(4, 4), 64000, false},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One byte longer than the area the decoder is given, so that the index decoding.pixels exists
    // even after a full picture and a write just past the end is noticed. No case has a pixel of
    // 0xEE.
    auto picture = std::make_unique<std::array<std::uint8_t, 64001>>();
    picture->fill(0xEE);
    const files::PcxDecoding decoding = files::decode_pcx_image(
        c.data, files::PcxPixelArea(picture->data(), files::pcx_pixel_count));
    EXPECT_EQ(decoding.pixels, c.pixels);
    EXPECT_EQ(decoding.overran, c.overran);
    EXPECT_TRUE(std::equal(c.first_pixels.begin(), c.first_pixels.end(), picture->begin()));
    EXPECT_EQ((*picture)[decoding.pixels], 0xEE) << "nothing written after the last pixel";
    // Counting without a picture to write to must come to the same result, overrun included.
    const files::PcxDecoding counted = files::count_pcx_pixels(c.data);
    EXPECT_EQ(counted.pixels, c.pixels);
    EXPECT_EQ(counted.overran, c.overran);
  }
}

// The decoder reads a code at a time as below; what it does faster for long data must
// give the same pixels, counts and overrun, and write nothing after the last pixel of
// data that ends short of the picture.
struct Reference {
  Bytes pixels;
  bool overran = false;
};

Reference decode_one_code_at_a_time(const Bytes& data) {
  Reference result;
  for (std::size_t at = 0; at < data.size() && !result.overran; ++at) {
    std::size_t times = 1;
    // 192 stays below the limit and is a pixel itself; 193 is a count of 1 and 255 a count of 63.
    if (data[at] >= 193) {
      // This comes before the test for a full picture, so a count byte at the very end is never an
      // overrun.
      if (at + 1 == data.size()) break;
      times = data[at] - 192u;
      // From here on data[at] is the value to store, for a pair as for a single pixel.
      ++at;
    }
    if (result.pixels.size() == 64000) {
      result.overran = true;
      break;
    }
    // With 63,945 pixels stored and a count of 56, 55 fit; the one left over sets overran, which
    // also ends the loop.
    const std::size_t fitting = std::min(times, 64000 - result.pixels.size());
    result.overran = fitting < times;
    result.pixels.insert(result.pixels.end(), fitting, data[at]);
  }
  return result;
}

// Bytes of a busy picture: mostly single pixels, counts of every length among them, and
// long runs now and then.
Bytes mixed_codes(std::size_t length, std::uint32_t seed) {
  Bytes data(length);
  for (std::uint8_t& byte : data) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each run and a
    // failure can be repeated from its trace.
    seed = seed * 1103515245u + 12345u;
    const std::uint32_t pick = (seed >> 16) % 100;
    // Picks 0 to 69 give a byte below 192, 70 to 96 one from 193 to 207 (counts 1 to 15), and 97
    // to 99 one from 240 to 255 (counts 48 to 63). Behind a count byte each of them is a value,
    // even one of 193 or more.
    byte = static_cast<std::uint8_t>(pick < 70   ? (seed >> 8) % 192
                                     : pick < 97 ? 193 + (seed >> 8) % 15
                                                 : 240 + (seed >> 8) % 16);
  }
  return data;
}

TEST(PcxDecoder, LongDataDecodesAsOneCodeAtATime) {
  // Lengths about where a faster reading could start or stop, well short of the
  // picture, and beyond it.
  const std::size_t lengths[] = {0,    1,     15,    16,    17,    31,    32,    33,   48,
                                 49,   50,    51,    52,    64,    100,   1000,  1001, 5000,
                                 9999, 20000, 40000, 60000, 63999, 64000, 64001, 70000};
  for (const std::size_t length : lengths) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << length << " bytes, seed " << seed);
      const Bytes data = mixed_codes(length, seed);
      const Reference expected = decode_one_code_at_a_time(data);
      auto picture = std::make_unique<std::array<std::uint8_t, 64000>>();
      // mixed_codes cannot produce 0xEE, which is 238 and lies between 207 and 240, so a byte of
      // it in the picture is one the decoder did not write.
      picture->fill(0xEE);
      const files::PcxDecoding decoding =
          files::decode_pcx_image(data, files::PcxPixelArea(picture->data(), 64000));
      // Fatal, because the ranges compared below are built from this count.
      ASSERT_EQ(decoding.pixels, expected.pixels.size());
      EXPECT_EQ(decoding.overran, expected.overran);
      EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(), picture->begin()));
      EXPECT_TRUE(std::all_of(picture->begin() + static_cast<std::ptrdiff_t>(decoding.pixels),
                              picture->end(), [](std::uint8_t v) { return v == 0xEE; }))
          << "nothing written after the last pixel";
      const files::PcxDecoding counted = files::count_pcx_pixels(data);
      EXPECT_EQ(counted.pixels, decoding.pixels);
      EXPECT_EQ(counted.overran, decoding.overran);
    }
  }
}

// Both directions with other programs -----------------------------------------------

// Every value but the reserved 170 and 171, in short and long runs across the lines.
Bytes test_picture() {
  Bytes picture(files::pcx_pixel_count);
  std::uint32_t seed = 1;
  // The header has no step: the inner loop moves i on and cuts the last run at the end of the
  // picture.
  for (std::size_t i = 0; i < picture.size();) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t run = 1 + (seed >> 16) % (i % 3 == 0 ? 3 : 90);
    std::uint8_t value = static_cast<std::uint8_t>(seed >> 24);
    if (value == 170 || value == 171) value = 192;
    for (std::size_t k = 0; k < run && i < picture.size(); ++k) picture[i++] = value;
  }
  // The runs alone might miss a value, so each one gets a pixel of its own; the last, 255 * 250 =
  // 63,750, is still inside. 170 becomes 0 here, and the pixel that has just received 171 is set
  // to 1 below.
  for (int v = 0; v < 256; ++v) picture[static_cast<std::size_t>(v) * 250] = v == 170 ? 0 : v;
  picture[171 * 250] = 1;
  return picture;
}

Palette8 test_palette() {
  Palette8 palette{};
  // The three channels run differently, so swapped or shifted bytes show: entry 100 is 100, 155,
  // 144.
  for (int k = 0; k < 256; ++k) {
    palette[k * 3] = static_cast<std::uint8_t>(k);
    palette[k * 3 + 1] = static_cast<std::uint8_t>(255 - k);
    palette[k * 3 + 2] = static_cast<std::uint8_t>((k * 4) & 0xFC);
  }
  return palette;
}

TEST(PcxFiles, OurFilesReadAsStrictReadersReadThem) {
  const Bytes picture = test_picture();
  const Palette8 palette = test_palette();
  const Bytes file = files::encode_pcx_file(files::PcxPixels(picture.data(), picture.size()),
                                            files::PcxPalette(palette.data(), palette.size()));
  // The reader comes from the test support and not from files::, so an error shared by the writer
  // and its own decoder would still show.
  const auto reading = files_testing::read_foreign_pcx(file);
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->pixels, picture);
  EXPECT_EQ(reading->palette, palette);
}

struct ForeignCase {
  const char* what;
  ForeignPcx how;
};

TEST(PcxFiles, FilesOfOtherProgramsDecodeToTheirPixels) {
  // Starts from the default ForeignPcx and applies one change, so a failing case points to the
  // fields it names.
  auto with = [](auto change) {
    ForeignPcx how;
    change(how);
    return how;
  };
  const ForeignCase cases[] = {
      {"as most editors write it", ForeignPcx{}},
      {"300 dpi and the EGA palette filled", with([](ForeignPcx& h) {
         h.dpi = 300;
         h.ega_palette_filled = true;
       })},
      {"pairs written as two bytes", with([](ForeignPcx& h) { h.pairs_as_two_bytes = true; })},
      {"runs across the lines", with([](ForeignPcx& h) { h.runs_across_lines = true; })},
      {"a window that does not start at 0", with([](ForeignPcx& h) {
         h.x_min = 100;
         h.y_min = 20;
       })},
      {"version 3 and palette info 2", with([](ForeignPcx& h) {
         h.version = 3;
         h.palette_info = 2;
       })},
      {"version 0", with([](ForeignPcx& h) { h.version = 0; })},
      {"version 2", with([](ForeignPcx& h) { h.version = 2; })},
      {"version 4", with([](ForeignPcx& h) { h.version = 4; })},
  };
  const Bytes picture = test_picture();
  const Palette8 palette = test_palette();
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = files_testing::write_foreign_pcx(picture, palette, c.how);
    // A new picture for each case, so that no pixels of the file before can pass for those of this
    // one.
    auto decoded = std::make_unique<files::PcxPicture>();
    ASSERT_EQ(files::decode_pcx_file(file, *decoded), files::PcxProblem::none);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), decoded->pixels.begin()));
    EXPECT_EQ(decoded->palette, palette);
  }
}

}  // namespace
