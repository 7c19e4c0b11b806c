// The recovery copies of earlier runs: kept until they are loaded, told of at start-up on
// the terminal and in the message box, never taken for this run's copy; and the names
// of the copies, which SAVE refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "files/object_file.h"
#include "files/z4_image.h"
#include "history/recovery_fixture.h"
#include "support/case_name.h"
#include "support/screen_checks.h"

namespace {

using history_testing::message_ms;
using history_testing::Objects;
using history_testing::Recovery;
using history_testing::recovery;
using testing_support::text_shows;
namespace spots = testing_support;

using Bytes = std::vector<std::uint8_t>;

// An earlier run's copy: one object of the colour.
Bytes earlier_copy(std::uint8_t colour, int objects = 1) {
  return files_testing::z4_file(std::vector<files_testing::Record>(
      static_cast<std::size_t>(objects), files_testing::Record{2, colour}));
}

class EarlierCopies : public Recovery {
 protected:
  // The copy is there before the start; its message has gone once this has passed.
  void start_with(const std::string& name, const Bytes& bytes) {
    harness.write_file(name, bytes);
    script().frames(3);
    pass_time(message_ms);
  }
  void expect_at_this_time(const std::string& name, const Bytes& bytes, const char* why) {
    at_this_time([this, name, bytes, why] { EXPECT_EQ(file(name), bytes) << name << ": " << why; });
  }
  void expect_absent_at_this_time(const std::string& name, const char* why) {
    at_this_time([this, name, why] { EXPECT_FALSE(exists(name)) << name << ": " << why; });
  }
};

// This run's copy goes beside an earlier one; a SAVE removes this run's and no other,
// and the earlier one outlasts the interval after it.
TEST_F(EarlierCopies, AnEarlierCopyIsKeptThroughAChangeAndASave) {
  const Bytes earlier = earlier_copy(61);
  start_with(recovery, earlier);
  put();
  put();
  pass_time(31'000);
  expect_at_this_time(recovery, earlier, "31 seconds after a change");
  at_this_time([this] {
    ASSERT_TRUE(exists("RECOVER1.Z4")) << "this run's copy";
    EXPECT_EQ(Objects::of_file(file("RECOVER1.Z4")), Objects::now());
  });
  save_as("MINE");
  expect_absent_at_this_time("RECOVER1.Z4", "SAVE removes this run's copy");
  pass_time(40'000);
  run();
  EXPECT_EQ(file(recovery), earlier) << "40 seconds after the SAVE and after the way out";
  EXPECT_FALSE(exists("RECOVER1.Z4"));
}

TEST_F(EarlierCopies, ASaveWithoutACopyOfThisRunLeavesTheEarlierOne) {
  const Bytes earlier = earlier_copy(61);
  start_with(recovery, earlier);
  put();
  save_as("MINE");
  pass_time(40'000);
  run();
  EXPECT_EQ(file(recovery), earlier);
  EXPECT_TRUE(exists("MINE.Z4"));
}

// A LOADed copy is this run's: changes go into it, and a SAVE removes it.
TEST_F(EarlierCopies, LoadingACopyMakesItThisRunsCopy) {
  start_with("RECOVER1.Z4", earlier_copy(61));
  click(spots::load_item);  // one file: no list, the name entry
  script().type("recover1");
  script().key("Enter");
  pass_time(message_ms);
  put();
  pass_time(31'000);
  at_this_time([this] {
    EXPECT_EQ(Objects::of_file(file("RECOVER1.Z4")), Objects::now());
    EXPECT_EQ(Objects::now().count, 2) << "the loaded object and the PUT";
    EXPECT_FALSE(exists(recovery)) << "no second copy";
  });
  save_as("MINE");
  run();
  EXPECT_FALSE(exists("RECOVER1.Z4"));
}

// Which name this run's copy takes, by the copies there before the start (a number for
// each, 0 for RECOVER.Z4) and the one that is oldest.
struct NameCase {
  const char* name;
  std::vector<int> present;
  int oldest;
  const char* taken;
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.name;
}

class CopyName : public EarlierCopies, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CopyName, IsTheFirstFreeOneOrPastNineTheOldest) {
  const NameCase& c = GetParam();
  const auto now = std::filesystem::file_time_type::clock::now();
  for (int number : c.present) {
    const std::string name =
        number == 0 ? "RECOVER.Z4" : "RECOVER" + std::to_string(number) + ".Z4";
    harness.write_file(name, earlier_copy(static_cast<std::uint8_t>(40 + number)));
    const auto age = std::chrono::hours(number == c.oldest ? 48 : 1 + number);
    std::filesystem::last_write_time(harness.directory() / name, now - age);
  }
  script().frames(3);
  pass_time(static_cast<int>(c.present.size()) * message_ms);
  put();
  pass_time(31'000);
  run();
  ASSERT_TRUE(exists(c.taken));
  const Bytes copy = file(c.taken);
  ASSERT_TRUE(files::object_file_valid(copy));
  EXPECT_EQ(Objects::of_file(copy).count, 1);
  EXPECT_EQ(copy[3], core::storage().object_buffer[3]) << "this run's object";
  for (int number : c.present) {
    const std::string name =
        number == 0 ? "RECOVER.Z4" : "RECOVER" + std::to_string(number) + ".Z4";
    if (name == c.taken) continue;
    EXPECT_EQ(file(name), earlier_copy(static_cast<std::uint8_t>(40 + number))) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyName,
    ::testing::Values(
        NameCase{"NoneThere", {}, -1, "RECOVER.Z4"}, NameCase{"OneEarlier", {0}, -1, "RECOVER1.Z4"},
        NameCase{"AGapInTheNumbers", {0, 1, 3}, -1, "RECOVER2.Z4"},
        NameCase{"OnlyNumberedOnes", {1, 2}, -1, "RECOVER.Z4"},
        NameCase{"AllTenTheOldestGivesWay", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, "RECOVER5.Z4"},
        NameCase{"AllTenRecoverZ4NeverGivesWay", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, "RECOVER9.Z4"}),
    testing_support::case_name<NameCase>);

// At start-up the message box tells of each copy, as long as LOAD's messages stand, once
// the title is closed; the terminal too.
TEST_F(EarlierCopies, TheMessageBoxTellsOfEachCopyAtStartUp) {
  harness.write_file(recovery, earlier_copy(61, 3));
  harness.write_file("RECOVER2.Z4", {0, 1, 2});
  script().frames(3);
  at_this_time([] {
    EXPECT_TRUE(text_shows(22, 19, "RECOVER.Z4 HOLDS"));
    EXPECT_TRUE(text_shows(23, 22, "3 OBJECTS"));
  });
  pass_time(message_ms - 100);
  at_this_time([] {
    EXPECT_TRUE(text_shows(22, 21, "RECOVER2.Z4"));
    EXPECT_TRUE(text_shows(23, 20, "CANNOT BE READ"));
  });
  pass_time(message_ms);
  Bytes strip_band;
  at_this_time([&] { strip_band = testing_support::screen_rows(166, 200); });
  ::testing::internal::CaptureStderr();
  run();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vgasprite: RECOVER.Z4 holds 3 objects and a palette that were not saved; LOAD "
            "brings them back.\n"
            "vgasprite: RECOVER2.Z4 is here, but LOAD cannot read it.\n");
  testing_support::Harness without_copies;
  Bytes plain_band;
  without_copies.script().frames(3).call(
      [&] { plain_band = testing_support::screen_rows(166, 200); });
  ASSERT_EQ(without_copies.run(), 0);
  EXPECT_EQ(strip_band, plain_band) << "once the messages have gone";
}

// The copies' names are the program's: SAVE refuses them as it refuses a name it cannot
// hold, and the user's objects do not go into a file that the next copy would replace.
class RefusedName : public Recovery, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedName, SaveSaysErrorAndWritesNothing) {
  script().frames(3);
  put();
  put();
  click(spots::save_item);
  script().type(GetParam());
  script().key("Enter");
  pass_time(100);
  at_this_time([] { EXPECT_TRUE(text_shows(22, 24, "ERROR !")); });
  pass_time(message_ms);
  at_this_time([this] {
    for (int number = 0; number <= 9; ++number) {
      const std::string name =
          number == 0 ? "RECOVER.Z4" : "RECOVER" + std::to_string(number) + ".Z4";
      EXPECT_FALSE(exists(name)) << name;
    }
  });
  run();
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedName,
                         ::testing::Values("RECOVER", "recover", "RECOVER1", "Recover9"));

}  // namespace
