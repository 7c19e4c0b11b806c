// Repair mode: a stored object edited in place, stored back or thrown away.
#include "buffer/repair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "buffer/fixture.h"
#include "buffer/records.h"
#include "core/cp437.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/zoom.h"
#include "platform/machine.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::actual_object;
using buffer_testing::make_object;
using buffer_testing::Object;
using buffer_testing::objects_of_size;
using buffer_testing::store_objects;
using buffer_testing::stored_objects;
using buffer_testing::strip_shows;
using testing_support::cell;
using testing_support::clr_item;
using testing_support::next_item;
using testing_support::PrintTo;
using testing_support::put_item;
using testing_support::repair_item;
using testing_support::take_item;
using testing_support::text_shows;

// The edits below use this colour, so it has to differ from what the edited pixel held before. A
// test that relies on the change asserts that first.
constexpr std::uint8_t paint_colour = 5;

// Builds the object expected after paint_one_cell, which paints cell (2, 2). The pixels lie row by
// row, so the index is 2 * width + 2: 50 for size 8, which is 24 wide, and 66 for size 9. Any
// other size is taken as 32 wide, so a 16-wide object of size 1 must not be passed.
Object painted(Object object) {
  const int width = object.size_index == 8 ? 24 : 32;
  object.pixels[static_cast<std::size_t>(2 * width + 2)] = paint_colour;
  return object;
}

// The object expected after CLR: the pixel count and the size index stay, and only the colours
// become 0.
Object cleared(Object object) {
  std::fill(object.pixels.begin(), object.pixels.end(), std::uint8_t{0});
  return object;
}

// The REPAIR item, with "REPAIR" in colour 15 while the mode is on.
bool repair_label_on() {
  // Column 28 is the fifth cell of the item, which starts in column 24 with the frame and three
  // spaces.
  return text_shows(12, 28, "REPAIR", 15);
}
// Checks frame and label together in colour 7, so a label left in colour 15 fails here.
bool repair_item_normal() {
  return text_shows(12, 24, core::cp437("║   REPAIR   ║"), 7);
}

// Enters repair mode on the highlighted object and checks what that shows.
void enter_repair_by_click(host::Timeline& script, const Object& expected_actual) {
  // The object is captured by value because the step runs later, inside harness.run(), when this
  // function has long returned.
  script.click(platform::button_left, repair_item.x, repair_item.y).call([expected_actual] {
    EXPECT_EQ(core::state().repair_mode, 1);
    EXPECT_TRUE(repair_label_on());
    EXPECT_EQ(actual_object(), expected_actual);
    // The latch is set once the object has been taken. While it is set, a further take is ignored
    // and the edits survive.
    EXPECT_EQ(buffer::take_latch(), buffer::TakeLatch::set);
  });
}

// Must stay in step with painted(): same cell, same colour. Choosing the colour is a script step
// too, so that it happens in order, just before the click.
void paint_one_cell(host::Timeline& script) {
  script.call([] { editor::set_actual_color(paint_colour); });
  testing_support::click(script, platform::button_left, cell(2, 2));
}

enum class Edit { paint, clr };
enum class StoreBy { put, right_click_on_repair };

struct StoreCase {
  const char* name;
  Edit edit;
  // The start is object 1 of three, so 1 is the highest value that still moves the highlight.
  int moves_on;  // clicks on >>>> between the edit and the store back
  StoreBy store_by;
};

class StoreBack : public ::testing::TestWithParam<StoreCase> {};

// Repairs the middle one of three records, so that damage to the record before or behind it shows
// as well.
TEST_P(StoreBack, WritesOverTheRepairedRecord) {
  const StoreCase& step = GetParam();
  testing_support::Harness harness;
  // The three sizes differ, so a record written at a wrong place or with a wrong length upsets the
  // list read back later.
  const Object a = make_object(9, 1), b = make_object(8, 2), c = make_object(1, 3);
  // Without this difference the paint cases would pass even if nothing had been painted.
  ASSERT_NE(b.pixels[2 * 24 + 2], paint_colour);
  bool message_seen = false;
  // The objects are stored from within the script, two frames into the run, with b (index 1)
  // highlighted.
  harness.script().frames(2).call([&] { store_objects({a, b, c}, 1); });
  enter_repair_by_click(harness.script(), b);
  if (step.edit == Edit::paint) {
    paint_one_cell(harness.script());
  } else {
    harness.script().click(platform::button_left, clr_item.x, clr_item.y).frames(3);
  }
  for (int i = 0; i < step.moves_on; ++i) {
    // A move to another object pauses, so the script waits before it gives the next input.
    harness.script().click(platform::button_left, next_item.x, next_item.y).ms(300);
  }
  if (step.store_by == StoreBy::put) {
    harness.script().click(platform::button_left, put_item.x, put_item.y);
  } else {
    harness.script().click(platform::button_right, repair_item.x, repair_item.y);
  }
  // The message has to be looked for right here. It stands in the band of the strip, which is
  // drawn again by the end of the run.
  harness.script().call([&] { message_seen = text_shows(22, 17, " OK OBJECT IS BACK"); });
  harness.script().ms(1000).end();
  ASSERT_EQ(harness.run(), 0);

  // Either edit has its own model of the result; the checks below then hold for both.
  const Object b_after = step.edit == Edit::paint ? painted(b) : cleared(b);
  EXPECT_TRUE(message_seen);
  // The edited record takes the place of the old one: no fourth record is added and the order
  // stays.
  EXPECT_EQ(stored_objects(), (std::vector<Object>{a, b_after, c}));
  EXPECT_EQ(core::state().object_count, 3);
  // A record takes two bytes more than its pixels: 32 * 32 + 2 = 1026, 24 * 32 + 2 = 770 and 16 *
  // 16 + 2 = 258. Storing back must not count b a second time.
  EXPECT_EQ(core::bytes_used(), 1026 + 770 + 258);
  // Storing back leaves the highlight where the moves put it. With one move it stands on c (2),
  // while the record written is still b.
  EXPECT_EQ(core::state().highlighted_object, 1 + step.moves_on);
  EXPECT_EQ(core::state().repair_mode, 0);
  EXPECT_EQ(buffer::take_latch(), buffer::TakeLatch::open);
  EXPECT_EQ(core::state().size_index, 8) << "the size stays that of the repaired record";
  EXPECT_EQ(actual_object(), b_after) << "the actual object stays as edited";
  EXPECT_TRUE(repair_item_normal());
  // The strip begins with the highlighted object, so the edited b shows there only if the
  // highlight never moved on.
  EXPECT_TRUE(strip_shows(1, step.moves_on == 0 ? b_after : c));
  EXPECT_EQ(harness.beeps(), 0u);
  // A counter of 0 means a visible pointer, so each hiding on the way has been matched by a
  // showing.
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

// The case that moves to c is the one that tells the repaired record from the highlighted one; in
// the others both are the same.
INSTANTIATE_TEST_SUITE_P(Repair, StoreBack,
                         ::testing::Values(StoreCase{"PaintThenPut", Edit::paint, 0, StoreBy::put},
                                           StoreCase{"PaintMoveToCThenPut", Edit::paint, 1,
                                                     StoreBy::put},
                                           StoreCase{"PaintThenRightClickOnRepair", Edit::paint, 0,
                                                     StoreBy::right_click_on_repair},
                                           StoreCase{"ClrThenPut", Edit::clr, 0, StoreBy::put}),
                         testing_support::case_name<StoreCase>);

// Esc ends repair mode; the next pass takes the highlighted object again.
struct CancelCase {
  const char* name;
  // At most 1 here: the expected object is looked up at 1 + moves_on in a list of three.
  int moves_on;
};

class CancelRepair : public ::testing::TestWithParam<CancelCase> {};

// The edits live in the actual object alone until they are stored back, so leaving the mode has
// nothing to undo in the buffer.
TEST_P(CancelRepair, ThrowsTheEditsAway) {
  const CancelCase& step = GetParam();
  testing_support::Harness harness;
  const std::vector<Object> objects = {make_object(9, 1), make_object(8, 2), make_object(1, 3)};
  harness.script().frames(2).call([&] { store_objects(objects, 1); });
  enter_repair_by_click(harness.script(), objects[1]);
  paint_one_cell(harness.script());
  for (int i = 0; i < step.moves_on; ++i) {
    harness.script().click(platform::button_left, next_item.x, next_item.y).ms(300);
  }
  // Asserted, because without the key press the run would stay in repair mode and the later checks
  // would mislead.
  ASSERT_TRUE(harness.script().key("Esc"));
  // The ten frames leave time for both steps, ending the mode and taking the highlighted object on
  // a later pass.
  harness.script().frames(10).end();
  ASSERT_EQ(harness.run(), 0);

  EXPECT_EQ(stored_objects(), objects);
  EXPECT_EQ(core::state().repair_mode, 0);
  EXPECT_EQ(buffer::take_latch(), buffer::TakeLatch::open);
  // After a move this is c and not the object that was under repair: the take follows the
  // highlight.
  EXPECT_EQ(actual_object(), objects[static_cast<std::size_t>(1 + step.moves_on)]);
  EXPECT_TRUE(repair_item_normal());
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

INSTANTIATE_TEST_SUITE_P(Repair, CancelRepair,
                         ::testing::Values(CancelCase{"OnTheRepairedObject", 0},
                                           CancelCase{"AfterMovingToC", 1}),
                         testing_support::case_name<CancelCase>);

// Storing back needs no new room, so the check for a full buffer must not stop it. The 39 objects
// of 1026 bytes make 40014 bytes before and after.
TEST(Repair, PutAboveTheLimitStoresBackWithoutTheFullMessage) {
  testing_support::Harness harness;
  const std::vector<Object> objects = objects_of_size(39, 9);
  bool back_seen = false;
  // Starts as true so that the test cannot pass unless the script step below has really looked at
  // the screen.
  bool full_seen = true;
  harness.script().frames(2).call([&] { store_objects(objects, 5); });
  enter_repair_by_click(harness.script(), objects[5]);
  paint_one_cell(harness.script());
  // Both texts are read in one step right after the click, while a message would still be up.
  harness.script().click(platform::button_left, put_item.x, put_item.y).call([&] {
    back_seen = text_shows(22, 17, " OK OBJECT IS BACK");
    full_seen = text_shows(22, 19, "BUFFER IS FULL !");
  });
  harness.script().ms(1000).end();
  ASSERT_EQ(harness.run(), 0);

  std::vector<Object> expected = objects;
  expected[5] = painted(objects[5]);
  EXPECT_TRUE(back_seen);
  EXPECT_FALSE(full_seen);
  EXPECT_EQ(harness.beeps(), 0u);
  EXPECT_EQ(stored_objects(), expected);
  EXPECT_EQ(core::bytes_used(), 40014);
  EXPECT_EQ(core::state().object_count, 39);
}

// Once the repaired object was taken, TAKE does nothing, even on another object.
TEST(Repair, TheTakeLatchKeepsTheEdits) {
  testing_support::Harness harness;
  const Object a = make_object(9, 1), b = make_object(8, 2), c = make_object(1, 3);
  harness.script().frames(2).call([&] { store_objects({a, b, c}, 1); });
  enter_repair_by_click(harness.script(), b);
  paint_one_cell(harness.script());
  // With the highlight on c, a take that went through would replace the edited b, so the next
  // click puts the latch to the test.
  harness.script().click(platform::button_left, next_item.x, next_item.y).ms(300);
  harness.script().click(platform::button_left, take_item.x, take_item.y).frames(5).end();
  ASSERT_EQ(harness.run(), 0);

  EXPECT_EQ(core::state().repair_mode, 1);
  EXPECT_EQ(actual_object(), painted(b));
  // The same once more by a direct call, which also gives the reason: ignored, not failed.
  EXPECT_EQ(buffer::take_object(), buffer::TakeResult::ignored);
  // Still the place of b although c is highlighted: the first record starts at 1 and a takes 1026
  // bytes, so b starts at 1027.
  EXPECT_EQ(buffer::repair_position(), 1 + 1026);
}

TEST(Repair, NeedsAnObject) {
  testing_support::Harness harness;
  // A fatal failure inside a helper only leaves the helper; this wrapper makes it end the test
  // too.
  ASSERT_NO_FATAL_FAILURE(testing_support::start_editor(harness));
  // The buffer is empty after start-up, so there is nothing to repair and both the mode and the
  // latch must stay as they were.
  buffer::enter_repair();
  EXPECT_EQ(core::state().repair_mode, 0);
  EXPECT_EQ(buffer::take_latch(), buffer::TakeLatch::open);
}

}  // namespace
