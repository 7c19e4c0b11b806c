// The file list: collecting the Z4 names, the window, scrolling and the outcomes.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "files/file_dialogs.h"
#include "files/files_fixture.h"
#include "support/screen_checks.h"

namespace {

using files_testing::play_keys;
using files_testing::set_typed_name;
using files_testing::typed_name;
using testing_support::cell_shows;
using testing_support::text_shows;

constexpr std::uint8_t left = platform::button_left;

// The names of the file list buffer in their order, without their points.
std::vector<std::string> listed_names() {
  const auto& list = core::storage().file_list;
  std::vector<std::string> names;
  std::string name;
  // Names start at offset 80 and end at the 255 after the last one. A list without names has 0 at
  // offset 80, so the loop stops at once and the result is empty.
  for (std::size_t i = 80; i < list.size() && list[i] != 255 && list[i] != 0; ++i) {
    if (list[i] == '.') {
      names.push_back(name);
      name.clear();
    } else {
      name.push_back(static_cast<char>(list[i]));
    }
  }
  return names;
}

// Gives the form of the name buffer and of a window row: "ONE" becomes ONE and five blanks. A name
// longer than eight characters would be cut.
std::string padded(std::string name) {
  name.resize(8, ' ');
  return name;
}

// Files <stem>0.Z4, <stem>1.Z4, ... in the test directory.
void make_z4_files(testing_support::Harness& harness, const std::string& stem, int count) {
  for (int i = 0; i < count; ++i) harness.write_file(stem + std::to_string(i) + ".Z4", {0});
}

// Building comes first, since the window shows names from the list buffer. select_file then works
// on the open window, so tests call this before it.
void open_window() {
  files::build_file_list();
  files::show_file_list();
}

// Names run from N0.Z4 upwards. Calling make_files again with a larger count rewrites the earlier
// files and adds the new ones.
class FileList : public files_testing::DirectCall {
 protected:
  void make_files(int count) { make_z4_files(harness, "N", count); }
};

TEST_F(FileList, CollectsTheZ4NamesOfTheDirectoryInAnyCase) {
  // Three of the six must be left out: another extension, one that only begins with Z4, and no
  // extension.
  for (const char* name : {"ONE.Z4", "two.z4", "Three.Z4", "notes.txt", "four.z44", "FIVE"}) {
    harness.write_file(name, {1, 2, 3});
  }
  start();

  files::build_file_list();

  const std::vector<std::string> names = listed_names();
  // Comparing sets keeps the test independent of the order in which the names are collected.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"ONE", "TWO", "THREE"}));
  EXPECT_EQ(files::file_list_highest_index(), 2);
  // Each name ends with its point; 255 follows the last.
  const auto& list = core::storage().file_list;
  // ONE and TWO take 4 bytes each with their points and THREE takes 6, in whatever order: 14 bytes
  // at offsets 80 to 93, so the last point is at 93 and the 255 at 94.
  EXPECT_EQ(list[80 + 4 + 4 + 6 - 1], '.');
  EXPECT_EQ(list[80 + 4 + 4 + 6], 255);
}

// The highest index is 0 both for no name and for one, so it cannot tell an empty list from a
// single name. The byte at offset 80 can: it is 0 when there is none.
TEST_F(FileList, HighestIndexForNoneOneAndTwoNames) {
  start();
  files::build_file_list();
  EXPECT_EQ(files::file_list_highest_index(), 0) << "no name";
  EXPECT_EQ(core::storage().file_list[80], 0);
  make_files(1);
  files::build_file_list();
  EXPECT_EQ(files::file_list_highest_index(), 0) << "one name";
  make_files(2);
  files::build_file_list();
  EXPECT_EQ(files::file_list_highest_index(), 1) << "two names";
}

TEST_F(FileList, ClearsTheWorkAreas) {
  start();
  auto& storage = core::storage();
  // The value 9 marks each byte, so that a cleared byte can be told from an untouched one. The
  // directory has no Z4 file here, which is why the whole list buffer must end up as zeros.
  storage.picture.fill(9);
  storage.pcx_output.fill(9);
  storage.file_list.fill(9);

  files::build_file_list();

  EXPECT_TRUE(std::all_of(storage.picture.begin(), storage.picture.begin() + 64000,
                          [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(storage.pcx_output.begin(), storage.pcx_output.begin() + 64000,
                          [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(storage.picture[64000], 9) << "only the first 64,000 bytes";
  EXPECT_EQ(storage.pcx_output[64543], 9);
  EXPECT_TRUE(std::all_of(storage.file_list.begin(), storage.file_list.end(),
                          [](std::uint8_t b) { return b == 0; }));
}

// The check is queued before start() and runs while select_file waits for input, as the window is
// gone once that returns. The window takes text rows 6 to 17, which are pixel rows 6 * 8 = 48 to
// 17 * 8 + 7 = 143, the same band that is saved and put back.
TEST_F(FileList, WindowFrameTrianglesAndPage) {
  make_files(3);
  checks.add(script(), [] {
    // The frame spans columns 8 to 22. The blank after it in column 23, and the blank row 17 from
    // column 9 to 23, belong to the window too.
    EXPECT_TRUE(text_shows(6, 8, core::cp437("╔═════════════╗ ")));
    for (int row = 7; row <= 15; ++row) {
      EXPECT_TRUE(cell_shows(row, 8, core::cp437("║")[0])) << row;
      EXPECT_TRUE(cell_shows(row, 22, core::cp437("║")[0])) << row;
      EXPECT_TRUE(cell_shows(row, 23, ' ')) << row;
    }
    EXPECT_TRUE(text_shows(16, 8, core::cp437("╚═════════════╝ ")));
    EXPECT_TRUE(text_shows(17, 9, std::string(15, ' ')));
    // Characters 30 and 31 of code page 437 are the up and down triangles. They stand in column 21
    // of the first and last name rows.
    EXPECT_TRUE(cell_shows(7, 21, 30));
    EXPECT_TRUE(cell_shows(15, 21, 31));
    const std::vector<std::string> names = listed_names();
    for (int row = 0; row < 3; ++row) {
      EXPECT_TRUE(text_shows(7 + row, 10, padded(names[row]) + " ")) << row;
    }
    // Rows without a name must be blank, so that nothing of the editor screen shows through.
    for (int row = 3; row < 9; ++row) EXPECT_TRUE(text_shows(7 + row, 9, "         ")) << row;
  });
  script().key("Esc");
  start();
  // Taken before the window opens, as the reference for both the saved copy and the restored
  // screen.
  const std::vector<std::uint8_t> band = testing_support::screen_rows(48, 144);

  open_window();
  EXPECT_EQ(std::memcmp(core::storage().screen_save.data(), band.data(), band.size()), 0)
      << "rows 48..143 are kept at the start of the screen save buffer";
  EXPECT_EQ(files::select_file(), files::SelectOutcome::cancelled);

  EXPECT_EQ(std::memcmp(platform::video_memory() + 48 * 320, band.data(), band.size()), 0)
      << "Esc puts the rows back";
}

struct ScrollCase {
  const char* what;
  int names;
  int x, y;  // where the button is held
  int holds;
  int scroll_after;
};

// The page shows nine names, so the last scroll position is the number of names less 9, and not
// below 0: twelve names give 3, ten give 1, nine give 0. The twelve-name case gets there in a
// single hold, so a held button must repeat the step. Column 21 covers x 168 to 175, yet x 175
// must not count as the triangle.
TEST(FileListScroll, TrianglesMoveThePageByOneName) {
  // clang-format off
  const ScrollCase cases[] = {
      {"nine names all fit: down does nothing", 9, 171, 124, 1, 0},
      {"ten names: down moves by one", 10, 171, 124, 1, 1},
      {"ten names: down again stays at the last page", 10, 171, 124, 3, 1},
      {"twelve names, held down: up to the last page", 12, 168, 120, 1, 3},
      {"up at the top does nothing", 12, 174, 56, 1, 0},
      {"beside the triangle nothing moves", 12, 175, 124, 1, 0},
  };
  // clang-format on
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the harness and so destroyed after it: the queued calls hold a pointer to
    // this object.
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    make_z4_files(harness, "N", c.names);
    for (int i = 0; i < c.holds; ++i) harness.script().move(c.x, c.y).press(left).ms(200).release();
    checks.add(harness.script(), [&] {
      const std::vector<std::string> names = listed_names();
      for (int row = 0; row < 9 && c.scroll_after + row < c.names; ++row) {
        EXPECT_TRUE(text_shows(7 + row, 10, padded(names[c.scroll_after + row]))) << row;
      }
    });
    harness.script().key("Esc");
    files_testing::attach_editor_screen(harness);
    open_window();

    EXPECT_EQ(files::select_file(), files::SelectOutcome::cancelled);
    EXPECT_EQ(files::file_list_scroll_position(), c.scroll_after);
  }
}

struct PickCase {
  const char* what;
  int names;
  int scroll;
  int x, y;
  int chosen;  // index of the name chosen
};

// The row is (y - 56) / 8 and the index is the scroll position plus that row, held to the last
// name. With y 64 and scroll 1 this is 1 + 1 = 2. With y 128 the row is 9, which is index 9 of ten
// names but is held to 8 when there are nine. With y 100 and three names, row 5 is held to 2.
TEST(FileListPick, AClickOnANameChoosesIt) {
  // clang-format off
  const PickCase cases[] = {
      {"first row, top left corner", 10, 0, 74, 56, 0},
      {"first row, bottom right corner", 10, 0, 140, 63, 0},
      {"second row", 10, 0, 100, 64, 1},
      {"second row of the scrolled page", 10, 1, 100, 64, 2},
      {"bottom border row: the name after the last shown", 10, 0, 100, 128, 9},
      {"bottom border row with none after: the last name", 9, 0, 100, 128, 8},
      {"below the names of a short list: the last name", 3, 0, 100, 100, 2},
  };
  // clang-format on
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::Harness harness;
    make_z4_files(harness, "NAME", c.names);
    harness.script().frames(1).click(left, c.x, c.y);
    files_testing::attach_editor_screen(harness);
    // Eight characters fill the buffer, so a shorter name copied without blanks behind it would
    // leave the end of LONGNAME showing.
    set_typed_name("LONGNAME");
    // Set before the window opens, because the page is drawn from this position.
    files::file_list_scroll_position() = static_cast<std::uint8_t>(c.scroll);
    open_window();
    // A copy of the 96 saved rows, taken before select_file runs, to compare with the screen it
    // leaves.
    std::vector<std::uint8_t> saved(core::storage().screen_save.begin(),
                                    core::storage().screen_save.begin() + 96 * 320);

    EXPECT_EQ(files::select_file(), files::SelectOutcome::chosen);
    EXPECT_EQ(typed_name(), padded(listed_names()[static_cast<std::size_t>(c.chosen)]));
    EXPECT_EQ(std::memcmp(platform::video_memory() + 48 * 320, saved.data(), saved.size()), 0);
  }
}

TEST_F(FileList, AClickOutsideTheNamesChoosesNothing) {
  make_files(3);
  // Four of the points lie one pixel outside the area that counts, which is x 74 to 140 and y 56
  // to 128. The fifth is well to the right of it.
  for (const auto& [x, y] : {std::pair{73, 60}, {141, 60}, {100, 55}, {100, 129}, {160, 90}}) {
    script().click(left, x, y);
  }
  checks.add(script(), [] { EXPECT_TRUE(cell_shows(7, 21, 30)) << "the window is still open"; });
  script().key("Esc");
  start();
  open_window();
  EXPECT_EQ(files::select_file(), files::SelectOutcome::cancelled);
}

// The key that closes the window is used up. The name entry opens with the old name, and the first
// character typed there replaces it as a whole: OLD becomes AB and six blanks, not ABD.
TEST_F(FileList, AKeyClosesTheWindowAndOpensTheNameEntryWithoutTypingIt) {
  make_files(3);
  checks.add(script().type("X").frames(1), [] {
    EXPECT_TRUE(text_shows(22, 0, core::cp437("║NAME:OLD     ║"))) << "X is not typed";
  });
  script().type("AB").key("Enter");
  start();
  set_typed_name("OLD");
  open_window();

  EXPECT_EQ(files::select_file(), files::SelectOutcome::typed);
  EXPECT_EQ(typed_name(), "AB      ");
  EXPECT_EQ(files::name_entry_cancelled(), 0);
}

// The outcome is still typed when the name entry is cancelled. Only name_entry_cancelled tells the
// two apart, so a caller has to look at both.
TEST_F(FileList, EscInTheNameEntryAfterTheWindowCancels) {
  make_files(2);
  script().key("Enter");
  script().frames(1).key("Esc");
  start();
  set_typed_name("OLD");
  open_window();

  EXPECT_EQ(files::select_file(), files::SelectOutcome::typed);
  EXPECT_EQ(files::name_entry_cancelled(), 1);
}

// One script serves three openings, and each Esc ends one select_file call. The hold moves twelve
// names to position 3, the second opening must start there, and the third has only two names, for
// which position 3 would lie past the end.
TEST_F(FileList, ScrollPositionIsKeptAndStaysInsideAShorterList) {
  make_files(12);
  script().move(171, 124).press(left).ms(300).release().key("Esc");
  checks.add(script().frames(1), [] {
    EXPECT_TRUE(text_shows(7, 10, padded(listed_names()[3]))) << "opens where it was left";
  });
  script().key("Esc");
  checks.add(script().frames(1), [] {
    const std::vector<std::string> names = listed_names();
    // A failed ASSERT leaves only this lambda, but that is enough to keep names[1] from being read
    // in a shorter list.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(text_shows(7, 10, padded(names[0])));
    EXPECT_TRUE(text_shows(8, 10, padded(names[1])));
  });
  script().key("Esc");
  start();

  open_window();
  EXPECT_EQ(files::select_file(), files::SelectOutcome::cancelled);
  EXPECT_EQ(files::file_list_scroll_position(), 3);
  open_window();
  EXPECT_EQ(files::select_file(), files::SelectOutcome::cancelled);

  // Leaves N0 and N1. The next open_window collects the names again and so sees the shorter list.
  for (int i = 2; i < 12; ++i) {
    std::filesystem::remove(harness.directory() / ("N" + std::to_string(i) + ".Z4"));
  }
  open_window();
  EXPECT_EQ(files::select_file(), files::SelectOutcome::cancelled);
}

}  // namespace
