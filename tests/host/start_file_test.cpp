// The command with a FILE, as a user starts it: a file that cannot be opened ends it with
// one line before anything starts; a good one opens in its folder, where SAVE then
// writes, while the script's own paths stay in the folder it was started in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/foreign_pcx.h"
#include "files/z4_image.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

struct Ran {
  int status;
  std::string printed;  // standard error, standard output after it
};

// Runs the command in the harness's directory with the environment given first.
Ran run_command(const testing_support::Harness& harness, const std::string& environment,
                const std::string& arguments) {
  const fs::path printed = harness.directory() / "printed.txt";
  const std::string command = "cd '" + harness.directory().string() + "' && env " + environment +
                              " '" VGASPRITE_BINARY "' " + arguments + " > '" + printed.string() +
                              "' 2>&1";
  const int result = std::system(command.c_str());
  const Bytes bytes = harness.read_file("printed.txt");
  fs::remove(printed);
  return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, std::string(bytes.begin(), bytes.end())};
}

void write_text(testing_support::Harness& harness, const std::string& name,
                const std::string& text) {
  harness.write_file(name, Bytes(text.begin(), text.end()));
}

// Without a display a window could not open; a start that got that far would say so.
constexpr const char* no_display = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

TEST(CommandWithFile, AFileThatCannotBeOpenedIsOneLineAndStatus1BeforeAnythingStarts) {
  testing_support::Harness harness;
  harness.write_file("notes.txt", files_testing::z4_file({{1, 7}}));
  write_text(harness, "run.script", "frames 3\ndump screen.bin\n");
  struct Case {
    const char* arguments;
    const char* printed;
  };
  for (const Case& c : {
           Case{"MISSING.Z4", "vgasprite: MISSING.Z4: no such file\n"},
           Case{"notes.txt", "vgasprite: notes.txt: not a Z4 file or a PCX picture (.Z4, .pcx)\n"},
           Case{"--scale 3 nowhere/pic.pcx", "vgasprite: nowhere/pic.pcx: no such file\n"},
           Case{"--headless --script run.script MISSING.Z4",
                "vgasprite: MISSING.Z4: no such file\n"},
       }) {
    const Ran ran = run_command(harness, no_display, c.arguments);
    EXPECT_EQ(ran.status, 1) << c.arguments;
    EXPECT_EQ(ran.printed, c.printed) << c.arguments;
  }
  EXPECT_FALSE(harness.file_exists("screen.bin")) << "the script did not run";
  const Ran two = run_command(harness, no_display, "notes.txt MISSING.Z4");
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.printed.rfind("vgasprite: one FILE at most, not also 'MISSING.Z4'\n", 0), 0u)
      << two.printed;
}

// The script's dump and its drop are found where the command was started; SAVE writes
// into the folder of the FILE, under a name the editor holds.
TEST(CommandWithFile, HeadlessTheEditorWorksInTheFilesFolder) {
  testing_support::Harness harness;
  fs::create_directory(harness.directory() / "pictures");
  const Bytes objects = files_testing::z4_file({{1, 7}, {4, 9}});
  harness.write_file("pictures/My hero.z4", objects);
  files_testing::Palette8 palette{};
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i % 256);
  harness.write_file("TITLE.PCX", files_testing::write_foreign_pcx(Bytes(64000, 3), palette, {}));
  write_text(harness, "run.script",
             "key Enter\n"
             "ms 1000\n"
             "click left 260 35\n"
             "ms 100\n"
             "type NEW\n"
             "key Enter\n"
             "ms 1000\n"
             "drop TITLE.PCX\n"
             "ms 1000\n"
             "dump screen.bin\n");
  const Ran ran = run_command(harness, "", "--headless --script run.script 'pictures/My hero.z4'");
  EXPECT_EQ(ran.status, 0) << ran.printed;

  const Bytes saved = harness.read_file("pictures/NEW.Z4");
  ASSERT_EQ(saved.size(), objects.size());
  EXPECT_TRUE(std::equal(objects.begin(), objects.end() - 768, saved.begin()));
  EXPECT_FALSE(harness.file_exists("NEW.Z4"));
  const Bytes dump = harness.read_file("screen.bin");
  ASSERT_EQ(dump.size(), 64000u + 768 + 2048);
  EXPECT_EQ(dump[64000 + 3 * 200], palette[3 * 200] / 4) << "the dropped picture's palette";
  EXPECT_EQ(dump[64000 + 3 * 200 + 2], palette[3 * 200 + 2] / 4);
  EXPECT_FALSE(harness.file_exists("pictures/screen.bin"));
}

}  // namespace
