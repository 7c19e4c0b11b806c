// The help viewer played through the whole program: the pages it shows, the limits of
// its scrolling, the mouse and the keys, and the editor screen it gives back.
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/screen.h"
#include "data/help_text.h"
#include "editor/zoom.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using testing_support::cell_is;
using testing_support::cell_shows;

// The characters of help line n, without the fill byte and the end mark.
std::string help_line(int n) {
  const std::span<const std::uint8_t> text = data::help_text();
  std::size_t at = 0;
  for (int skipped = 0; skipped < n; ++at) {
    if (text[at] == '$') ++skipped;
  }
  std::string line;
  for (++at; text[at] != '$'; ++at) line.push_back(static_cast<char>(text[at]));
  return line;
}

// The text row shows the line, the rest of the row in colour 0.
::testing::AssertionResult row_shows_line(int row, int n) {
  const std::string line = help_line(n);
  for (int column = 0; column < 40; ++column) {
    ::testing::AssertionResult result =
        column < static_cast<int>(line.size())
            ? cell_shows(row, column, static_cast<std::uint8_t>(line[column]))
            : cell_is(row, column, 0);
    if (!result) return result << " (line " << n << " in row " << row << ")";
  }
  return ::testing::AssertionSuccess();
}

// Rows first_row..24 show the lines from first_line on; rows above it are empty.
::testing::AssertionResult page_shows(int first_line, int first_row = 0) {
  for (int row = 0; row < first_row; ++row) {
    for (int column = 0; column < 40; ++column) {
      ::testing::AssertionResult result = cell_is(row, column, 0);
      if (!result) return result << " (row " << row << " is empty)";
    }
  }
  for (int row = first_row; row < 25; ++row) {
    ::testing::AssertionResult result = row_shows_line(row, first_line + row - first_row);
    if (!result) return result;
  }
  return ::testing::AssertionSuccess();
}

class HelpViewer : public ::testing::Test {
 protected:
  host::Timeline& script() { return harness.script(); }
  void open_help() {
    script().frames(3).key("F1");
    script().frames(3);
  }
  void keys(const char* name, int count) {
    for (int i = 0; i < count; ++i) {
      script().key(name);
      script().frames(2);
    }
  }
  // The program ends with the help still open, unless the script left it.
  void run() { ASSERT_EQ(harness.run(), 0); }

  testing_support::Harness harness;
};

TEST_F(HelpViewer, FirstPageShowsLinesOneToTwentyFourBelowAnEmptyRow) {
  open_help();
  run();
  EXPECT_EQ(help::help_position(), 0);
  EXPECT_TRUE(page_shows(1, 1));
  EXPECT_TRUE(testing_support::screen_matches("help_first_page"));
}

TEST_F(HelpViewer, OneLineDownShowsLineTwentyFiveAndThenUpDoesNothing) {
  open_help();
  keys("Down", 1);
  script().call([] {
    EXPECT_EQ(help::help_position(), 1);
    EXPECT_TRUE(page_shows(1));
  });
  keys("Up", 1);
  run();
  EXPECT_EQ(help::help_position(), 1);
  EXPECT_TRUE(page_shows(1));
}

TEST_F(HelpViewer, ScrollingDownStopsWithLine289InTheLastRow) {
  open_help();
  keys("Down", 270);
  run();
  EXPECT_EQ(help::help_position(), 265);
  EXPECT_TRUE(page_shows(265));
  EXPECT_TRUE(row_shows_line(24, 289));
}

TEST_F(HelpViewer, ScrollingUpStopsAtLineOne) {
  open_help();
  keys("Down", 3);
  keys("Up", 5);
  run();
  EXPECT_EQ(help::help_position(), 1);
  EXPECT_TRUE(page_shows(1));
}

TEST_F(HelpViewer, ReopensAtThePageWhereItWasLeft) {
  open_help();
  keys("Down", 7);
  keys("Esc", 1);
  open_help();
  run();
  EXPECT_EQ(help::help_position(), 7);
  EXPECT_TRUE(page_shows(7));
}

// Keys typed ahead are dropped: a held cursor key builds up no backlog.
TEST_F(HelpViewer, KeysTypedAheadScrollOneLine) {
  open_help();
  for (int i = 0; i < 5; ++i) script().key("Down");
  script().frames(5);
  run();
  EXPECT_EQ(help::help_position(), 1);
}

TEST_F(HelpViewer, OtherKeysAndTheButtonsDoNothing) {
  open_help();
  for (const char* name :
       {"a", "F1", "H", "Enter", "Space", "Left", "Right", "PgDn", "Ctrl+Down", "KP+", "F7"}) {
    keys(name, 1);
  }
  // The clicks land on the middle row, where the pointer is put back.
  script().click(platform::button_left, 160, 100).click(platform::button_right, 160, 100);
  run();
  EXPECT_EQ(help::help_position(), 0);
  EXPECT_TRUE(page_shows(1, 1));
}

// Every movement that a poll sees is one line, whatever its distance; the pointer is
// put back in the middle after it.
TEST_F(HelpViewer, EachMouseMovementScrollsOneLine) {
  open_help();
  script().move(160, 101).frames(3);
  script().move(160, 167).frames(3);
  script().move(160, 150).frames(3);
  script().call([] {
    EXPECT_EQ(help::help_position(), 3);
    EXPECT_EQ(platform::machine().mouse.y, 100);
  });
  script().move(160, 2).frames(3);
  script().move(100, 99).frames(3);
  run();
  EXPECT_EQ(help::help_position(), 1);
  EXPECT_TRUE(page_shows(1));
}

// A fast flick brings many motion reports within one frame: one line. A mouse that
// then stays still scrolls nothing, and moving only sideways is no movement.
TEST_F(HelpViewer, MotionWithinOneFrameIsOneLineAndAStillMouseNone) {
  open_help();
  script().move(160, 110).move(160, 130).move(160, 150).move(160, 167).frames(1);
  script().frames(70);
  script().move(20, 100).move(300, 100).frames(10);
  run();
  EXPECT_EQ(help::help_position(), 1);
}

// The pointer is hidden while the help is shown and comes back with the editor screen,
// which returns exactly as it was, the object and a standing message included.
TEST_F(HelpViewer, EscGivesBackTheEditorScreenExactly) {
  std::vector<std::uint8_t> before;
  script().frames(3).call([&before] {
    editor::paint_cell(3, 4, 9);
    core::show_message(18, "A MESSAGE");
    before = testing_support::whole_screen();
  });
  open_help();
  script().call([] { EXPECT_LT(platform::machine().mouse.show_counter, 0); });
  keys("Down", 4);
  keys("Esc", 1);
  run();
  EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(), before));
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

}  // namespace
