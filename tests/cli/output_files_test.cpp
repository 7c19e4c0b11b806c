// The outputs of the command line under the faults a folder can hold: a read-only file
// to replace, a link to replace, the temporary files that stopped runs left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/tool_files.h"
#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "support/temporary_directory.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using namespace cli_testing;

const std::string old_text = "an older file";

mode_t mode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

std::vector<std::string> hidden_names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") && name != ".stdout" && name != ".stderr") names.push_back(name);
  }
  return names;
}

// The command run in this process, in the folder, as the unprivileged check needs it:
// the executable may lie where that user cannot reach it.
struct InProcessRun {
  std::optional<int> status;
  std::string err;
};

InProcessRun run_here(const fs::path& folder, std::vector<std::string> words) {
  std::error_code error;
  const fs::path previous = fs::current_path(error);
  fs::current_path(folder);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::testing::internal::CaptureStderr();
  InProcessRun run;
  run.status = cli::run_subcommand(static_cast<int>(words.size()), argv.data());
  run.err = ::testing::internal::GetCapturedStderr();
  fs::current_path(previous, error);
  return run;
}

// Refused with the one line of a failed file, and left as it was; run as a user whom
// the mode stops, also when the tests run as root.
TEST(CommandLineOutput, AReadOnlyFileIsRefusedAndKept) {
  ToolDirectory dir;
  dir.write("a.pal", pattern_palette());
  dir.write("out.gpl", old_text);
  fs::permissions(dir.path("out.gpl"), fs::perms(0444));
  testing_support::as_unprivileged_user({dir.path(".")}, [&] {
    const InProcessRun run = run_here(dir.path("."), {"vgasprite", "convert", "a.pal", "out.gpl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vgasprite: out.gpl: is read-only; not overwritten\n");
    EXPECT_EQ(dir.text("out.gpl"), old_text);
    EXPECT_EQ(mode_of(dir.path("out.gpl")), 0444u);
    EXPECT_EQ(hidden_names_in(dir.path(".")), std::vector<std::string>{});
  });
}

// A file there is replaced with its mode; a link is written through, beside its final
// target, and stays.
TEST(CommandLineOutput, AnExistingFileKeepsItsModeAndALinkStays) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "a plain file");
    ToolDirectory dir;
    testing_support::TemporaryDirectory elsewhere("vgasprite-elsewhere");
    const fs::path real = link ? elsewhere.path() / "real.gpl" : dir.path("out.gpl");
    dir.write("a.pal", pattern_palette());
    {
      std::ofstream out(real);
      out << old_text;
    }
    fs::permissions(real, fs::perms(0604));
    if (link) fs::create_symlink(real, dir.path("out.gpl"));
    const ToolRun run = dir.run("convert a.pal out.gpl");
    EXPECT_EQ(run.status, 0) << run.err;
    if (link) {
      ASSERT_TRUE(fs::is_symlink(fs::symlink_status(dir.path("out.gpl"))));
      EXPECT_EQ(fs::read_symlink(dir.path("out.gpl")), real);
      EXPECT_EQ(hidden_names_in(elsewhere.path()), std::vector<std::string>{});
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
    EXPECT_TRUE(dir.text("out.gpl").starts_with("GIMP Palette")) << "the new file";
    EXPECT_EQ(mode_of(real), 0604u);
    EXPECT_EQ(hidden_names_in(dir.path(".")), std::vector<std::string>{});
  }
}

// Until the outputs are complete they stand under hidden names of their own.
TEST(CommandLineOutput, ATemporaryFileCarriesThePrefixOfOurs) {
  testing_support::TemporaryDirectory folder("vgasprite-outputs");
  {
    cli::Outputs outputs({});
    outputs.add(folder.path() / "out.png", cli::Bytes{1, 2, 3});
    const std::vector<std::string> names = hidden_names_in(folder.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with(".vgasprite-partial.out.png.")) << names[0];
  }
  EXPECT_EQ(hidden_names_in(folder.path()), std::vector<std::string>{})
      << "an output not committed goes";
}

// What stopped runs may have left in the folder written to, and what someone else put
// there: only our own temporary files older than an hour go.
TEST(CommandLineOutput, OurTemporaryFilesOlderThanAnHourAreRemoved) {
  ToolDirectory dir;
  testing_support::TemporaryDirectory elsewhere("vgasprite-elsewhere");
  const auto age = [&](const std::string& name, std::chrono::minutes minutes) {
    fs::last_write_time(dir.path(name), fs::file_time_type::clock::now() - minutes);
  };
  dir.write("a.pal", pattern_palette());
  dir.write(".vgasprite-partial.out.gpl.old123", old_text);
  age(".vgasprite-partial.out.gpl.old123", std::chrono::minutes(61));
  dir.write(".vgasprite-partial.x.png.young1", old_text);
  age(".vgasprite-partial.x.png.young1", std::chrono::minutes(59));
  dir.write(".out.gpl.Ab12Cd", old_text);  // not of our prefix
  age(".out.gpl.Ab12Cd", std::chrono::minutes(600));
  {
    std::ofstream out(elsewhere.path() / "victim");
    out << old_text;
  }
  fs::create_symlink(elsewhere.path() / "victim", dir.path(".vgasprite-partial.link.abcdef"));
  fs::create_hard_link(elsewhere.path() / "victim", dir.path(".vgasprite-partial.hard.abcdef"));
  age(".vgasprite-partial.hard.abcdef", std::chrono::minutes(600));

  const ToolRun run = dir.run("convert a.pal out.gpl");
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> left = hidden_names_in(dir.path("."));
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".out.gpl.Ab12Cd", ".vgasprite-partial.hard.abcdef",
                                            ".vgasprite-partial.link.abcdef",
                                            ".vgasprite-partial.x.png.young1"}));
  EXPECT_EQ(dir.text(".vgasprite-partial.hard.abcdef"), old_text);
}

}  // namespace
