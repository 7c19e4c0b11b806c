// Replacing a host file: the temporary names tried, what a taken name may be, and the
// targets that cannot be replaced.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

class FileReplacement : public ::testing::Test {
 protected:
  fs::path at(const std::string& name) const { return folder_.path() / name; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(at(name)) << text;
  }
  std::optional<platform::Replacement> create(const std::string& target) {
    return platform::create_replacement(at(target), names_, result_);
  }
  void finish(const platform::Replacement& replacement) {
    ::close(replacement.descriptor);
    EXPECT_TRUE(platform::put_replacement_in_place(replacement));
  }

  // T.$$0, T.$$1, T.$$2, then no more.
  platform::TemporaryNames names_ = [](int attempt) {
    return attempt < 3 ? "T.$$" + std::to_string(attempt) : std::string();
  };
  platform::ReplacementResult result_;
  testing_support::TemporaryDirectory folder_{"vgasprite-replacement"};
};

// Names taken by what is not ours stay; the next free name is used, and with none left
// the replacement fails and changes nothing.
TEST_F(FileReplacement, TakenNamesAreSkippedUntilNoneIsLeft) {
  fs::create_directory(at("T.$$0"));
  fs::create_symlink("elsewhere", at("T.$$1"));
  const std::optional<platform::Replacement> third = create("out");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->temporary, at("T.$$2"));
  ::close(third->descriptor);
  platform::abandon_replacement(*third);
  EXPECT_FALSE(fs::exists(at("T.$$2")));

  fs::create_directory(at("T.$$2"));
  const std::optional<platform::Replacement> none = create("other");
  EXPECT_FALSE(none);
  EXPECT_EQ(result_.fault, platform::ReplacementFault::host_error);
  EXPECT_EQ(result_.error, EEXIST);
  EXPECT_TRUE(fs::is_directory(at("T.$$0")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(at("T.$$1"))));
  EXPECT_TRUE(fs::is_directory(at("T.$$2")));
  EXPECT_FALSE(fs::exists(at("other")));
}

// A leftover of ours under the first name is removed and the name used again.
TEST_F(FileReplacement, ALeftoverOfOursGivesWayToTheNewFile) {
  write("T.$$0", "left by a stopped run");
  const std::optional<platform::Replacement> replacement = create("out");
  ASSERT_TRUE(replacement);
  EXPECT_EQ(replacement->temporary, at("T.$$0"));
  EXPECT_EQ(fs::file_size(at("T.$$0")), 0u) << "a fresh file";
  finish(*replacement);
  EXPECT_TRUE(fs::exists(at("out")));
  EXPECT_FALSE(fs::exists(at("T.$$0")));
}

// Another user's file under a temporary name is not ours to remove. Only root can give
// a file away to show it.
TEST_F(FileReplacement, AnotherUsersFileIsLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file another user's";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  write("T.$$0", "another user's");
  ASSERT_EQ(::chown(at("T.$$0").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  EXPECT_FALSE(platform::is_plain_file_of_ours(at("T.$$0")));
  const std::optional<platform::Replacement> replacement = create("out");
  ASSERT_TRUE(replacement);
  EXPECT_EQ(replacement->temporary, at("T.$$1"));
  finish(*replacement);
  EXPECT_EQ(fs::file_size(at("T.$$0")), std::string("another user's").size());
}

// What no file can replace: a directory, a link to nothing, a link to a directory.
TEST_F(FileReplacement, OnlyARegularFileOrNothingCanBeReplaced) {
  fs::create_directory(at("folder"));
  fs::create_symlink(at("missing"), at("to-nothing"));
  fs::create_symlink(at("folder"), at("to-folder"));
  for (const char* target : {"folder", "to-nothing", "to-folder"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(create(target));
    EXPECT_EQ(result_.fault, platform::ReplacementFault::not_a_file);
  }
  EXPECT_FALSE(fs::exists(at("missing"))) << "nothing is made where a link to nothing points";
  EXPECT_FALSE(fs::exists(at("T.$$0")));
}

// A new file has the mode of any new file: 0666 less the umask.
TEST_F(FileReplacement, ANewFileHasTheModeTheUmaskLeaves) {
  const mode_t mask = ::umask(027);
  const std::optional<platform::Replacement> replacement = create("new");
  ::umask(mask);
  ASSERT_TRUE(replacement);
  finish(*replacement);
  struct stat status {};
  ASSERT_EQ(::stat(at("new").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

}  // namespace
