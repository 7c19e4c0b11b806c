// Golden screens of the editor: the whole picture a user sees at a few moments of a
// session, pointer included, against references that were checked by eye.
#include <gtest/gtest.h>

#include "platform/mouse.h"
#include "support/editor_screen.h"
#include "support/golden.h"

namespace {

using testing_support::cell;
using testing_support::screen_matches;

class EditorGolden : public testing_support::EditorScript {
 protected:
  // The program ends while it waits for a key that never comes; the question or the
  // entry is still on the screen then.
  void run_until_waiting_for_key() {
    script().frames(3);
    ASSERT_EQ(harness.run(), 0);
  }
};

TEST_F(EditorGolden, AfterStartUp) {
  run();
  EXPECT_TRUE(screen_matches("editor_after_start_up"));
}

// 32x32 shrinks to 24x16 in seven steps of the right button on the size item; the
// painted object then goes into the buffer and shows framed in the strip.
TEST_F(EditorGolden, PaintedObjectPutIntoTheStrip) {
  for (int step = 0; step < 7; ++step) click(platform::button_right, testing_support::size_item);
  paint(40, {cell(0, 0), cell(1, 1), cell(2, 2), cell(23, 0), cell(23, 15), cell(10, 7)});
  click(testing_support::put_item);
  script().ms(1500);  // the message stands for three pauses
  run();
  EXPECT_TRUE(screen_matches("editor_object_put_into_strip"));
}

TEST_F(EditorGolden, DelQuestion) {
  click(testing_support::del_item);
  run_until_waiting_for_key();
  EXPECT_TRUE(screen_matches("editor_del_question"));
}

TEST_F(EditorGolden, ExitQuestion) {
  click(testing_support::exit_item);
  run_until_waiting_for_key();
  EXPECT_TRUE(screen_matches("editor_exit_question"));
}

// SAVE asks for the name; after the first keys the pointer is hidden.
TEST_F(EditorGolden, NameEntryWhileTyping) {
  click(testing_support::save_item);
  script().type("DEMO").frames(2);
  run_until_waiting_for_key();
  EXPECT_TRUE(screen_matches("editor_name_entry_typing"));
}

}  // namespace
