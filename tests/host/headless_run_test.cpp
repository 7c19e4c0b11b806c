// The script command end to end: the program runs headless, and shot and dump show
// what it put on the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/golden.h"
#include "support/harness.h"

namespace {

// A dump is 66816 bytes: 64000 of video memory (320 by 200 pixels of one byte), then 768 of DAC
// (256 colours of three components), then 2048 of font. The offsets used below follow from this
// order.
constexpr std::size_t dump_bytes = 64000 + 768 + 2048;

// Writes the script into the harness's directory and runs it as the command does.
int run_script(testing_support::Harness& harness, const std::string& text) {
  const std::string bytes = text;
  harness.write_file("test.script", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  // The name is relative, so the harness must be alive and its directory the current one. Error
  // messages repeat the name as given here, which is why tests can look for "test.script:3".
  return host::run_script_file("test.script");
}

// A key closes the title; then pressing and dragging in the zoom area, and a click on
// the palette set.
constexpr const char* drawing_script =
    "key Enter\n"
    "frames 5\n"
    "move 60 60\n"
    "press left\n"
    "frames 4\n"
    "move 90 70\n"
    "frames 4\n"
    "release\n"
    "click left 200 150\n"
    "frames 10\n"
    "dump screen.bin\n";

TEST(HeadlessRun, ShotAndDumpShowTheScreenAsTheProgramLeftIt) {
  testing_support::Harness harness;
  ASSERT_EQ(run_script(harness, "key Enter\nframes 10\nshot screen.png\ndump screen.bin\n"), 0);

  const std::vector<std::uint8_t> dump = harness.read_file("screen.bin");
  ASSERT_EQ(dump.size(), dump_bytes);
  // The machine is global and keeps its state after the run, so the dump can be compared with what
  // the last script line left behind.
  const platform::Vga& vga = platform::machine().vga;
  ASSERT_EQ(vga.mode, platform::mode_13h);
  EXPECT_TRUE(std::equal(vga.memory.begin(), vga.memory.end(), dump.begin()));
  EXPECT_TRUE(std::equal(vga.dac.begin(), vga.dac.end(), dump.begin() + 64000));
  EXPECT_TRUE(std::equal(vga.font.begin(), vga.font.end(), dump.begin() + 64000 + 768));

  std::string problem;
  const std::optional<testing_support::ScreenPicture> shot =
      testing_support::read_picture(harness.directory() / "screen.png", problem);
  ASSERT_TRUE(shot) << "screen.png " << problem;
  // Every pixel is video memory through the DAC, except under the pointer.
  const int pointer_x = platform::machine().mouse.x / 2;
  // The mouse counts 640 steps across the 320 columns, so x is halved and y is not: mouse.x 200
  // with mouse.y 50 is the pixel (100, 50).
  const int pointer_y = platform::machine().mouse.y;
  int differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The pointer is drawn into the shot but not into video memory, so its 16 by 16 square would
      // differ from the dump. The square may reach past the screen's edge; the loop bounds cut it
      // off.
      if (x >= pointer_x && x < pointer_x + 16 && y >= pointer_y && y < pointer_y + 16) continue;
      const std::uint8_t index = dump[static_cast<std::size_t>(y * 320 + x)];
      const std::uint32_t colour = (*shot)[static_cast<std::size_t>(y * 320 + x)];
      for (int c = 0; c < 3; ++c) {
        // The colour's DAC entry starts at 64000 + index * 3, so colour 15 has its components at
        // 64045 to 64047. The shot packs red, green and blue from the top, and c = 0, 1, 2 shifts
        // by 16, 8 and 0.
        const std::uint8_t expected = platform::dac_to_8bit(dump[64000 + index * 3u + c]);
        // Components are counted, not pixels, so one wrong pixel can add up to 3. Counting gives a
        // single failure instead of many thousands.
        if (((colour >> (16 - 8 * c)) & 0xFF) != expected) ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// The editor's pointer as a user sees it in a shot: '#' colour 15 (white in the
// standard palette), '.' colour 0 (black), a blank the picture under it. The outline
// shows over the black of an empty object as well as over the frame around it.
constexpr const char* pointer_look[16] = {
    "##              ", "####            ", " #..##          ", " #....##        ",
    "  #....##       ", "  #....#.#      ", "   #..##..#     ", "   #.#..#..#    ",
    "    #.#..#..#   ", "     #.#..#..#  ", "      #.#..#..# ", "       #.#..#.# ",
    "        #.#..#  ", "         #.##   ", "          ##    ", "                ",
};

TEST(HeadlessRun, ThePointerShowsInWhiteOverTheEmptyObjectAndOverTheFrame) {
  struct Place {
    const char* name;
    int x;
    int y;
    // The colour index video memory must hold in the whole 16 by 16 square at x, y, so a place has
    // to lie on a plain area.
    std::uint8_t under;
  };
  const Place places[] = {{"zoom", 40, 40, 0}, {"frame", 129, 10, core::frame_color}};
  testing_support::Harness harness;
  for (const Place& place : places) {
    const std::string file = std::string(place.name) + ".png";
    // The step runs only in harness.run(), after this loop has ended, so the file name is captured
    // by value; a reference would dangle. The frames before it let the move take effect first.
    harness.script().move(place.x, place.y).frames(3).call([file] {
      ASSERT_TRUE(host::write_screenshot(file.c_str()));
    });
  }
  harness.run();

  const platform::Vga& vga = platform::machine().vga;
  // Reads the DAC at the time of the call, which is after the run. Both shots are therefore judged
  // by the final palette, and the script must not change it between them.
  const auto rgb_of = [&vga](std::uint8_t index) {
    return std::array<std::uint8_t, 3>{platform::dac_to_8bit(vga.dac[index * 3u]),
                                       platform::dac_to_8bit(vga.dac[index * 3u + 1]),
                                       platform::dac_to_8bit(vga.dac[index * 3u + 2])};
  };
  // Ties indexes 15 and 0 to real white and black. Without this the shape check would also pass
  // with a palette in which the pointer has other colours.
  ASSERT_EQ(rgb_of(15), (std::array<std::uint8_t, 3>{255, 255, 255}));
  ASSERT_EQ(rgb_of(0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    std::string problem;
    const std::optional<testing_support::ScreenPicture> shot = testing_support::read_picture(
        harness.directory() / (std::string(place.name) + ".png"), problem);
    ASSERT_TRUE(shot) << problem;
    int wrong = 0;
    std::string first_wrong;
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 16; ++column) {
        const int x = place.x + column;
        const int y = place.y + row;
        // Shows that the pointer is not in video memory, and that a blank in the shape really has
        // place.under beneath it, which the choice of index relies on.
        ASSERT_EQ(platform::pixel(x, y), place.under) << "the screen under the pointer";
        const char look = pointer_look[row][column];
        // For the place at 40, 40, row 2 and column 1 of the shape is '#', so the shot's pixel
        // (41, 42), element 42 * 320 + 41 = 13481, must be colour 15.
        const std::uint8_t index = look == '#' ? 15 : look == '.' ? 0 : place.under;
        const std::uint32_t shown = (*shot)[static_cast<std::size_t>(y * 320 + x)];
        const std::array<std::uint8_t, 3> rgb{static_cast<std::uint8_t>(shown >> 16),
                                              static_cast<std::uint8_t>(shown >> 8),
                                              static_cast<std::uint8_t>(shown)};
        if (rgb == rgb_of(index)) continue;
        // The old value of wrong is tested, so only the first difference is noted, as column,row
        // within the shape, while the count goes on.
        if (wrong++ == 0) first_wrong = std::to_string(column) + "," + std::to_string(row);
      }
    }
    EXPECT_EQ(wrong, 0) << "the first at " << first_wrong << " of the pointer's shape";
  }
}

TEST(HeadlessRun, TheSameScriptGivesTheSameScreen) {
  // Declared outside the block because it must outlive the first harness, which is gone before the
  // second one starts.
  std::vector<std::uint8_t> first;
  {
    testing_support::Harness harness;
    ASSERT_EQ(run_script(harness, drawing_script), 0);
    first = harness.read_file("screen.bin");
  }
  testing_support::Harness harness;
  ASSERT_EQ(run_script(harness, drawing_script), 0);
  // Without the size check two dumps that are equally short or empty would pass as the same
  // screen.
  ASSERT_EQ(first.size(), dump_bytes);
  EXPECT_EQ(harness.read_file("screen.bin"), first);
}

TEST(HeadlessRun, AProgramThatEndsFirstReturnsItsStatus) {
  testing_support::Harness harness;
  // The start-up check needs this file. Without it the program prints its message and ends with 1
  // before the script is through, and that status is returned in place of the script's 0.
  std::filesystem::remove(harness.directory() / "dorn.pcp");
  ::testing::internal::CaptureStdout();
  const int status = run_script(harness, "frames 10\ndump screen.bin\n");
  // Ends the capture before the first expectation, so that a failure's own report reaches the
  // terminal.
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_NE(printed.find("Program is not complete."), std::string::npos) << printed;
  EXPECT_FALSE(harness.file_exists("screen.bin")) << "the script did not run on";
}

TEST(HeadlessRun, AScriptErrorStopsBeforeTheProgramStarts) {
  testing_support::Harness harness;
  ::testing::internal::CaptureStderr();
  // The bad line is the third and the dump before it is valid. That early.bin is absent afterwards
  // shows the whole script is checked before its first line is carried out.
  const int status = run_script(harness, "dump early.bin\nframes 2\nclick middle 1 1\n");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_NE(printed.find("test.script:3: bad button 'middle'"), std::string::npos) << printed;
  EXPECT_EQ(platform::machine().vga.mode, platform::mode_text) << "the program never started";
  EXPECT_FALSE(harness.file_exists("early.bin"));
}

TEST(HeadlessRun, AMissingScriptFails) {
  testing_support::Harness harness;
  ::testing::internal::CaptureStderr();
  // Status 2 stands for trouble with the script or its output files, as opposed to the 1 of a
  // program that fails its own start-up.
  EXPECT_EQ(host::run_script_file("absent.script"), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("absent.script"), std::string::npos);
}

TEST(HeadlessRun, AFileThatCannotBeWrittenFailsTheRun) {
  testing_support::Harness harness;
  ::testing::internal::CaptureStderr();
  // Unlike a bad line, a failed write shows only while the script runs. The following dump is
  // still made, and the failure is kept for the final status.
  const int status = run_script(harness, "frames 2\nshot no/such/dir.png\ndump fine.bin\n");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_NE(printed.find("test.script:2: cannot write no/such/dir.png"), std::string::npos)
      << printed;
  EXPECT_EQ(harness.read_file("fine.bin").size(), dump_bytes) << "the run went on";
}

// The command itself, as a user starts it. Its own dorn.pcp lies beside the executable.
int run_command(const testing_support::Harness& harness, const std::string& arguments) {
  // The command changes into the harness's directory first, so relative script and dump names
  // resolve there. The quotes keep paths with spaces whole, and all output is dropped since
  // callers look at the status alone.
  const std::string command = "cd '" + harness.directory().string() +
                              "' && '" VGASPRITE_BINARY "' " + arguments + " >/dev/null 2>&1";
  const int result = std::system(command.c_str());
  // std::system gives a wait status, not an exit code, so it has to be unpacked. The -1 matches no
  // status that a test expects.
  return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

TEST(Command, RunsAScriptHeadlessWithTheExitPictureOfTheInstallation) {
  testing_support::Harness harness;
  // With the copy in the working directory gone, the run can succeed only through the dorn.pcp
  // beside the executable. The in-process run above ends with 1 after the same removal.
  std::filesystem::remove(harness.directory() / "dorn.pcp");
  const std::string script = "frames 3\ndump screen.bin\n";
  harness.write_file("test.script", std::vector<std::uint8_t>(script.begin(), script.end()));
  EXPECT_EQ(run_command(harness, "--headless --script test.script"), 0);
  EXPECT_EQ(harness.read_file("screen.bin").size(), dump_bytes);
}

// A start-up check that fails prints its message on the terminal; the program's end
// puts the line feed after it that the message itself lacks.
TEST(Command, AFailedStartUpLeavesTheTerminalOnAFreshLine) {
  testing_support::Harness harness;
  // Two bytes are no complete file, yet the file is present. The run fails, so a dorn.pcp in the
  // working directory is used before the one beside the executable.
  harness.write_file("dorn.pcp", {'n', 'o'});
  harness.write_file("test.script", {'f', 'r', 'a', 'm', 'e', 's', ' ', '9', '\n'});
  const std::string command = "cd '" + harness.directory().string() +
                              "' && '" VGASPRITE_BINARY
                              "' --headless --script test.script > printed.txt 2>/dev/null";
  const int result = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(result));
  EXPECT_EQ(WEXITSTATUS(result), 1);
  const std::vector<std::uint8_t> printed = harness.read_file("printed.txt");
  // The whole output is compared, since a search for the message would not notice a missing or
  // doubled line feed.
  EXPECT_EQ(std::string(printed.begin(), printed.end()), "Program is not complete.\n");
}

TEST(Command, OptionsAreChecked) {
  testing_support::Harness harness;
  struct Case {
    const char* arguments;
    int status;
  };
  // Only --help ends with 0. A scale that is missing, zero or not a number is refused, and so is
  // --headless or --script without the other.
  for (const Case& c :
       {Case{"--help", 0}, Case{"--frobnicate", 2}, Case{"--scale", 2}, Case{"--scale 0", 2},
        Case{"--scale x3", 2}, Case{"--headless", 2}, Case{"--script test.script", 2},
        Case{"--headless --script", 2}, Case{"--headless --script missing.script", 2}}) {
    EXPECT_EQ(run_command(harness, c.arguments), c.status) << c.arguments;
  }
}

// A script must be a regular file of at most 16 MB: a FIFO is not waited for, a
// directory is no empty script, a device is not read without end.
struct ScriptFileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;  // makes test.script
  // The complete error output including its line feed, compared for equality, so any extra line
  // fails the case.
  const char* message;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptFileCase; otherwise the parameter is printed as raw bytes.
void PrintTo(const ScriptFileCase& c, std::ostream* out) {
  *out << c.name;
}

class ScriptFile : public ::testing::TestWithParam<ScriptFileCase> {};

TEST_P(ScriptFile, IsRefusedWithItsReason) {
  testing_support::Harness harness;
  GetParam().make(harness.directory() / "test.script");
  ::testing::internal::CaptureStderr();
  // Nothing writes to the FIFO, so a plain blocking open for reading would hang here instead of
  // failing.
  EXPECT_EQ(host::run_script_file("test.script"), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().message);
  EXPECT_FALSE(harness.file_exists("RECOVER.Z4"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ScriptFile,
    ::testing::Values(
        ScriptFileCase{
            "Fifo",
            [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
            "vgasprite: cannot read the script test.script: not a regular file\n"},
        ScriptFileCase{
            "Directory",
            [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
            "vgasprite: cannot read the script test.script: is a directory\n"},
        ScriptFileCase{"EndlessDevice",
                       [](const std::filesystem::path& path) {
                         // A link is enough to reach the device, whereas creating a device node
                         // needs privileges. Reading it to the end would never finish.
                         std::filesystem::create_symlink("/dev/zero", path);
                       },
                       "vgasprite: cannot read the script test.script: not a regular file\n"},
        ScriptFileCase{"LongerThan16MB",
                       [](const std::filesystem::path& path) {
                         std::ofstream(path) << "frames 1\n";
                         // Extends the file with zero bytes to 16777217, one more than the limit.
                         // The first line is a valid command, so the length is what gets it
                         // refused.
                         std::filesystem::resize_file(path, (std::uintmax_t{16} << 20) + 1);
                       },
                       "vgasprite: the script test.script is longer than 16 MB, the most a "
                       "script may be\n"}),
    testing_support::case_name<ScriptFileCase>);

// Exactly 16 MB is still a script.
TEST(ScriptFile, Of16MBRuns) {
  testing_support::Harness harness;
  std::string text = "frames 3\n";
  // The 9 characters of the command are followed by '#' up to 16777216 bytes, one long last line
  // without a line feed, which the script reader accepts as no command.
  text.resize(std::size_t{16} << 20, '#');
  harness.write_file("test.script", std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(host::run_script_file("test.script"), 0);
}

}  // namespace
