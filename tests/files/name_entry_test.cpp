// The name entry: its key rules, the name box as it is typed into, the buffer around
// the name.
#include <gtest/gtest.h>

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
using testing_support::text_shows;

// Drives enter_file_name with scripted keys and compares what it leaves in the name buffer, on the
// screen and in the mouse state. Two tests walk a table with a new harness for each row; the
// pointer test uses this fixture's own. The keys go into the script first, then the editor screen
// is set up, and enter_file_name is called last, returning once a scripted Enter or Esc ends the
// entry. Screen and pointer checks stand between keys in the script, so they run while that call
// is still going on.
class NameEntryDirect : public files_testing::DirectCall {};

struct KeyCase {
  const char* what;
  const char* previous;
  std::vector<std::string> keys;
  const char* name;
  // 1 after Esc, 0 after Enter; the name alone does not tell them apart, since AB can stand after
  // either.
  std::uint8_t cancelled;
};

TEST(NameEntry, KeyRules) {
  // clang-format off
  const KeyCase cases[] = {
      {"Enter first reuses the shown name", "OLD", {"<Enter>"}, "OLD     ", 0},
      {"Esc first blanks the name and cancels", "OLD", {"<Esc>"}, "        ", 1},
      {"Esc after typing cancels and keeps AB", "OLD", {"AB", "<Esc>"}, "AB      ", 1},
      {"a typed name replaces a longer one", "LONGNAME", {"AB", "<Enter>"}, "AB      ", 0},
      {"the ninth character is ignored", "", {"ABCDEFGHI", "<Enter>"}, "ABCDEFGH", 0},
      {"Backspace with nothing typed is ignored", "OLD", {"<Backspace>", "A", "<Enter>"}, "A       ", 0},
      {"Backspace takes back characters", "", {"ABC", "<Backspace>", "<Backspace>", "D", "<Enter>"}, "AD      ", 0},
      {"Backspace after the eighth character", "", {"ABCDEFGH", "<Backspace>", "Z", "<Enter>"}, "ABCDEFGZ", 0},
      {"colon and Tab before the first key are ignored", "OLD", {":", "<Tab>", "<Enter>"}, "OLD     ", 0},
      {"colon, Tab and cursor keys are ignored while typing", "", {"A", ":", "<Tab>", "<Left>", "<Right>", "<Up>", "<Down>", "B", "<Enter>"}, "AB      ", 0},
      {"a cursor key as the first key starts a new name", "OLD", {"<Left>", "X", "<Enter>"}, "X       ", 0},
      {"a key without a character is not typed", "", {"A", "<F1>", "B", "<Enter>"}, "AB      ", 0},
      {"Backspace is known by its key, Alt+Backspace too", "", {"AB", "<Alt+Backspace>", "C", "<Enter>"}, "AC      ", 0},
      {"lower case and blanks are kept as typed", "", {"a b", "<Enter>"}, "a b     ", 0},
  };
  // clang-format on
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::Harness harness;
    play_keys(harness.script(), c.keys);
    files_testing::attach_editor_screen(harness);
    set_typed_name(c.previous);

    files::enter_file_name();

    EXPECT_EQ(typed_name(), c.name);
    EXPECT_EQ(files::name_entry_cancelled(), c.cancelled);
    const auto& buffer = files::file_name_buffer();
    // The name takes bytes 0 to 7, blanks fill 8 to 53, the extension stands at 54 to 56 and a
    // zero at 57. Typing must leave these fixed bytes alone, even when a ninth character comes.
    EXPECT_EQ(std::string(buffer.begin() + 8, buffer.begin() + 54), std::string(46, ' '));
    EXPECT_EQ(std::string(buffer.begin() + 54, buffer.begin() + 57), ".Z4");
    EXPECT_EQ(buffer[57], 0);
  }
}

// In row 22 the border stands in columns 0 and 14, the label in 1 to 5 and the name in 6 to 13. A
// cursor after eight characters would fall on the border, at 6 + 8 = 14.
struct BoxCase {
  const char* what;
  std::vector<std::string> keys;
  const char* row_22;  // columns 0..15
};

TEST(NameEntry, NameBoxWhileTyping) {
  // clang-format off
  const BoxCase cases[] = {
      {"before the first key the old name stands", {}, "║NAME:OLD     ║ "},
      {"the first key blanks it; the cursor follows", {"AB"}, "║NAME:AB_     ║ "},
      {"no cursor after the eighth character", {"ABCDEFGH"}, "║NAME:ABCDEFGH║ "},
      {"Backspace from eight: cursor on the last column, border drawn", {"ABCDEFGH", "<Backspace>"}, "║NAME:ABCDEFG_║ "},
      {"Backspace blanks the column after the cursor", {"AB", "<Backspace>"}, "║NAME:A_      ║ "},
      {"no cursor after a blank", {"A "}, "║NAME:A       ║ "},
      {"no cursor after an underscore", {"A_"}, "║NAME:A_      ║ "},
      {"Backspace with nothing typed leaves the cursor", {"<Left>", "<Backspace>"}, "║NAME:_       ║ "},
  };
  // clang-format on
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the harness and so destroyed after it: the checks outlive the script they
    // are added to.
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    play_keys(harness.script(), c.keys);
    checks.add(harness.script(), [&] {
      EXPECT_TRUE(text_shows(21, 0, core::cp437("╔═════════════╗ ")));
      EXPECT_TRUE(text_shows(22, 0, core::cp437(c.row_22)));
      EXPECT_TRUE(text_shows(23, 0, core::cp437("╚═════════════╝ ")));
      EXPECT_TRUE(text_shows(24, 0, std::string(16, ' ')));
    });
    // No case brings a key that ends the entry, so Esc does it, one frame after the check.
    harness.script().frames(1).key("Esc");
    files_testing::attach_editor_screen(harness);
    set_typed_name("OLD");

    files::enter_file_name();
  }
}

TEST_F(NameEntryDirect, PointerIsHiddenWhileTypingAndShownAfterwards) {
  checks.add(script().type("A").frames(1),
             [] { EXPECT_LT(platform::machine().mouse.show_counter, 0); });
  script().key("Enter");
  start();
  platform::mouse_show();
  // Zero means shown and below zero hidden, so finding zero again after the call shows that hiding
  // and showing balance.
  ASSERT_EQ(platform::machine().mouse.show_counter, 0);

  files::enter_file_name();

  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

}  // namespace
