// F8: a picture loaded from PCX files as other programs write them, the files it refuses
// with nothing changed, the reserved colours taken out, and key P with the picture's
// palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/pcx_export.h"
#include "files/pcx_reader.h"
#include "files/picture_fixture.h"
#include "files/take_screen.h"
#include "support/case_name.h"
#include "support/packed_fixture.h"
#include "support/screen_checks.h"

namespace {

using files_testing::Bytes;
using files_testing::display_shows;
using files_testing::divided_by_4;
using files_testing::ForeignPcx;
using files_testing::Palette8;
using testing_support::text_shows;

// Every value but 170 and 171, in runs of all lengths.
Bytes picture_without_reserved_values() {
  // One byte a pixel, row after row, and the same bytes on each call, so a test can write the
  // picture to a file and later compare the loaded one with a fresh copy.
  Bytes picture(files::pcx_pixel_count);
  for (std::size_t i = 0; i < picture.size(); ++i) {
    // A value holds for three pixels and each row adds 7, so rows differ: pixel 320, the first of
    // row 1, gives 106 + 7 = 113.
    std::uint8_t v = static_cast<std::uint8_t>((i / 3 + (i / 320) * 7) % 256);
    // The load replaces 170 and 171, so a picture holding them would not come back equal. 192 is
    // 0xC0, the lowest value that PCX run-length coding cannot store as a plain byte: even a
    // single such pixel needs a count byte before it. Where 170 and 171 stood side by side, the
    // run becomes six pixels long.
    if (v == 170 || v == 171) v = 192;
    picture[i] = v;
  }
  return picture;
}

// Full 8-bit colours, as a PCX file stores them. Red alone tells the 256 entries apart; after the
// division by 4 for the display, neighbours may coincide: entries 0 and 1 both become (0, 0, 63).
Palette8 picture_palette() {
  Palette8 palette{};
  for (int k = 0; k < 256; ++k) {
    palette[k * 3] = static_cast<std::uint8_t>(k);
    palette[k * 3 + 1] = static_cast<std::uint8_t>((k * 3) % 256);
    palette[k * 3 + 2] = static_cast<std::uint8_t>(255 - k);
  }
  return palette;
}

// Returns a copy of the first 320 x 200 bytes of the picture buffer, so a result that a test keeps
// is not touched by later loads.
Bytes loaded_picture() {
  return Bytes(core::storage().picture.begin(), core::storage().picture.begin() + 64000);
}

// The name field is eight characters without an extension, filled up with spaces, so a short name
// compares equal only with its spaces: "OLD" is "OLD" and five spaces.
std::string pcx_name() {
  const auto& name = files::pcx_name_buffer();
  return std::string(name.begin(), name.begin() + 8);
}

// The helpers only queue keys, waits and checks on the script; the program plays them in that
// order once run() is called.
class LoadPicture : public files_testing::PictureScript {
 protected:
  void load(const char* name) { keys({"<F8>", name, "<Enter>"}); }
  // The first wait lets the message appear before row 22 is read. The second lets its pauses pass,
  // so that the keys queued next do not meet a message still standing.
  void expect_message(int column, const char* text) {
    script().ms(100);
    check([=] { EXPECT_TRUE(text_shows(22, column, text)) << text; });
    script().ms(files_testing::message_ms);
  }
};

TEST_F(LoadPicture, FilesAsOtherProgramsWriteThemLoadWithTheirPixelsAndPalette) {
  auto with = [](auto change) {
    ForeignPcx how;
    change(how);
    return how;
  };
  // Three ways to write the same pixels and palette: the defaults, a variant that differs in
  // header fields and in how pairs are coded, and one whose runs do not stop at the end of a line.
  // The loaded result must be the same for each.
  const ForeignPcx writers[] = {
      ForeignPcx{},
      with([](ForeignPcx& h) {
        h.dpi = 300;
        h.ega_palette_filled = true;
        h.pairs_as_two_bytes = true;
      }),
      with([](ForeignPcx& h) { h.runs_across_lines = true; }),
  };
  const Bytes picture = picture_without_reserved_values();
  for (std::size_t w = 0; w < std::size(writers); ++w) {
    harness.write_file("GOOD" + std::to_string(w) + ".PCX",
                       files_testing::write_foreign_pcx(picture, picture_palette(), writers[w]));
  }
  for (std::size_t w = 0; w < std::size(writers); ++w) {
    const std::string name = "good" + std::to_string(w);
    load(name.c_str());
    expect_message(20, "OK, FILE LOADED");
    // The name is copied because the string ends with this pass of the loop, while the check runs
    // later, inside run(). The picture outlives run() and can be taken by reference.
    check([&, name] {
      SCOPED_TRACE(name);
      EXPECT_EQ(loaded_picture(), picture);
      // The file has 8 bits a colour and the display registers 6, so 255 in the file shows as 63.
      EXPECT_TRUE(display_shows(divided_by_4(picture_palette())));
      EXPECT_EQ(core::state().picture_loaded, 1);
      EXPECT_EQ(core::state().picture_palette, 0);
      // The name is kept as typed, in lower case, though the file on disk is named in capitals.
      EXPECT_EQ(pcx_name(), name + "   ");
      // Wipes the pixels and turns the palette flag, so that the next file's checks cannot pass on
      // what this load left behind.
      core::storage().picture.fill(0);
      core::state().picture_palette = 1;
    });
  }
  run();
  EXPECT_EQ(harness.beeps(), 0u);
}

// What the program had before a refused load: a picture with its name and both flags.
struct Before {
  Bytes picture;
  std::array<std::uint8_t, 768> dac;
};

// One file to refuse. The column belongs to the case because the messages differ in length and
// start at different places on the row.
struct RefusalCase {
  const char* what;
  Bytes file;  // empty with exists false: no file at all
  bool exists;
  int column;
  const char* message;
};

Bytes good_file(const ForeignPcx& how = {}) {
  return files_testing::write_foreign_pcx(picture_without_reserved_values(), picture_palette(),
                                          how);
}

// A file with an unusual header and a flat picture of value 5. The caller gives as many bytes as
// the header promises, bytes a line times lines times planes, so that the header is the only
// reason to refuse it.
Bytes with_header(ForeignPcx how, std::size_t pixels) {
  return files_testing::write_foreign_pcx(Bytes(pixels, 5), picture_palette(), how);
}

// Most cases spoil one thing in a good file, so that each message can be traced to one cause. The
// order matters only for the file names, which carry the index.
std::vector<RefusalCase> refusal_cases() {
  std::vector<RefusalCase> cases;
  const Bytes good = good_file();
  cases.push_back({"no such file", {}, false, 20, "FILE NOT FOUND"});
  cases.push_back({"an empty file", {}, true, 20, "NOT A PCX FILE"});
  // A PCX header is 128 bytes long, so 100 bytes end inside it.
  cases.push_back({"shorter than a header", Bytes(good.begin(), good.begin() + 100), true, 20,
                   "NOT A PCX FILE"});
  Bytes png = good;
  // The first byte of a PCX file is 0x0A; 0x89 is how a PNG file begins.
  png[0] = 0x89;
  cases.push_back({"not a PCX file", png, true, 20, "NOT A PCX FILE"});
  Bytes unknown_encoding = good;
  // Byte 2 is the encoding: 1 means run-length coded and 0 uncompressed, so 2 is neither.
  unknown_encoding[2] = 2;
  cases.push_back({"an unknown encoding", unknown_encoding, true, 20, "NOT A PCX FILE"});
  Bytes raw = good;
  // 0 is an encoding in its own right, so the file still counts as PCX. Its data are then taken as
  // one byte a pixel, which the coded runs are not; hence a different message from the case
  // before.
  raw[2] = 0;
  cases.push_back({"run-length coded, marked uncompressed", raw, true, 18, "PCX FILE IS DAMAGED"});
  ForeignPcx big;
  big.width = 640;
  big.height = 480;
  big.bytes_per_line = 640;
  cases.push_back({"640 x 480", with_header(big, 640 * 480), true, 18, "NOT 320x200x256 PCX"});
  ForeignPcx four_bit;
  four_bit.bits_per_pixel = 4;
  // Two pixels share a byte at 4 bits each, so 320 pixels take 160 bytes.
  four_bit.bytes_per_line = 160;
  cases.push_back(
      {"4 bits a pixel", with_header(four_bit, 160 * 200), true, 18, "NOT 320x200x256 PCX"});
  ForeignPcx planes;
  planes.planes = 3;
  cases.push_back(
      {"three planes of 8 bits", with_header(planes, 3 * 64000), true, 18, "NOT 320x200x256 PCX"});
  ForeignPcx padded;
  // The picture is still 320 pixels wide; the two filling bytes at the end of each line are enough
  // for a refusal.
  padded.bytes_per_line = 322;
  cases.push_back(
      {"322 bytes a line", with_header(padded, 322 * 200), true, 18, "NOT 320x200x256 PCX"});
  ForeignPcx no_palette;
  no_palette.palette_at_end = false;
  cases.push_back(
      {"no palette at the end", good_file(no_palette), true, 17, "NO 256 COLOR PALETTE"});
  // The palette stands at the very end, so a file cut short loses it first. That is why the
  // message speaks of the palette and not of damage.
  cases.push_back({"cut off in the image data", Bytes(good.begin(), good.begin() + 20000), true, 17,
                   "NO 256 COLOR PALETTE"});
  Bytes run_past_end = good;
  // The last 769 bytes are the palette's marker and its 768 colour bytes, so this goes in just
  // after the image data. 0xC5 is a run of 5, which makes five pixels of value 7 beyond the 64000.
  run_past_end.insert(run_past_end.end() - 769, {0xC5, 7});
  cases.push_back(
      {"a run past the end of the picture", run_past_end, true, 18, "PCX FILE IS DAMAGED"});
  Bytes short_picture = with_header(ForeignPcx{}, 64000);
  // A run holds at most 63 pixels, so a line of 320 equal ones takes five runs of 63 and one of 5.
  // At two bytes a run that is 12 bytes, cut out right after the 128-byte header.
  short_picture.erase(short_picture.begin() + 128, short_picture.begin() + 128 + 12);
  cases.push_back({"a line short", short_picture, true, 18, "PCX FILE IS DAMAGED"});
  Bytes huge = good;
  // Each byte of value 1 is a pixel by itself, so the data run two million pixels past the end
  // while header and palette stay good.
  huge.insert(huge.end() - 769, 2'000'000, 1);
  cases.push_back({"two megabytes", huge, true, 18, "PCX FILE IS DAMAGED"});
  // Files of GraphicsMagick, longer than any 320 x 200 picture.
  cases.push_back({"640 x 400 uncompressed",
                   testing_support::packed_fixture("pcx/gm-640x400.pcx.gz"), true, 18,
                   "NOT 320x200x256 PCX"});
  cases.push_back({"24 bits uncompressed",
                   testing_support::packed_fixture("pcx/gm-320x200-24bit.pcx.gz"), true, 18,
                   "NOT 320x200x256 PCX"});
  return cases;
}

TEST_F(LoadPicture, RefusesBadFilesWithAMessageAndChangesNothing) {
  const std::vector<RefusalCase> cases = refusal_cases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The missing file keeps its number but is never written, so its load finds nothing under that
    // name.
    if (cases[i].exists) harness.write_file("BAD" + std::to_string(i) + ".PCX", cases[i].file);
  }
  // Filled when the script plays, not here; the shared pointer lets the set-up and the later
  // checks work on one object.
  auto before = std::make_shared<Before>();
  at_start([before] {
    std::copy_n("OLD", 3, files::pcx_name_buffer().begin());
    core::state().picture_loaded = 1;
    core::state().picture_palette = 1;
    // Values 0 to 96, so neither reserved value occurs. 97 does not divide 320, so neighbouring
    // rows differ and a shifted or partly overwritten picture shows.
    for (std::size_t i = 0; i < 64000; ++i)
      core::storage().picture[i] = static_cast<std::uint8_t>(i % 97);
    before->picture = loaded_picture();
    before->dac = platform::machine().vga.dac;
  });
  // The cases run one after another in a single run of the program, so each load also starts from
  // whatever the refusals before it left.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const RefusalCase& c = cases[i];
    const std::uint64_t* beeps = &platform::machine().beeps;
    std::uint64_t beeps_before = 0;
    check([&, beeps] { beeps_before = *beeps; });
    load(("bad" + std::to_string(i)).c_str());
    expect_message(c.column, c.message);
    check([&c, before, beeps, &beeps_before] {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(*beeps, beeps_before + 1);
      EXPECT_EQ(loaded_picture(), before->picture);
      EXPECT_EQ(core::state().picture_loaded, 1);
      EXPECT_EQ(core::state().picture_palette, 1);
      EXPECT_EQ(pcx_name(), "OLD     ") << "key P still reads the loaded picture's palette";
      // The registers are compared too, since a palette set before the file was refused would
      // leave the old picture in wrong colours.
      EXPECT_TRUE(display_shows(before->dac));
    });
  }
  run();
}

TEST_F(LoadPicture, EscInTheNameEntryChangesNothing) {
  // The file is there and good, so only Esc can be what keeps it from loading.
  harness.write_file("GOOD.PCX", good_file());
  at_start([] {
    std::copy_n("OLD", 3, files::pcx_name_buffer().begin());
    core::storage().picture.fill(4);
  });
  keys({"<F8>", "GOOD", "<Esc>"});
  script().ms(100);
  check([] { EXPECT_TRUE(testing_support::area_is(120, 168, 311, 175, core::frame_color)); });
  run();
  EXPECT_EQ(loaded_picture(), Bytes(64000, 4));
  EXPECT_EQ(core::state().picture_loaded, 0);
  EXPECT_EQ(pcx_name(), "OLD     ");
  // The mark of a cancelled entry must not outlast it.
  EXPECT_EQ(files::pcx_name_cancelled(), 0);
  EXPECT_EQ(harness.beeps(), 0u);
}

// A floppy drive that is not ready: the disk check's sector read leaves the picture as
// it was, and an abort loads nothing.
TEST_F(LoadPicture, AnAbortedDiskCheckLoadsNothing) {
  harness.write_file("GOOD.PCX", good_file());
  at_start([] {
    core::state().start_drive = 0;
    platform::machine().dos.disk_probe_fails = true;
    // The good file is not a flat picture of 4, so a load in spite of the abort would show in the
    // comparison.
    core::storage().picture.fill(4);
  });
  load("GOOD");
  // Answers the question about the failed drive with abort.
  keys({"A"});
  run();
  EXPECT_EQ(loaded_picture(), Bytes(64000, 4));
  EXPECT_EQ(core::state().picture_loaded, 0);
}

// The reserved colours --------------------------------------------------------------

// A picture of nothing but 170 and 171: after the load neither is left.
TEST_F(LoadPicture, APictureFullOfTheReservedValuesHasNeitherLeft) {
  Bytes picture(64000, 170);
  // Both values fill half the picture, so leaving out either replacement is caught. Only their
  // absence is checked here; which colours take their place is the matter of the cases below.
  std::fill(picture.begin() + 32000, picture.end(), 171);
  Palette8 palette = picture_palette();
  harness.write_file("RES.PCX", files_testing::write_foreign_pcx(picture, palette));
  load("res");
  run();
  EXPECT_EQ(core::state().picture_loaded, 1);
  const Bytes loaded = loaded_picture();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), 170), 0);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), 171), 0);
}

// The nearest other colour, as the picture and an imported sheet have their reserved
// values replaced. Unless a case says otherwise, every register is (0, 63, 0).
using Registers = std::array<std::uint8_t, 768>;

void set(Registers& palette, int k, platform::Rgb colour) {
  palette[3 * static_cast<std::size_t>(k)] = colour.red;
  palette[3 * static_cast<std::size_t>(k) + 1] = colour.green;
  palette[3 * static_cast<std::size_t>(k) + 2] = colour.blue;
}

// The expected register for 170 is for_highlight, and the one for 171 is for_frame.
struct ReservedCase {
  const char* name;
  std::function<void(Registers&)> colours;
  int for_highlight;
  int for_frame;
};

class ReservedColours : public ::testing::TestWithParam<ReservedCase> {};

TEST_P(ReservedColours, AreReplacedByTheNearestOtherRegister) {
  const ReservedCase& c = GetParam();
  Registers palette{};
  // With this ground colour, a case that leaves 171 alone expects 0 for it: register 0 has the
  // very same colour and is the lowest that does.
  for (int k = 0; k < 256; ++k) set(palette, k, {0, 63, 0});
  c.colours(palette);
  EXPECT_EQ(files::nearest_other_colour(palette, 170), c.for_highlight);
  EXPECT_EQ(files::nearest_other_colour(palette, 171), c.for_frame);
  const Bytes expected = {static_cast<std::uint8_t>(c.for_highlight),
                          static_cast<std::uint8_t>(c.for_frame), 5};
  // The 5 is an ordinary value and must come through unchanged.
  Bytes pixels = {170, 171, 5};
  files::remove_reserved_colors(pixels, palette);
  EXPECT_EQ(pixels, expected) << "the pixels of an imported sheet";

  testing_support::Harness harness;
  harness.attach();
  // The mode comes before the palette, because setting a video mode loads the display's default
  // colours and would overwrite the registers under test.
  platform::set_video_mode(platform::mode_13h);
  platform::set_palette_block(0, 256, palette.data());
  auto& picture = core::storage().picture;
  picture.fill(0);
  // The temporary list lives until the end of this statement, which is long enough for the copy.
  std::copy_n(Bytes{170, 171, 5}.begin(), 3, picture.begin());
  // This form takes no arguments: it works on the picture buffer and the registers set above, and
  // must agree with the form that is handed both.
  files::remove_reserved_colors();
  EXPECT_EQ(Bytes(picture.begin(), picture.begin() + 3), expected)
      << "the picture by the display registers";
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, ReservedColours,
    ::testing::Values(
        // 170 is (50, 30, 30) and 171 (51, 30, 30): the registers of the same red.
        ReservedCase{"SameColourFirst",
                     [](Registers& p) {
                       // 170 % 60 is 50, and so are 50, 110 and 230 % 60; the lowest of them wins.
                       // 171 goes to 51 in the same way.
                       for (int k = 0; k < 256; ++k)
                         set(p, k, {static_cast<std::uint8_t>(k % 60), 30, 30});
                     },
                     50, 51},
        ReservedCase{"TheLowestAmongEquals",
                     [](Registers& p) {
                       set(p, 170, {20, 30, 40});
                       set(p, 23, {20, 30, 40});
                       set(p, 40, {20, 30, 40});
                       set(p, 10, {21, 30, 40});  // d = 1
                     },
                     23, 0},
        // A colour one step darker has d 255 and is never chosen; d is the sum of the
        // differences, so one up and one down is as good as the same colour.
        ReservedCase{"ADarkerColourComesLast",
                     [](Registers& p) {
                       set(p, 170, {20, 30, 40});
                       set(p, 5, {19, 30, 40});
                       set(p, 9, {20, 29, 41});
                     },
                     9, 0},
        ReservedCase{"NoneBelow255GivesRegister0",
                     [](Registers& p) {
                       // 170 and 171 get the same colour below, yet neither may stand in for the
                       // other. All the rest are one step darker, d 255, so nothing is found and
                       // register 0 is the answer.
                       for (int k = 0; k < 256; ++k) set(p, k, {19, 30, 40});
                       set(p, 170, {20, 30, 40});
                       set(p, 171, {20, 30, 40});
                     },
                     0, 0},
        ReservedCase{"TheOtherReservedValueIsNeverChosen",
                     [](Registers& p) {
                       // The other reserved register would match with d 0 but is barred. Register
                       // 200 has d 1, while the grey ones have 3 x 31 = 93.
                       for (int k = 0; k < 256; ++k) set(p, k, {40, 40, 40});
                       set(p, 170, {9, 9, 9});
                       set(p, 171, {9, 9, 9});
                       set(p, 200, {10, 9, 9});
                     },
                     200, 200},
        ReservedCase{"Register255IsNeverChosen",
                     [](Registers& p) {
                       set(p, 170, {20, 30, 40});
                       set(p, 171, {20, 30, 40});
                       set(p, 255, {20, 30, 40});
                       set(p, 100, {20, 30, 42});
                     },
                     100, 100}),
    testing_support::case_name<ReservedCase>);

// Key P ---------------------------------------------------------------------------------

TEST_F(LoadPicture, PSwitchesBetweenTheEditorPaletteAndThePictures) {
  harness.write_file("GOOD.PCX", good_file());
  std::array<std::uint8_t, 768> editor{};
  load("good");
  script().ms(files_testing::message_ms);
  // Read while the picture's colours are on the display: the editor's own palette stays in
  // storage, and P brings it back from there.
  check([&] { editor = core::storage().palette; });
  keys({"P"});
  check([&] {
    EXPECT_EQ(core::state().picture_palette, 1);
    EXPECT_TRUE(display_shows(editor));
  });
  keys({"P"});
  check([&] {
    EXPECT_EQ(core::state().picture_palette, 0);
    EXPECT_TRUE(display_shows(divided_by_4(picture_palette())));
    // Removed inside the check, so the file goes only after the second P has read it and before
    // the two that follow.
    std::filesystem::remove(harness.directory() / "GOOD.PCX");
  });
  // Without the file the display keeps its palette, and the flag still flips.
  keys({"P", "P"});
  check([&] {
    // Two more presses bring the flag back to 0. The first shows the editor's palette; the second
    // finds no file, so those colours stay on the display.
    EXPECT_EQ(core::state().picture_palette, 0);
    EXPECT_TRUE(display_shows(editor));
  });
  run();
}

TEST_F(LoadPicture, JPEscAndF9DoNothingWithoutAPicture) {
  Bytes before;
  std::array<std::uint8_t, 768> dac{};
  at_start([&] {
    // The buffer holds pixels while the loaded flag stays 0, so a view opened by J would show as a
    // screen of colour 9.
    core::storage().picture.fill(9);
    before = testing_support::whole_screen();
    dac = platform::machine().vga.dac;
  });
  for (const char* key : {"J", "P", "<Esc>", "<F9>"}) {
    keys({key});
    // The key is copied for the trace, as the loop variable has moved on by the time the check
    // runs.
    check([&, key] {
      SCOPED_TRACE(key);
      EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(), before));
      EXPECT_TRUE(display_shows(dac));
    });
  }
  run();
  EXPECT_EQ(core::state().picture_palette, 0);
}

// GraphicsMagick's default PCX, uncompressed: its pixels as they stand in the file.
TEST_F(LoadPicture, AnUncompressedPictureOfAnotherWriterLoads) {
  const Bytes file = testing_support::packed_fixture("pcx/gm-320x200-uncompressed.pcx.gz");
  harness.write_file("GM.PCX", file);
  load("gm");
  expect_message(20, "OK, FILE LOADED");
  run();
  EXPECT_EQ(harness.beeps(), 0u);
  // Stops here if the load failed, as the comparisons below would then only repeat that.
  ASSERT_EQ(core::state().picture_loaded, 1);
  // Neither of its few colours stands at 170 or 171, so nothing is replaced.
  EXPECT_EQ(loaded_picture(), Bytes(file.begin() + 128, file.begin() + 128 + 64000));
  Palette8 palette{};
  // The palette is the last 768 bytes of the file, whatever stands before it.
  std::copy(file.end() - 768, file.end(), palette.begin());
  EXPECT_TRUE(display_shows(divided_by_4(palette)));
}

// A picture that ImageMagick wrote loads with the pixels ImageMagick reads in it.
TEST_F(LoadPicture, APictureImageMagickWroteLoadsWithItsPixels) {
  if (!files_testing::image_magick_installed()) GTEST_SKIP() << "ImageMagick is not installed";
  const auto ppm = harness.directory() / "in.ppm";
  {
    // The stream closes at the end of this block, so the whole file is on disk before convert
    // reads it.
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n320 200\n255\n";
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int band = (x / 20 + y / 25 * 3) % 90;  // 90 colours
        out.put(static_cast<char>(band * 2));
        out.put(static_cast<char>(255 - band));
        out.put(static_cast<char>((band * 37) % 256));
      }
    }
  }
  const std::string dir = harness.directory().string();
  // The second command turns the PCX file back into plain colours. The loaded picture is judged by
  // that output and not by the input, so how ImageMagick orders its palette does not matter.
  ASSERT_EQ(std::system(("convert '" + dir + "/in.ppm' -type Palette '" + dir + "/IM.PCX'" +
                         " && convert '" + dir + "/IM.PCX' -depth 8 'ppm:" + dir + "/out.ppm'")
                            .c_str()),
            0);
  load("im");
  run();
  ASSERT_EQ(core::state().picture_loaded, 1);
  const Bytes file = harness.read_file("IM.PCX");
  // Makes sure that a palette can be there before its place is counted back from the end.
  ASSERT_GE(file.size(), 769u);
  std::ifstream in(dir + "/out.ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // Skips the one white-space byte after the depth; left in, it would shift every colour by a
  // byte.
  in.get();
  // The extra brackets around the first argument keep this from being read as the declaration of a
  // function.
  const Bytes rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(rgb.size(), 3u * 64000);
  const Bytes loaded = loaded_picture();
  const std::size_t palette = file.size() - 768;
  for (std::size_t i = 0; i < 64000; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      // Colours are compared at the file's full 8 bits. A pixel of value 5 looks up bytes 15 to 17
      // of the palette, and they must be the red, green and blue that convert gave for it.
      ASSERT_EQ(rgb[i * 3 + c], file[palette + loaded[i] * 3 + c]) << "pixel " << i;
    }
  }
}

}  // namespace
