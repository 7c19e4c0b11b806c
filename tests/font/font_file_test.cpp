// char.chr: the font table written over the start of the file.
#include "font/font_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/storage.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/harness.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::PrintTo;

// No existing_bytes means that no char.chr is made at all, while 0 makes an empty one; the two are
// separate cases.
struct SaveCase {
  const char* name;
  std::optional<std::size_t> existing_bytes;
  // The larger of the old size and 2048: 100 bytes grow to 2048, while 3000 stay 3000 because the
  // tail is kept.
  std::size_t file_bytes_after;
};

class SaveFontFile : public ::testing::TestWithParam<SaveCase> {};

// An edited table, so that the file cannot match by chance.
void edit_font_table() {
  std::array<std::uint8_t, 2048>& table = core::storage().font_table;
  // Indices above 255 wrap to one byte, so table[259] becomes 3.
  for (std::size_t i = 0; i < table.size(); i += 7) table[i] = static_cast<std::uint8_t>(i);
}

TEST_P(SaveFontFile, WritesTheTableOverTheStartOfTheFile) {
  testing_support::Harness harness;
  constexpr std::uint8_t old_byte = 0x5C;
  if (GetParam().existing_bytes)
    harness.write_file("char.chr", Bytes(*GetParam().existing_bytes, old_byte));
  harness.attach();
  edit_font_table();
  EXPECT_TRUE(font::save_font_file());
  const Bytes file = harness.read_file("char.chr");
  // Stops the test on a wrong size, since the checks below read 2048 bytes from the file and step
  // to begin() + 2048 without looking at its length.
  ASSERT_EQ(file.size(), GetParam().file_bytes_after);
  const std::array<std::uint8_t, 2048>& table = core::storage().font_table;
  EXPECT_TRUE(std::equal(table.begin(), table.end(), file.begin()));
  // Only the Longer case has a tail, 952 bytes; for the others the range is empty and all_of is
  // true. The lambda reads old_byte without a capture because it is constexpr.
  EXPECT_TRUE(std::all_of(file.begin() + 2048, file.end(), [](auto b) { return b == old_byte; }));
  EXPECT_EQ(harness.beeps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(CharChr, SaveFontFile,
                         ::testing::Values(SaveCase{"Missing", std::nullopt, 2048},
                                           SaveCase{"Empty", 0, 2048},
                                           SaveCase{"Shorter", 100, 2048},
                                           SaveCase{"Exact", 2048, 2048},
                                           SaveCase{"Longer", 3000, 3000}),
                         testing_support::case_name<SaveCase>);

// A plain TEST shares the suite name but not the parameterised fixture, so GetParam() is not
// available here. The first save makes the file and the second meets an existing one; appending
// would show as 4096 bytes.
TEST(SaveFontFile, TwoSavesInARowWriteTheSameBytes) {
  testing_support::Harness harness;
  harness.attach();
  edit_font_table();
  ASSERT_TRUE(font::save_font_file());
  const Bytes first = harness.read_file("char.chr");
  ASSERT_TRUE(font::save_font_file());
  EXPECT_EQ(harness.read_file("char.chr"), first);
}

TEST(SaveFontFile, ACharChrThatCannotBeOpenedBeepsAndFails) {
  testing_support::Harness harness;
  // A directory under the file's name makes the open fail.
  std::filesystem::create_directory(harness.directory() / "char.chr");
  harness.attach();
  // A copy, not a reference; a reference would compare the table with itself afterwards.
  const std::array<std::uint8_t, 2048> before = core::storage().font_table;
  EXPECT_FALSE(font::save_font_file());
  EXPECT_EQ(harness.beeps(), 1u);
  EXPECT_EQ(core::storage().font_table, before);
}

// A disk that fills up at any point of the save leaves char.chr as it was, byte for
// byte, and no temporary file beside it; a char.chr that the save had to make first
// goes again.
TEST(SaveFontFile, AFailedWriteLeavesTheOldFileWhole) {
  // Since 7 is odd, the pattern takes 256 bytes to repeat, so a shifted or partly overwritten file
  // differs from it.
  const Bytes old_file = [] {
    Bytes bytes(3000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
  }();
  for (const bool existing : {true, false}) {
    // The limits stop the save at once, inside the table, right after the table, and one byte
    // short of the old length. Over 3000 bytes all four must fail, even 2048, where the table
    // alone would fit.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{1000}, rlim_t{2048}, rlim_t{2999}}) {
      SCOPED_TRACE(std::string(existing ? "over 3,000 bytes" : "no file") + ", limit " +
                   std::to_string(limit));
      testing_support::Harness harness;
      if (existing) harness.write_file("char.chr", old_file);
      harness.attach();
      edit_font_table();
      // Listed after attach(), so that only names added or removed by the save count as a
      // difference.
      const std::vector<std::string> before = testing_support::directory_names(harness.directory());
      bool saved = true;
      {
        // The block ends the limit's lifetime right after the save, before the checks read files
        // or report.
        const testing_support::FileSizeLimit full_disk(limit);
        saved = font::save_font_file();
      }
      if (!existing && limit >= 2048) {
        // The whole table fits: the save succeeds.
        EXPECT_TRUE(saved);
        continue;
      }
      EXPECT_FALSE(saved);
      EXPECT_EQ(harness.beeps(), 1u);
      EXPECT_EQ(testing_support::directory_names(harness.directory()), before);
      if (existing) {
        EXPECT_EQ(harness.read_file("char.chr"), old_file);
      }
    }
  }
}

}  // namespace
