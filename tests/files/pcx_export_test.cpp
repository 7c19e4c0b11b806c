// Key S: the PCX name entry, the layout of the objects, the file as it is written, and
// what stays when writing fails.
#include "files/pcx_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "buffer/strip.h"
#include "core/cp437.h"
#include "files/pcx_reader.h"
#include "files/pcx_writer.h"
#include "files/picture_fixture.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/golden.h"
#include "support/screen_checks.h"

namespace {

using files_testing::Bytes;
using files_testing::store_objects;
using testing_support::text_shows;

// The PCX name entry ------------------------------------------------------------------

std::string pcx_name_positions(int count) {
  // Copies positions as they stand, trailing blanks included, so a test sees the padding too.
  const auto& name = files::pcx_name_buffer();
  return std::string(name.begin(), name.begin() + count);
}

struct NameCase {
  const char* what;
  std::vector<std::string> keys;
  // Eight positions for typing and the ninth, which stays blank even when a ninth character is
  // typed.
  const char* name;  // positions 0..8
  files::PcxName result;
  // Taken before the last key because that key ends the entry and the band is cleared. The
  // underscore is the cursor; after eight characters it stands in the ninth column, next to the
  // frame.
  const char* row_22;  // columns 0..15 before the last key
};

TEST(PcxNameEntry, KeyRules) {
  // clang-format off
  const NameCase cases[] = {
      {"a name of eight characters", {"ABCDEFGH", "<Enter>"}, "ABCDEFGH ", files::PcxName::accepted, "║NAME:ABCDEFGH_║"},
      {"a ninth character is ignored", {"ABCDEFGHI", "<Enter>"}, "ABCDEFGH ", files::PcxName::accepted, "║NAME:ABCDEFGH_║"},
      {"Esc cancels with the name blank", {"<Esc>"}, "         ", files::PcxName::cancelled, "║NAME:_        ║"},
      {"Esc after typing keeps what was typed", {"AB", "<Esc>"}, "AB       ", files::PcxName::cancelled, "║NAME:AB_      ║"},
      {"Backspace moves the cursor onto the removed character", {"ABC", "<Backspace>", "<Enter>"}, "AB       ", files::PcxName::accepted, "║NAME:AB_      ║"},
      {"Backspace after eight characters", {"ABCDEFGH", "<Backspace>", "<Enter>"}, "ABCDEFG  ", files::PcxName::accepted, "║NAME:ABCDEFG_ ║"},
      {"Backspace with nothing typed is ignored", {"<Backspace>", "A", "<Enter>"}, "A        ", files::PcxName::accepted, "║NAME:A_       ║"},
      {"Tab and colon are ignored", {"A", "<Tab>", ":", "B", "<Enter>"}, "AB       ", files::PcxName::accepted, "║NAME:AB_      ║"},
      {"keys without a character are not typed", {"A", "<Left>", "<Up>", "<F1>", "<Home>", "B", "<Enter>"}, "AB       ", files::PcxName::accepted, "║NAME:AB_      ║"},
      {"Enter with nothing typed", {"<Enter>"}, "         ", files::PcxName::accepted, "║NAME:_        ║"},
  };
  // clang-format on
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    std::vector<std::string> keys = c.keys;
    // The last key is played apart, so that the screen check falls between the typing and the end
    // of the entry.
    const std::string last = keys.back();
    keys.pop_back();
    files_testing::play_keys(harness.script(), keys);
    checks.add(harness.script(), [&] {
      EXPECT_TRUE(text_shows(21, 0, core::cp437("╔══════════════╗")));
      EXPECT_TRUE(text_shows(22, 0, core::cp437(c.row_22)));
      EXPECT_TRUE(text_shows(23, 0, core::cp437("╚══════════════╝")));
      EXPECT_LT(platform::machine().mouse.show_counter, 0) << "the pointer is hidden";
    });
    files_testing::play_keys(harness.script(), {last});
    files_testing::attach_editor_screen(harness);
    // An old name in the buffer shows that the entry blanks it first: with Esc alone, nine blanks
    // are expected and not OLDNAME.
    std::copy_n("OLDNAME", 7, files::pcx_name_buffer().begin());
    // The pointer is visible at the start, so a negative counter during the entry and 0 after it
    // show that the entry hides it and brings it back.
    platform::mouse_show();

    EXPECT_EQ(files::enter_pcx_name(), c.result);

    EXPECT_EQ(pcx_name_positions(9), c.name);
    // Everything behind the ninth position is compared, the closing zero included: 9 + 2 blanks +
    // 4 + 1 makes 16 bytes. Neither typing nor Esc may change this part.
    EXPECT_EQ(std::string(files::pcx_name_buffer().begin() + 9, files::pcx_name_buffer().end()),
              std::string("  .pcx") + '\0');
    EXPECT_EQ(files::pcx_name_cancelled(), c.result == files::PcxName::cancelled ? 1 : 0);
    EXPECT_EQ(platform::machine().mouse.show_counter, 0);
    EXPECT_TRUE(testing_support::area_is(0, 166, 319, 199, core::frame_color)) << "band cleared";
  }
}

// The layout -----------------------------------------------------------------------------

struct Place {
  // Top left pixel of an object on the 320 x 200 screen.
  int x;
  int y;
};

// Objects are told apart by colour: the largest layout here has 50 objects, with values from 1 to
// 1 + 49 * 5 = 246. From k = 51 on the byte would wrap.
std::uint8_t colour_of(int k) {
  return static_cast<std::uint8_t>(1 + k * 5);
}

// The screen of the export: background 171 with each object at its place.
Bytes expected_layout(const std::vector<int>& sizes, const std::vector<Place>& places) {
  // Nothing is clipped, so each place must leave room for its object, and sizes needs an entry for
  // each place. Object 17 of the eighteen, at (1, 18), starts at byte 18 * 320 + 1 = 5761.
  Bytes screen(platform::screen_bytes, core::frame_color);
  for (std::size_t k = 0; k < places.size(); ++k) {
    const core::ObjectSize size = core::object_size(sizes[k]);
    for (int r = 0; r < size.height; ++r) {
      for (int c = 0; c < size.width; ++c) {
        screen[static_cast<std::size_t>((places[k].y + r) * 320 + places[k].x + c)] =
            colour_of(static_cast<int>(k));
      }
    }
  }
  return screen;
}

// Objects of the sizes, object k in colour_of(k).
void store_sized_objects(const std::vector<int>& sizes) {
  auto& buffer = core::storage().object_buffer;
  buffer.fill(0);
  // Objects start at position 1, each as separator, size index and width * height pixels, and the
  // terminator follows the last one.
  std::size_t at = 1;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const core::ObjectSize size = core::object_size(sizes[k]);
    buffer[at++] = core::object_separator;
    buffer[at++] = static_cast<std::uint8_t>(sizes[k]);
    for (int i = 0; i < size.width * size.height; ++i)
      buffer[at++] = colour_of(static_cast<int>(k));
  }
  buffer[at] = core::buffer_terminator;
  core::state().object_count = static_cast<std::uint8_t>(sizes.size());
  // Neither position 0 nor the terminator counts: one 16 x 16 object fills positions 1 to 258, the
  // terminator is at 259, and 258 bytes are used. The sum must fit 16 bits; the largest layout, 39
  // objects of 32 x 32, takes 39 * 1026 = 40,014.
  core::set_bytes_used(static_cast<std::uint16_t>(at - 1));
}

struct LayoutCase {
  const char* name;
  // sizes[k] and places[k] belong to the same object, so both lists need the same length.
  std::vector<int> sizes;
  std::vector<Place> places;
};

std::vector<int> times(int count, int size_index) {
  return std::vector<int>(static_cast<std::size_t>(count), size_index);
}

std::vector<Place> grid(int count, int per_line, int step_x, int step_y) {
  // The steps are the object's size plus one pixel of gap, and the first object stands at (1, 1).
  // With 17 per line and steps of 17, object 16 is at (273, 1) and object 17 at (1, 18).
  std::vector<Place> places;
  for (int k = 0; k < count; ++k)
    places.push_back({1 + step_x * (k % per_line), 1 + step_y * (k / per_line)});
  return places;
}

LayoutCase mixed_heights() {
  // A 16 x 32 object first, then 16 x 16: the second line starts below the tall one.
  LayoutCase c{"MixedHeights", times(1, 7), {{1, 1}}};
  // Object 0 is already in the initializer. The tall object sets the height of its line, so object
  // 17 goes to row 1 + 32 + 1 = 34; below objects of 16 rows alone it would be 18.
  for (int k = 1; k < 19; ++k) {
    c.sizes.push_back(1);
    c.places.push_back(k < 17 ? Place{1 + 17 * k, 1} : Place{1 + 17 * (k - 17), 34});
  }
  return c;
}

class Layout : public files_testing::PictureScript,
               public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PlacesTheObjectsAndWritesThePictureShown) {
  const LayoutCase& layout = GetParam();
  // These calls only queue steps, which play inside run(). The lambdas fill shown and dac there,
  // so both can be compared only after it.
  at_start([&] { store_sized_objects(layout.sizes); });
  keys({"S", "LAYOUT", "<Enter>"});
  Bytes shown;
  std::array<std::uint8_t, 768> dac{};
  // Falls between Enter and Space, while the layout is on the screen, and so catches the very
  // picture and colours the file has to hold.
  check([&] {
    shown = testing_support::whole_screen();
    dac = platform::machine().vga.dac;
  });
  keys({"<Space>"});
  script().ms(1500);
  run();

  EXPECT_EQ(shown, expected_layout(layout.sizes, layout.places));
  const Bytes file = harness.read_file("LAYOUT.pcx");
  auto picture = std::make_unique<files::PcxPicture>();
  ASSERT_EQ(files::decode_pcx_file(file, *picture), files::PcxProblem::none);
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), picture->pixels.begin()));
  // The VGA DAC holds 6 bits a channel and the file has bytes: 63 is stored as 252.
  for (std::size_t i = 0; i < dac.size(); ++i) {
    ASSERT_EQ(picture->palette[i], dac[i] * 4) << "palette byte " << i;
  }

  // read_pcx takes the written file back: mode 0 the picture alone, mode 1 its palette
  // too, each value divided by 4 again.
  auto& buffer = core::storage().picture;
  buffer.fill(0xEE);
  const files::PcxPixelArea area(buffer.data(), files::pcx_pixel_count);
  // Puts the editor's colours back after the export, so that mode 0 can be seen to leave the DAC
  // alone and mode 1 to load the colours of the file.
  platform::set_palette_block(0, 256, core::storage().palette.data());
  const std::array<std::uint8_t, 768> editor_dac = platform::machine().vga.dac;
  // The name is padded to eight positions as in the name buffer, while the file on disk is
  // LAYOUT.pcx; read_pcx has to find it all the same.
  ASSERT_EQ(files::read_pcx(0, "LAYOUT  .pcx", area), files::ReadPcx::done);
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), buffer.begin()));
  EXPECT_TRUE(std::all_of(buffer.begin() + 64000, buffer.end(), [](auto v) { return v == 0xEE; }));
  EXPECT_EQ(platform::machine().vga.dac, editor_dac);
  // Filled again, so that the pixels of the first reading cannot pass for those of the second.
  buffer.fill(0xEE);
  ASSERT_EQ(files::read_pcx(1, "LAYOUT  .pcx", area), files::ReadPcx::done);
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), buffer.begin()));
  EXPECT_EQ(platform::machine().vga.dac, dac);
}

// Size index 1 is 16 x 16, 7 is 16 x 32 and 9 is 32 x 32. Eighteen objects at 17 to a line put
// exactly one on the second line.
INSTANTIATE_TEST_SUITE_P(
    Objects, Layout,
    ::testing::Values(LayoutCase{"One16x16", times(1, 1), {{1, 1}}},
                      LayoutCase{"Eighteen16x16", times(18, 1), grid(18, 17, 17, 17)},
                      LayoutCase{"ThirtyNine32x32", times(39, 9), grid(39, 9, 33, 33)},
                      LayoutCase{"Fifty16x32", times(50, 7), grid(50, 17, 17, 33)},
                      mixed_heights()),
    testing_support::case_name<LayoutCase>);

// The report after the export -------------------------------------------------------

class ExportReport : public files_testing::PictureScript {
 protected:
  // Queues a whole export up to the key that leaves the layout; nothing happens until the test
  // calls run(). Steps queued before this call play before it, those queued after it see the
  // report.
  void export_as(const char* name) {
    at_start([] {
      store_objects(2, 1, [](int k) { return static_cast<std::uint8_t>(k + 1); });
      // Set so that a test can see whether the export clears it.
      core::state().picture_loaded = 1;
    });
    keys({"S", name, "<Enter>", "<Space>"});
  }
  void expect_message(int column, const char* text) {
    script().ms(200);
    // Captures by value, because the check runs inside run(), when the parameters of this method
    // are gone.
    check([=] { EXPECT_TRUE(text_shows(22, column, text)) << text; });
    script().ms(1500);
  }
  Bytes file(const char* name) { return harness.read_file(name); }
};

TEST_F(ExportReport, SuccessSaysSoAndTheLoadedPictureIsGone) {
  export_as("PIC");
  expect_message(17, "OBJECT SAVED TO PCX.");
  run();
  // The export uses the picture buffer for the encoded file, so a picture loaded earlier must no
  // longer count as loaded.
  EXPECT_EQ(core::state().picture_loaded, 0);
  EXPECT_EQ(harness.beeps(), 0u);
  EXPECT_EQ(files::check_pcx_file(file("PIC.pcx")), files::PcxProblem::none);
  EXPECT_FALSE(harness.file_exists("PCXSAVE.$$$"));
}

TEST_F(ExportReport, TheEditorScreenComesBackExactly) {
  Bytes before;
  at_start([&] {
    store_objects(2, 1, [](int k) { return static_cast<std::uint8_t>(k + 1); });
    // The strip is redrawn before the first snapshot, so the objects just stored belong to the
    // screen that has to come back.
    buffer::redraw_strip();
    before = testing_support::whole_screen();
  });
  keys({"S", "PIC", "<Enter>", "<Space>"});
  script().ms(1500);
  Bytes after;
  check([&] { after = testing_support::whole_screen(); });
  run();
  EXPECT_EQ(after, before);
}

TEST_F(ExportReport, EscInTheNameEntryExportsNothingAndSaysNothing) {
  at_start([] {
    store_objects(2, 1, [](int k) { return static_cast<std::uint8_t>(k + 1); });
    core::state().picture_loaded = 1;
    // A known value in the buffer shows that a cancelled export has not touched the loaded
    // picture.
    core::storage().picture.fill(9);
  });
  keys({"S", "PIC", "<Esc>"});
  script().ms(100);
  check([] { EXPECT_TRUE(testing_support::area_is(120, 168, 311, 175, core::frame_color)); });
  run();
  EXPECT_FALSE(harness.file_exists("PIC.pcx"));
  EXPECT_EQ(core::state().picture_loaded, 1);
  EXPECT_EQ(core::storage().picture[0], 9) << "the picture stays";
  // enter_pcx_name leaves this at 1 after Esc, so the 0 shows that the export resets it on its way
  // out.
  EXPECT_EQ(files::pcx_name_cancelled(), 0);
}

// A file of the name is replaced only by a complete new one: a disk that fills up half
// way leaves it as it was.
TEST_F(ExportReport, AFailedWriteKeepsTheOldFile) {
  harness.write_file("PIC.pcx", Bytes{1, 2, 3});
  std::unique_ptr<testing_support::FileSizeLimit> full_disk;
  // A line of 320 pixels takes at least 12 bytes of codes, so a file has 3297 bytes or more and
  // the limit of 1000 stops each export part of the way.
  check([&] { full_disk = std::make_unique<testing_support::FileSizeLimit>(1000); });
  export_as("PIC");
  expect_message(24, "ERROR !");
  // Lifted while the script still plays, because the way out of the editor writes a file of its
  // own.
  check([&] { full_disk.reset(); });
  run();
  EXPECT_EQ(file("PIC.pcx"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(harness.file_exists("PCXSAVE.$$$"));
  EXPECT_EQ(harness.beeps(), 1u);
  EXPECT_EQ(core::state().picture_loaded, 0) << "the picture buffer holds the encoded file";
}

TEST_F(ExportReport, AFileThatCannotBeReplacedLeavesNoTemporaryFile) {
  // A directory holds the name, so no file can take its place however much room the disk has.
  std::filesystem::create_directory(harness.directory() / "PIC.pcx");
  export_as("PIC");
  expect_message(24, "ERROR !");
  run();
  EXPECT_TRUE(std::filesystem::is_directory(harness.directory() / "PIC.pcx"));
  EXPECT_FALSE(harness.file_exists("PCXSAVE.$$$"));
}

TEST_F(ExportReport, AnExistingFileIsReplaced) {
  harness.write_file("PIC.pcx", Bytes{1, 2, 3});
  // Typed in small letters, the name must still reach PIC.pcx. The directory listing below has a
  // single PIC entry, so no second file appeared beside the old one.
  export_as("pic");
  expect_message(17, "OBJECT SAVED TO PCX.");
  // Before the way out, which leaves the recovery file of the objects stored at the start.
  check([this] {
    EXPECT_EQ(testing_support::directory_names(harness.directory()),
              (std::vector<std::string>{"DORN.PCP", "PAL.PAL", "PIC.PCX"}));
  });
  run();
  EXPECT_EQ(files::check_pcx_file(file("PIC.pcx")), files::PcxProblem::none);
}

// Names that DOS could not hold in the current directory write nothing anywhere.
TEST_F(ExportReport, ANameOutsideTheCurrentDirectoryIsRefused) {
  // The name entry takes dots and slashes like other characters, so the refusal has to come from
  // the export and shows as its error.
  export_as("../PIC");
  expect_message(24, "ERROR !");
  check([this] {
    EXPECT_EQ(testing_support::directory_names(harness.directory()),
              (std::vector<std::string>{"DORN.PCP", "PAL.PAL"}));
  });
  run();
  // Both spellings are looked for, since a file system may tell small letters from capitals.
  EXPECT_FALSE(std::filesystem::exists(harness.directory().parent_path() / "PIC.pcx"));
  EXPECT_FALSE(std::filesystem::exists(harness.directory().parent_path() / "PIC.PCX"));
}

// Common programs open our file --------------------------------------------------------

TEST(ExportedFile, OpensInImageMagickWithTheSamePixelsAndPalette) {
  if (!files_testing::image_magick_installed()) GTEST_SKIP() << "ImageMagick is not installed";
  testing_support::Harness harness;
  harness.script().frames(1).call([] {
    store_objects(30, 1, [](int k) { return static_cast<std::uint8_t>(k * 8 + 1); });
    std::array<std::uint8_t, 768> dac{};
    // Each value stays within the DAC's 0 to 63, and no two entries are equal, so a wrong index
    // shows as a wrong colour: entry 100 is 36, 25, 27.
    for (int k = 0; k < 256; ++k) {
      dac[k * 3] = static_cast<std::uint8_t>(k % 64);
      dac[k * 3 + 1] = static_cast<std::uint8_t>(k / 4);
      dac[k * 3 + 2] = static_cast<std::uint8_t>(63 - k % 64);
    }
    platform::set_palette_block(0, 256, dac.data());
  });
  files_testing::play_keys(harness.script(), {"S", "IM", "<Enter>", "<Space>"});
  harness.script().ms(1500).end();
  ASSERT_EQ(harness.run(), 0);
  const Bytes file = harness.read_file("IM.pcx");
  auto picture = std::make_unique<files::PcxPicture>();
  ASSERT_EQ(files::decode_pcx_file(file, *picture), files::PcxProblem::none);

  const auto ppm = harness.directory() / "im.ppm";
  // The quotes keep a directory name with blanks in one piece for the shell. A depth of 8 gives
  // one byte a channel, which the check for 255 below confirms.
  const std::string command = "convert '" + (harness.directory() / "IM.pcx").string() +
                              "' -depth 8 'ppm:" + ppm.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // One whitespace byte separates the PPM header from the pixels, and >> leaves it unread; without
  // this step each colour would be off by one byte.
  in.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  ASSERT_EQ(depth, 255);
  const Bytes rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(rgb.size(), 3u * 64000);
  // The PPM has colours and no indices, so each pixel is looked up in the decoded palette first.
  // ASSERT stops at the first difference instead of reporting up to 192,000.
  for (std::size_t i = 0; i < 64000; ++i) {
    const std::size_t index = picture->pixels[i];
    for (std::size_t c = 0; c < 3; ++c) {
      ASSERT_EQ(rgb[i * 3 + c], picture->palette[index * 3 + c]) << "pixel " << i;
    }
  }
}

// The picture as it is written --------------------------------------------------------

TEST(ExportGolden, EighteenObjectsOnTheBackground) {
  testing_support::Harness harness;
  files_testing::ScriptChecks checks;
  harness.script().frames(1).call(
      [] { store_objects(18, 1, [](int k) { return static_cast<std::uint8_t>(32 + k * 4); }); });
  files_testing::play_keys(harness.script(), {"S", "GOLD", "<Enter>"});
  // Compared before Space is played, while the layout is still shown; the keys after it only let
  // the export finish, so that run() can return 0.
  checks.add(harness.script(), [] {
    EXPECT_TRUE(testing_support::screen_matches("pcx_export_layout",
                                                testing_support::PointerInPicture::hidden));
  });
  files_testing::play_keys(harness.script(), {"<Space>"});
  harness.script().ms(1500).end();
  ASSERT_EQ(harness.run(), 0);
}

}  // namespace
