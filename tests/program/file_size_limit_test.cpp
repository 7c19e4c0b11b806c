// The command under a small file-size limit (RLIMIT_FSIZE, 512 bytes): a write beyond it
// fails as on a full disk, and the program goes on instead of being ended by SIGXFSZ.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "support/harness.h"

namespace {

struct LimitedRun {
  int status = -1;
  std::string err;
};

// The words run by the shell with files limited to one block of 512 bytes.
LimitedRun limited(const std::filesystem::path& folder, const std::string& words) {
  const std::string command = "cd '" + folder.string() +
                              "' && ulimit -f 1 && exec '" VGASPRITE_BINARY "' " + words +
                              " >/dev/null 2>.stderr";
  const int raw = std::system(command.c_str());
  LimitedRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  std::ifstream in(folder / ".stderr");
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(folder / ".stderr");
  return run;
}

// The recovery copy 30 seconds after a PUT, then SAVE: both fail, the editor goes on to
// the end of the script, where the copy fails once more: the objects are lost, status 1.
TEST(FileSizeLimit, TheEditorGoesOnWhenItsWritesFail) {
  testing_support::Harness harness;
  const std::string script =
      "frames 3\n"
      "click left 215 35\n"
      "ms 31000\n"
      "click left 260 35\n"
      "type HERO\n"
      "key Enter\n"
      "ms 2000\n";
  harness.write_file("limit.script", std::vector<std::uint8_t>(script.begin(), script.end()));
  const LimitedRun run = limited(harness.directory(), "--headless --script limit.script");
  EXPECT_EQ(run.status, 1) << "not ended by SIGXFSZ";
  EXPECT_NE(run.err.find("cannot write RECOVER.Z4; the objects that were not saved are only in "
                         "memory."),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("cannot write RECOVER.Z4; the objects that were not saved are lost."),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(harness.file_exists("HERO.Z4"));
  EXPECT_FALSE(harness.file_exists("RECOVER.Z4"));
}

TEST(FileSizeLimit, ACommandLineOutputFailsWithItsError) {
  cli_testing::ToolDirectory dir;
  dir.write("a.pal", cli_testing::pattern_palette());
  const LimitedRun run = limited(dir.path("."), "convert a.pal out.gpl");
  EXPECT_EQ(run.status, 1) << "not ended by SIGXFSZ";
  EXPECT_EQ(run.err, "vgasprite: out.gpl: cannot write: File too large\n");
  EXPECT_FALSE(dir.exists("out.gpl"));
}

}  // namespace
