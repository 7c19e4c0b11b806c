// LOAD and SAVE as the user runs them: menu clicks, the dialogs, the files on disk.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "files/file_dialogs.h"
#include "files/files_fixture.h"
#include "files/z4_image.h"
#include "support/editor_screen.h"
#include "support/screen_checks.h"

namespace {

using files_testing::typed_name;
using files_testing::z4_file;
using testing_support::cell_shows;
using testing_support::del_item;
using testing_support::load_item;
using testing_support::next_item;
using testing_support::put_item;
using testing_support::save_item;
using testing_support::size_item;
using testing_support::Spot;
using testing_support::text_shows;

constexpr std::uint8_t left = platform::button_left;
constexpr std::uint8_t right = platform::button_right;

// A message box stands for three pauses; this waits until it has gone.
constexpr int message_ms = 700;

// Builds a whole user session as a script first and plays it in one go with run(). State that
// matters in the middle of the session is therefore read inside checks, and plain expectations
// after run() see only the final state.
class LoadSave : public ::testing::Test {
 protected:
  host::Timeline& script() { return harness.script(); }
  void click(Spot spot, std::uint8_t buttons = left) {
    script().click(buttons, spot.x, spot.y).ms(100);
  }
  void put() {
    click(put_item);
    script().ms(message_ms);
  }
  // Adds no wait after Enter, so the caller can look at the message while it still stands.
  void save_as(const char* name) {
    click(save_item);
    script().type(name);
    script().key("Enter");
  }
  // Looks 100 ms after the last step, then waits long enough for the box to go. The text is
  // captured by value because the lambda runs later, inside run().
  void expect_message(int column, std::string text) {
    checks.add(script().ms(100),
               [column, text] { EXPECT_TRUE(text_shows(22, column, text)) << text; });
    script().ms(message_ms);
  }
  // Nothing may be scheduled after this. The ASSERT returns from run() alone, so a failed session
  // still goes on to the expectations of the test.
  void run() {
    script().end();
    ASSERT_EQ(harness.run(), 0);
  }
  // Gives an empty optional when no entry has that name, which lets a test check for absence with
  // EXPECT_FALSE.
  std::optional<std::vector<std::uint8_t>> file(const char* name) {
    return files_testing::read_entry(harness.directory(), name);
  }

  // Declared before the harness and so destroyed after it: the scheduled lambdas point into this
  // object, and its destructor compares the counts.
  files_testing::ScriptChecks checks;
  testing_support::Harness harness;
};

TEST_F(LoadSave, SaveRightAfterStartUpSaysErrorAndCreatesNoFile) {
  std::uint64_t beeps = 0;
  // The count is taken inside the script, after start-up, so that a beep before this moment does
  // not enter the comparison.
  checks.add(script().frames(3), [&] { beeps = harness.beeps(); });
  save_as("NEW");
  expect_message(24, "ERROR !");
  run();

  EXPECT_FALSE(file("NEW.Z4"));
  EXPECT_EQ(harness.beeps(), beeps + 1);
  // The name buffer is padded with blanks to eight positions.
  EXPECT_EQ(typed_name(), "NEW     ") << "SAVE keeps the name";
}

TEST_F(LoadSave, AfterDeletingTheOnlyObjectSaveWrites776BytesThatLoadAsAnEmptyBuffer) {
  std::array<std::uint8_t, 768> display{};
  script().frames(3);
  put();
  click(del_item);
  script().type("o").ms(300);
  save_as("E");
  // The display palette is noted while the success message stands, to be compared later with bytes
  // 8 to 775 of the file.
  checks.add(script().ms(100), [&] {
    EXPECT_TRUE(text_shows(22, 18, "SUCCESSFULLY SAVED"));
    display = platform::machine().vga.dac;
  });
  script().ms(message_ms);
  click(load_item);  // one Z4 file: straight to the name entry
  script().type("E");
  script().key("Enter");
  expect_message(20, "OK, FILE LOADED");
  run();

  const auto saved = file("E.Z4");
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), 776u);
  // Leading 0, terminator 171, then count, highlighted object, and two words for bytes used and
  // the spare word, all 0. With 768 palette bytes that makes 8 + 768 = 776.
  EXPECT_EQ(std::vector<std::uint8_t>(saved->begin(), saved->begin() + 8),
            (std::vector<std::uint8_t>{0, 171, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(std::equal(display.begin(), display.end(), saved->begin() + 8));
  EXPECT_EQ(core::state().object_count, 0);
  EXPECT_EQ(core::state().bytes_used, 0);
  EXPECT_EQ(core::storage().object_buffer[1], 171);
  EXPECT_EQ(typed_name(), "        ") << "LOAD blanks the name";
}

TEST_F(LoadSave, SaveThenLoadGivesBackRecordsFieldsAndDisplayPalette) {
  std::array<std::uint8_t, 768> saved_display{};
  std::array<std::uint8_t, 768> loaded_display{};
  std::vector<std::uint8_t> records;
  script().frames(3);
  put();  // 32 x 32
  // The first object had size index 9; eight right clicks step it down to 1, which records[1028]
  // confirms.
  for (int i = 0; i < 8; ++i) click(size_item, right);
  put();  // 16 x 16
  // Moves the highlight to object 1, so that LOAD has a value other than 0 to give back.
  click(next_item);
  script().ms(300);
  save_as("RT");
  checks.add(script().ms(100), [&] {
    saved_display = platform::machine().vga.dac;
    const auto& buffer = core::storage().object_buffer;
    // The leading byte, a 32 x 32 record of 2 + 1024 bytes, a 16 x 16 record of 2 + 256 and the
    // terminator: 1286 bytes. They are copied here because the DEL further on changes the buffer.
    records.assign(buffer.begin(), buffer.begin() + 1 + 1026 + 258 + 1);
  });
  script().ms(message_ms);
  // Deleting between SAVE and LOAD means the final state has to come from the file and not from
  // what was left in the buffer.
  click(del_item);
  script().type("a").ms(message_ms);
  click(load_item);
  script().type("RT");
  script().key("Enter");
  checks.add(script().ms(100), [&] { loaded_display = platform::machine().vga.dac; });
  script().ms(message_ms);
  run();

  ASSERT_EQ(records.size(), 1286u);
  // Records start at offset 1, each with the mark 170 and its size index. The second begins at 1 +
  // 1026 = 1027, and the terminator follows at 1027 + 258 = 1285.
  EXPECT_EQ(records[1], 170);
  EXPECT_EQ(records[2], 9);
  EXPECT_EQ(records[1027], 170);
  EXPECT_EQ(records[1028], 1);
  EXPECT_EQ(records[1285], 171);
  const auto& buffer = core::storage().object_buffer;
  EXPECT_TRUE(std::equal(records.begin(), records.end(), buffer.begin()));
  EXPECT_EQ(core::state().object_count, 2);
  EXPECT_EQ(core::state().highlighted_object, 1);
  EXPECT_EQ(core::state().bytes_used, 1026 + 258);
  EXPECT_EQ(loaded_display, saved_display);
}

TEST_F(LoadSave, EnterInTheNameEntryReusesTheSavedName) {
  script().frames(3);
  put();
  save_as("KEEP");
  script().ms(message_ms);
  // The second object makes the two saves differ in length: 1802 bytes for one object, 2828 for
  // two.
  put();
  click(save_item);
  script().key("Enter");
  expect_message(18, "SUCCESSFULLY SAVED");
  run();

  const auto saved = file("KEEP.Z4");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->size(), 2u * 1026u + 776u) << "the second SAVE wrote two objects";
}

TEST_F(LoadSave, LoadOfAMissingNameSaysFileNotFoundAndKeepsTheObjects) {
  script().frames(3);
  put();
  click(load_item);
  script().type("NOPE");
  script().key("Enter");
  expect_message(20, "FILE NOT FOUND");
  run();

  EXPECT_EQ(core::state().object_count, 1);
  EXPECT_EQ(core::state().bytes_used, 1026);
  // With one 32 x 32 object the terminator stands at 1 + 1026, where PUT left it.
  EXPECT_EQ(core::storage().object_buffer[1027], 171);
}

TEST(LoadSaveList, NoOrOneZ4FileGoesStraightToTheNameEntryTwoShowTheWindow) {
  for (int files = 0; files <= 3; ++files) {
    SCOPED_TRACE(files);
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    // One byte is enough content, since the test stops at the choice and loads nothing.
    for (int i = 0; i < files; ++i) harness.write_file("F" + std::to_string(i) + ".Z4", {0});
    checks.add(harness.script().frames(3).click(left, load_item.x, load_item.y).ms(100), [files] {
      // The corner of the window's frame stands for the whole window.
      const bool window = cell_shows(6, 8, core::cp437("╔")[0]);
      const bool name_entry = text_shows(22, 1, "NAME:");
      EXPECT_EQ(window, files >= 2);
      EXPECT_EQ(name_entry, files < 2);
    });
    // Esc leaves the window as well as the name entry, so one script serves all four passes.
    harness.script().key("Esc");
    harness.script().ms(300).end();
    ASSERT_EQ(harness.run(), 0);
  }
}

TEST_F(LoadSave, AFileChosenFromTheWindowIsLoaded) {
  harness.write_file("A.Z4", z4_file({{1, 5}}));
  // B differs from A in object count, highlighted object and bytes used, so the expectations below
  // tell which file was loaded.
  harness.write_file("B.Z4", z4_file({{9, 7}, {1, 3}}, 1));
  script().frames(3);
  click(load_item);
  // With text rows 8 pixels high, y 66 falls in row 8, two rows below the frame's corner.
  script().click(left, 100, 66);  // the second name
  expect_message(20, "OK, FILE LOADED");
  run();

  EXPECT_EQ(core::state().object_count, 2);
  EXPECT_EQ(core::state().highlighted_object, 1);
  EXPECT_EQ(core::state().bytes_used, 1026 + 258);
  EXPECT_EQ(typed_name(), "        ");
}

TEST_F(LoadSave, AnAbortedDiskCheckShowsNeitherTheListNorTheNameEntry) {
  harness.write_file("A.Z4", z4_file({{1, 5}}));
  harness.write_file("B.Z4", z4_file({{1, 6}}));
  // The drive is changed after start-up, so that the check made by LOAD is the one that fails. Two
  // files are present, which would otherwise bring up the window.
  checks.add(script().frames(3), [] {
    core::state().start_drive = 0;
    platform::machine().dos.disk_probe_fails = true;
  });
  click(load_item);
  checks.add(script(), [] { EXPECT_TRUE(text_shows(22, 18, "Disk is not ready.")); });
  script().type("a");
  checks.add(script().ms(100), [] {
    EXPECT_FALSE(cell_shows(6, 8, core::cp437("╔")[0]));
    EXPECT_FALSE(text_shows(22, 1, "NAME:"));
  });
  run();

  EXPECT_EQ(core::state().object_count, 0);
}

// The floppy drive A: without a disk, from the moment the script reaches this point.
void take_the_disk_out(files_testing::ScriptChecks& checks, host::Timeline& timeline) {
  checks.add(timeline, [] {
    core::state().start_drive = 0;
    platform::machine().dos.disk_probe_fails = true;
  });
}

// One way of breaking off SAVE or LOAD. Both key lists use the tokens of play_keys, so "<Esc>" is
// a key and "NEW" is typed text.
struct StopCase {
  const char* what;
  Spot item;
  std::vector<std::string> keys_before;  // typed into the name entry
  bool disk_out;                         // the disk goes missing before the last key
  std::vector<std::string> keys_after;   // the last key of the name entry and the answer
  const char* name_after;
};

// A cancelled name entry or an aborted disk check ends SAVE and LOAD without touching
// a file; the buffer stays, and only a LOAD that got as far as the second check blanks
// the name.
TEST(LoadSaveStops, NoFileIsWrittenOrRead) {
  // clang-format off
  const StopCase cases[] = {
      {"Esc in the name entry of SAVE", save_item, {"NEW"}, false, {"<Esc>"}, "NEW     "},
      {"SAVE with the disk check aborted", save_item, {"NEW"}, true, {"<Enter>", "a"}, "NEW     "},
      {"LOAD with the second disk check aborted", load_item, {"ONE"}, true, {"<Enter>", "a"}, "        "},
  };
  // clang-format on
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    // Two objects with the second highlighted, against the single object of the PUT: a LOAD that
    // went through would show in the count.
    harness.write_file("ONE.Z4", z4_file({{1, 5}, {1, 6}}, 1));
    host::Timeline& script = harness.script();
    script.frames(3).click(left, put_item.x, put_item.y).ms(100 + message_ms);
    script.click(left, c.item.x, c.item.y).ms(100);
    files_testing::play_keys(script, c.keys_before);
    // Placed between the two key lists, so the disk check on opening the name entry of LOAD still
    // succeeds and the one after Enter fails.
    if (c.disk_out) take_the_disk_out(checks, script);
    files_testing::play_keys(script, c.keys_after);
    checks.add(script.ms(100), [] {
      EXPECT_FALSE(text_shows(22, 20, "LOADING FILE"));
      EXPECT_FALSE(text_shows(22, 18, "SUCCESSFULLY SAVED"));
    });
    // Before the way out, which leaves the recovery file of the PUT.
    checks.add(script.ms(message_ms), [&harness] {
      // ONE.Z4 is the only Z4 file, so neither NEW.Z4 nor a temporary file was left by SAVE.
      EXPECT_EQ(testing_support::directory_names(harness.directory()),
                (std::vector<std::string>{"DORN.PCP", "ONE.Z4", "PAL.PAL"}));
    });
    script.end();
    ASSERT_EQ(harness.run(), 0);

    EXPECT_EQ(core::state().object_count, 1);
    EXPECT_EQ(core::state().bytes_used, 1026);
    EXPECT_EQ(typed_name(), c.name_after);
    // After Esc the flag has to be back at 0 as well, or a later name entry would start out as
    // cancelled.
    EXPECT_EQ(files::name_entry_cancelled(), 0);
  }
}

}  // namespace
