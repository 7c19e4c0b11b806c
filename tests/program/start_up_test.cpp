// The start-up checks, the start palette and the two ways out of the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/storage.h"
#include "data/pc_tables.h"
#include "pictures/exit_picture.h"
#include "pictures/pcp.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using testing_support::PrintTo;

constexpr std::uint8_t mark_low = pictures::exit_picture_mark & 0xFF;
constexpr std::uint8_t mark_high = pictures::exit_picture_mark >> 8;

// Runs the program with stdout captured; what it printed comes back in output.
int run_capturing(testing_support::Harness& harness, std::string& output) {
  ::testing::internal::CaptureStdout();
  const int status = harness.run();
  output = ::testing::internal::GetCapturedStdout();
  return status;
}

// A failed check prints its message in the mode of the moment and ends with status 1. In
// text mode the platform shows the text screen on standard output, in UTF-8.
void expect_refused(testing_support::Harness& harness, const std::string& message) {
  harness.script().frames(5).end();
  std::string output;
  EXPECT_EQ(run_capturing(harness, output), 1);
  EXPECT_NE(output.find(message), std::string::npos) << output;
  EXPECT_EQ(platform::machine().vga.mode, platform::mode_text);
}

// Each refusal also says on the terminal, in a line of its own after the message, which
// file was refused and why, or where none was found.
struct InstallationCase {
  const char* name;
  bool present;
  std::vector<std::uint8_t> contents;
  const char* why;  // after the file's place
};

class Installation : public ::testing::TestWithParam<InstallationCase> {};

TEST_P(Installation, IncompleteInstallationIsRefusedBeforeTheModeChanges) {
  testing_support::Harness harness;
  const std::filesystem::path exit_picture = harness.directory() / "dorn.pcp";
  std::filesystem::remove(exit_picture);
  if (GetParam().present) harness.write_file("dorn.pcp", GetParam().contents);
  ::testing::internal::CaptureStderr();
  expect_refused(harness, "Program is not complete.");
  const std::string line = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform::machine().vga.cursor_row, 0);
  EXPECT_EQ(platform::machine().beeps, 0u) << "refused before pal.pal is read";
  const std::string place = std::filesystem::canonical(harness.directory()).string();
  if (GetParam().present) {
    EXPECT_EQ(line, "vgasprite: " + place +
                        "/dorn.pcp was refused as the exit picture: " + GetParam().why + "\n");
  } else {
    EXPECT_EQ(line, "vgasprite: dorn.pcp, the exit picture, is in none of the places looked in: " +
                        place + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    ExitPicture, Installation,
    ::testing::Values(InstallationCase{"Missing", false, {}, ""},
                      InstallationCase{"Empty", true, {}, "it is empty"},
                      InstallationCase{"OneByte", true, {mark_low}, "it is too short"},
                      InstallationCase{"WrongMark",
                                       true,
                                       {mark_low, static_cast<std::uint8_t>(mark_high ^ 1)},
                                       "it does not begin with the mark of the exit picture"},
                      InstallationCase{"BytesSwapped",
                                       true,
                                       {mark_high, mark_low, 0, 0},
                                       "it does not begin with the mark of the exit picture"}),
    testing_support::case_name<InstallationCase>);

// Without one in the current folder, every folder of the program is named, in the order
// they are looked in, each once.
TEST(StartUp, AMissingExitPictureNamesEveryPlaceLookedIn) {
  testing_support::Harness harness;
  std::filesystem::remove(harness.directory() / "dorn.pcp");
  const std::filesystem::path here = std::filesystem::canonical(harness.directory());
  platform::machine().dos.program_data_directories = {here / "bin", here / "share" / ".." / "share",
                                                      here / "bin", "relative"};
  ::testing::internal::CaptureStderr();
  expect_refused(harness, "Program is not complete.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vgasprite: dorn.pcp, the exit picture, is in none of the places looked in: " +
                here.string() + ", " + (here / "bin").string() + ", " + (here / "share").string() +
                " and " + (here / "relative").string() + "\n");
}

// A damaged one in the current folder comes before the good one of the installation: the
// start is refused, and the line names the file that was refused.
TEST(StartUp, ADamagedExitPictureHereIsNamedThoughAGoodOneStandsBesideTheProgram) {
  testing_support::Harness harness;
  const std::filesystem::path here = std::filesystem::canonical(harness.directory());
  std::filesystem::create_directory(here / "bin");
  std::filesystem::rename(here / "dorn.pcp", here / "bin" / "dorn.pcp");
  platform::machine().dos.program_data_directories = {here / "bin"};
  harness.write_file("DORN.PCP", {'n', 'o', 't', ' ', 'i', 't'});
  ::testing::internal::CaptureStderr();
  expect_refused(harness, "Program is not complete.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vgasprite: " + (here / "DORN.PCP").string() +
                " was refused as the exit picture: it does not begin with the mark of the exit "
                "picture\n");
}

TEST(StartUp, TheMarkAloneIsEnoughToStart) {
  testing_support::Harness harness;
  harness.write_file("dorn.pcp", {mark_low, mark_high});
  harness.script().frames(2).end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_EQ(platform::machine().vga.mode, platform::mode_13h);
}

TEST(StartUp, OldProcessorsAreRefused) {
  for (platform::Cpu::Model model : {platform::Cpu::Model::i8086, platform::Cpu::Model::i80286}) {
    testing_support::Harness harness;
    platform::machine().cpu.model = model;
    expect_refused(harness, "Program need 386 or ↑ procesor.");
  }
}

struct DisplayCase {
  const char* name;
  bool supported;
  std::uint8_t code;
  bool accepted;
};

class Display : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(Display, OnlyVgaOrAnUnknownDisplayIsAccepted) {
  testing_support::Harness harness;
  platform::machine().vga.display_combination_supported = GetParam().supported;
  platform::machine().vga.active_display = GetParam().code;
  if (!GetParam().accepted) {
    expect_refused(harness, "You need VGA card.");
    return;
  }
  harness.script().frames(2).end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_EQ(platform::machine().vga.mode, platform::mode_13h);
}

INSTANTIATE_TEST_SUITE_P(Codes, Display,
                         ::testing::Values(DisplayCase{"VgaMonochrome", true, 7, true},
                                           DisplayCase{"VgaColour", true, 8, true},
                                           DisplayCase{"Unrecognised", true, 255, true},
                                           DisplayCase{"NoService", false, 2, true},
                                           DisplayCase{"Cga", true, 2, false},
                                           DisplayCase{"Ega", true, 4, false},
                                           DisplayCase{"Mcga", true, 12, false}),
                         testing_support::case_name<DisplayCase>);

TEST(StartUp, WithoutAMouseDriverTheModeIsRestoredFirst) {
  testing_support::Harness harness;
  platform::machine().mouse.installed = false;
  expect_refused(harness, "Mouse driver is not installed.");
}

TEST(StartUp, WithoutPalPalOneBeepAndTheStandardPalette) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  harness.script().frames(2).end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_EQ(harness.beeps(), 1u);
  EXPECT_EQ(core::storage().palette, data::vga_mode13h_palette);
}

TEST(StartUp, PalPalBecomesTheEditorPaletteAndTheDisplayPalette) {
  testing_support::Harness harness;
  std::vector<std::uint8_t> palette(768);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 61);
  harness.write_file("pal.pal", palette);
  harness.script().frames(2).end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_EQ(harness.beeps(), 0u);
  const auto& dac = platform::machine().vga.dac;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    EXPECT_EQ(core::storage().palette[i], palette[i]) << i;
    const std::size_t entry = i / 3;
    if (entry != core::highlight_color && entry != core::frame_color) {
      EXPECT_EQ(dac[i], palette[i]) << i;
    }
  }
}

// The highlight color starts white and steps once per pass; 63 wraps to 0.
TEST(MainLoop, HighlightColourStepsThroughTheGreys) {
  testing_support::Harness harness;
  std::vector<platform::Rgb> seen;
  auto record = [&] { seen.push_back(platform::read_palette_register(core::highlight_color)); };
  // Half a frame in, the first pass waits for its retrace: nothing has stepped yet.
  // Each further reading falls one pass later.
  harness.script().ms(7).call(record);
  for (int i = 0; i < 4; ++i) harness.script().frames(1).call(record);
  harness.script().end();
  ASSERT_EQ(harness.run(), 0);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].red, 63);
  EXPECT_EQ(seen[1].red, 0) << "63 wraps to 0";
  for (std::size_t i = 1; i < seen.size(); ++i) {
    const std::uint8_t expected = static_cast<std::uint8_t>((seen[i - 1].red + 1) % 64);
    EXPECT_EQ(seen[i].red, expected) << i;
    EXPECT_EQ(seen[i].green, expected) << i;
    EXPECT_EQ(seen[i].blue, expected) << i;
  }
}

// A size change waits in its pass until the buttons are released: the right button
// held on the object preview shrinks the object once, however the pointer moves, and
// the main loop, with the highlight stepping, stands still meanwhile.
TEST(MainLoop, ASizeChangeWaitsForTheButtonsToBeReleased) {
  testing_support::Harness harness;
  std::vector<platform::Rgb> held;
  auto record = [&] { held.push_back(platform::read_palette_register(core::highlight_color)); };
  harness.script().frames(2).move(160, 20).press(platform::button_right).frames(3).call(record);
  for (const int step : {1, 2, 3, 4}) {
    harness.script().move(160 + 4 * step, 20 + 4 * step).frames(2);
  }
  harness.script().call(record).release().frames(3).call(record).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(core::state().size_index, 8);
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[0].red, held[1].red) << "no pass while the button is held";
  EXPECT_NE(held[1].red, held[2].red) << "the passes go on after the release";
}

// The pixels of the exit picture as the program's own dorn.pcp unpacks.
std::vector<std::uint8_t> exit_picture_pixels(const testing_support::Harness& harness) {
  auto area = std::make_unique<pictures::PcpWorkArea>();
  const pictures::UnpackResult result =
      pictures::unpack_pcp_stream(harness.read_file("dorn.pcp"), *area);
  EXPECT_EQ(result.status, pictures::Unpacked::complete);
  return std::vector<std::uint8_t>(area->begin(), area->begin() + pictures::pcp_pixel_bytes);
}

constexpr std::uint8_t space_scan = 0x39;

// Ctrl-C and Ctrl-Break reach the break handler: the program shows the exit picture,
// without the EXIT question, until a key, and ends in the video mode it found.
struct BreakCase {
  const char* name;
  std::uint8_t scan_code;
  std::uint8_t character;
};

class BreakKeys : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakKeys, ShowTheExitPictureThenEndTheProgram) {
  testing_support::Harness harness;
  const std::vector<std::uint8_t> picture = exit_picture_pixels(harness);
  bool picture_shown = false;
  bool ran_on = false;
  harness.script().frames(3).key(GetParam().scan_code, GetParam().character).frames(30);
  harness.script().call([&] {
    picture_shown = platform::machine().vga.mode == platform::mode_13h &&
                    testing_support::whole_screen() == picture;
  });
  harness.script().key(space_scan, ' ').frames(3);
  harness.script().call([&] { ran_on = true; }).frames(3).end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_TRUE(picture_shown);
  EXPECT_FALSE(ran_on);
  EXPECT_EQ(platform::machine().vga.mode, platform::mode_text);
}

// dorn.pcp gone while the program ran: the exit screen shows what it has, and a key
// still ends the program.
TEST_P(BreakKeys, EndTheProgramEvenWhenTheExitPictureHasGone) {
  testing_support::Harness harness;
  harness.script().frames(3).call(
      [&] { std::filesystem::remove(harness.directory() / "dorn.pcp"); });
  harness.script().key(GetParam().scan_code, GetParam().character).frames(30);
  harness.script().key(space_scan, ' ').frames(3).call([] { ADD_FAILURE() << "ran on"; });
  harness.script().end();
  EXPECT_EQ(harness.run(), 0);
  EXPECT_EQ(platform::machine().vga.mode, platform::mode_text);
}

INSTANTIATE_TEST_SUITE_P(Keys, BreakKeys,
                         ::testing::Values(BreakCase{"CtrlC", 0x2E, 3},
                                           BreakCase{"CtrlBreak", 0, 0}),
                         testing_support::case_name<BreakCase>);

}  // namespace
