// Files handed in from outside: the start file taken once, the dropped ones in order and
// let go, each opened only by its number, never by a name the program forms.
#include "platform/outside_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"
#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

class OutsideFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_machine();
    previous_ = fs::current_path();
    fs::create_directory(directory_.path() / "work");
    fs::create_directory(directory_.path() / "away");
    fs::current_path(directory_.path() / "work");
  }
  void TearDown() override {
    platform::reset_machine();
    fs::current_path(previous_);
  }
  fs::path away(const std::string& name, const std::string& bytes) {
    const fs::path path = directory_.path() / "away" / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string read_all(platform::FileHandle file) {
    std::string bytes(64, '\0');
    const auto n = platform::file_read(file, reinterpret_cast<std::uint8_t*>(bytes.data()), 64);
    platform::file_close(file);
    bytes.resize(n.value_or(0));
    return bytes;
  }

  testing_support::TemporaryDirectory directory_{"vgasprite-outside"};
  fs::path previous_;
};

TEST_F(OutsideFilesTest, TheStartFileIsTakenOnceAndOpensByItsNumber) {
  platform::set_start_file(away("My hero.z4", "objects"));
  const auto file = platform::take_start_file();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->name, "My hero.z4");
  EXPECT_FALSE(platform::take_start_file());
  const auto handle = platform::file_open_outside(file->number);
  ASSERT_TRUE(handle);
  EXPECT_EQ(read_all(*handle), "objects");
  EXPECT_FALSE(platform::take_dropped_file()) << "the start file is no drop";
}

TEST_F(OutsideFilesTest, DroppedFilesWaitInOrderUntilTakenOrLetGo) {
  platform::input::file_dropped(away("A.Z4", "a"));
  platform::input::file_dropped(away("B.PCX", "b"));
  const auto first = platform::take_dropped_file();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "A.Z4");
  platform::input::file_dropped(away("C.Z4", "c"));
  const auto second = platform::take_dropped_file();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->name, "B.PCX");
  platform::flush_dropped_files();
  EXPECT_FALSE(platform::take_dropped_file());
  // A file let go or taken long ago still opens by its number.
  const auto handle = platform::file_open_outside(first->number);
  ASSERT_TRUE(handle);
  EXPECT_EQ(read_all(*handle), "a");
}

// A relative path is the one the host meant when it handed the file in, even after the
// current directory changed.
TEST_F(OutsideFilesTest, ARelativePathIsTakenWhereItWasHandedIn) {
  away("HERO.Z4", "hero");
  platform::input::file_dropped("../away/HERO.Z4");
  fs::current_path(directory_.path());
  const auto file = platform::take_dropped_file();
  ASSERT_TRUE(file);
  const auto handle = platform::file_open_outside(file->number);
  ASSERT_TRUE(handle);
  EXPECT_EQ(read_all(*handle), "hero");
}

TEST_F(OutsideFilesTest, WhatCannotBeOpenedFails) {
  const fs::path gone = away("GONE.Z4", "x");
  platform::input::file_dropped(gone);
  platform::input::file_dropped(directory_.path() / "away");
  fs::remove(gone);
  const auto removed = platform::take_dropped_file();
  const auto folder = platform::take_dropped_file();
  ASSERT_TRUE(removed && folder);
  EXPECT_FALSE(platform::file_open_outside(removed->number));
  EXPECT_FALSE(platform::file_open_outside(folder->number));
  EXPECT_FALSE(platform::file_open_outside(0));
  EXPECT_FALSE(platform::file_open_outside(99));
}

// Handing a file in makes nothing of its folder reachable by name.
TEST_F(OutsideFilesTest, TheFilesFolderStaysOutOfReachOfNames) {
  platform::input::file_dropped(away("HERO.Z4", "hero"));
  ASSERT_TRUE(platform::take_dropped_file());
  EXPECT_FALSE(platform::file_open("HERO.Z4", platform::Access::read));
  EXPECT_FALSE(platform::file_open("..\\away\\HERO.Z4", platform::Access::read));
  EXPECT_FALSE(platform::file_open("../away/HERO.Z4", platform::Access::read));
}

}  // namespace
