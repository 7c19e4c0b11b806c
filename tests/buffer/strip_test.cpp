// The buffer strip on exact pixels, the object number box and the highlight moves.
#include "buffer/strip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "buffer/fixture.h"
#include "core/sizes.h"
#include "core/state.h"
#include "platform/machine.h"
#include "platform/timer.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::make_object;
using buffer_testing::Object;
using buffer_testing::outline_is;
using buffer_testing::store_objects;
using buffer_testing::strip_shows;
using testing_support::area_is;
using testing_support::cell_is;
using testing_support::cell_shows;
using testing_support::PrintTo;
using testing_support::start_editor;

// The running number k + 1 goes into each object, so objects of one size can still differ. A strip
// that drew the wrong neighbour would otherwise go unnoticed.
std::vector<Object> objects_with_sizes(const std::vector<int>& sizes) {
  std::vector<Object> objects;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    objects.push_back(make_object(sizes[k], static_cast<int>(k) + 1));
  }
  return objects;
}

// A count of 0 gives an empty list, which the empty-buffer moves use. The count must not be
// negative, as the cast would turn it into a huge size.
std::vector<int> repeated(int count, int size_index) {
  return std::vector<int>(static_cast<std::size_t>(count), size_index);
}

// Puts the parts end to end in the order given. It serves for lists of sizes as well as for lists
// of start columns.
std::vector<int> joined(std::vector<std::vector<int>> parts) {
  std::vector<int> all;
  for (const std::vector<int>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The strip from the highlighted object on: where each object starts, which is the last
// drawn, and the frame around the first.
struct LayoutCase {
  const char* name;
  std::vector<int> sizes;
  // Index into sizes; the objects before it must not appear in the strip.
  int highlighted;
  std::vector<int> starts;  // of the objects drawn, from the highlighted one on
  // The last column of the frame, one past the first object: a width of 16 gives 17, 24 gives 25
  // and 32 gives 33.
  int frame_right;
  // The last row of the frame. Objects start in row 167, so a height of 16 gives 183 and a height
  // of 32 gives 199, the last row of the screen.
  int frame_bottom;
};

class StripLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StripLayout, DrawsTheObjectsSideBySide) {
  const LayoutCase& layout = GetParam();
  testing_support::Harness harness;
  start_editor(harness);
  const std::vector<Object> objects = objects_with_sizes(layout.sizes);
  store_objects(objects, layout.highlighted);

  // Called directly, without a pass of the editor, so what stands in the band is the work of this
  // one call.
  buffer::redraw_strip();

  int end_of_drawing = 0;
  for (std::size_t i = 0; i < layout.starts.size(); ++i) {
    // The starts count from the highlighted object, the objects from the beginning of the buffer.
    const Object& object = objects[static_cast<std::size_t>(layout.highlighted) + i];
    const core::ObjectSize size = core::object_size(object.size_index);
    EXPECT_TRUE(strip_shows(layout.starts[i], object)) << "object " << i;
    // The gap after the first object is the frame's right side.
    if (i > 1) {
      // The gap is checked over the full height of the band, also beside objects that are only 16
      // high.
      EXPECT_TRUE(area_is(layout.starts[i] - 1, 167, layout.starts[i] - 1, 199, core::frame_color))
          << "the gap before object " << i;
    }
    end_of_drawing = layout.starts[i] + size.width - 1;
  }
  // The frame can reach further than the drawing. A single 16-wide object ends in column 16 but
  // its frame in 17, so the free part starts at 18. With nine big objects the last ends at 296 and
  // the free part starts at 297.
  const int first_free_column = std::max(end_of_drawing, layout.frame_right) + 1;
  // An object that starts at 288 and is 32 wide ends exactly in column 319, which leaves nothing
  // to check.
  if (first_free_column <= 319) {
    EXPECT_TRUE(area_is(first_free_column, 167, 319, 199, core::frame_color))
        << "nothing after the last object drawn";
  }
  EXPECT_TRUE(outline_is(0, 166, layout.frame_right, layout.frame_bottom, 15));
  // Row 166 holds only the top line of the frame, so right of it the row keeps the frame colour.
  EXPECT_TRUE(area_is(layout.frame_right + 1, 166, 319, 166, core::frame_color));
  // Below a low frame column 0 must be empty. A frame down to row 199 has no row below it on the
  // screen.
  if (layout.frame_bottom < 199) {
    EXPECT_TRUE(area_is(0, layout.frame_bottom + 1, 0, 199, core::frame_color));
  }
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

// Start columns at equal distances, which are the object width plus one column of gap: every(188,
// 25, 4) gives 188, 213, 238 and 263.
std::vector<int> every(int first, int step, int count) {
  std::vector<int> starts;
  for (int k = 0; k < count; ++k) starts.push_back(first + step * k);
  return starts;
}

// An object is drawn only if it fits whole. The tenth big one would start at 298 and end at 329,
// past column 319, so nine are drawn.
INSTANTIATE_TEST_SUITE_P(
    Buffer, StripLayout,
    ::testing::Values(
        LayoutCase{"TenSmallObjectsAllDrawn", repeated(10, 1), 0, every(1, 17, 10), 17, 183},
        LayoutCase{"TenBigObjectsNineDrawn", repeated(10, 9), 0, every(1, 33, 9), 33, 199},
        // Eleven 16-wide and four 24-wide objects bring the next start to column 288.
        LayoutCase{"AnObjectStartingAt288ReachesTheEdge",
                   joined({repeated(11, 1), repeated(4, 2), repeated(2, 3)}), 0,
                   joined({every(1, 17, 11), every(188, 25, 4), {288}}), 17, 183},
        LayoutCase{"TallHighlightedObject", {1, 8, 1}, 1, {1, 26}, 25, 199},
        LayoutCase{"LastObjectAlone", {9, 9, 1}, 2, {1}, 17, 183},
        LayoutCase{"HighlightInTheMiddle", {1, 2, 3, 9}, 1, {1, 26, 59}, 25, 183}),
    testing_support::case_name<LayoutCase>);

TEST(Strip, EmptyBufferLeavesTheBandEmpty) {
  testing_support::Harness harness;
  start_editor(harness);
  // A line of another colour inside the band, so that the test fails if redraw_strip returns early
  // on an empty buffer without clearing.
  for (int x = 0; x < 320; ++x) platform::pixel(x, 180) = 3;
  buffer::redraw_strip();
  EXPECT_TRUE(area_is(0, 166, 319, 199, core::frame_color));
}

TEST(Strip, NumberBoxGoesFromNineToTen) {
  testing_support::Harness harness;
  start_editor(harness);
  // Eleven objects, so that index 10 exists and the move from 9 is allowed.
  store_objects(objects_with_sizes(repeated(11, 1)), 9);

  buffer::show_object_number();
  // The box shows the index as it is, counted from 0, right-aligned in columns 19 to 21 with the
  // unused cells in colour 0.
  EXPECT_TRUE(cell_shows(12, 21, '9'));
  EXPECT_TRUE(cell_is(12, 20, 0));
  EXPECT_TRUE(cell_is(12, 19, 0));

  buffer::next_object();
  // The box is printed by this call; the test does not count on next_object to do it.
  buffer::show_object_number();
  EXPECT_EQ(core::state().highlighted_object, 10);
  EXPECT_TRUE(cell_shows(12, 20, '1'));
  EXPECT_TRUE(cell_shows(12, 21, '0'));
  EXPECT_TRUE(cell_is(12, 19, 0));
}

// The four moves: the highlight after, and whether the move paused and redrew.
enum class Move { next, previous, first, last };
struct MoveCase {
  const char* name;
  int objects;
  int highlighted;
  Move move;
  // The same value as highlighted means that no move is expected, and with it no pause and no
  // redraw.
  int highlighted_after;
};

class HighlightMoves : public ::testing::TestWithParam<MoveCase> {};

// The three objects are all 16 wide, so the layout is the same in every case and the checks can
// use fixed pixels.
TEST_P(HighlightMoves, ChangeOnlyTheHighlight) {
  const MoveCase& step = GetParam();
  testing_support::Harness harness;
  start_editor(harness);
  const std::vector<Object> objects = objects_with_sizes(repeated(step.objects, 1));
  store_objects(objects, step.highlighted);
  const auto buffer_before = core::storage().object_buffer;
  // Drawn over the band, so a redraw shows.
  for (int x = 0; x < 320; ++x) platform::pixel(x, 190) = 3;
  // Taken after the set-up, so that only the time of the move itself is counted.
  const host::Nanoseconds time_before = harness.host()->now();

  switch (step.move) {
    case Move::next:
      buffer::next_object();
      break;
    case Move::previous:
      buffer::previous_object();
      break;
    case Move::first:
      buffer::first_object();
      break;
    case Move::last:
      buffer::last_object();
      break;
  }

  EXPECT_EQ(core::state().highlighted_object, step.highlighted_after);
  // The moves change an index only; the stored bytes must come through untouched.
  EXPECT_EQ(core::storage().object_buffer, buffer_before);
  const bool moved = step.highlighted_after != step.highlighted;
  const host::Nanoseconds elapsed = harness.host()->now() - time_before;
  if (moved) {
    // The pause is given in microseconds and the host counts nanoseconds, hence the factor 1000.
    // Longer is accepted, shorter is not.
    EXPECT_GE(elapsed, static_cast<host::Nanoseconds>(platform::pause_microseconds) * 1000);
    // After the redraw the strip starts with the new highlight, whose pixels begin in column 1.
    EXPECT_TRUE(strip_shows(1, objects[static_cast<std::size_t>(step.highlighted_after)]));
  } else {
    // A move that is not possible has to return before the pause, so no host time at all may pass.
    EXPECT_EQ(elapsed, 0) << "no pause";
    // Column 100 lies right of the three objects, the last of which ends in column 50 at most. The
    // line drawn there is lost in any redraw that clears the band.
    EXPECT_EQ(platform::pixel(100, 190), 3) << "no redraw";
  }
}

// Each move is tried where it has somewhere to go, where it is already at its end, and with an
// empty buffer. In the last case the highlight must stay 0 and not run to -1 or 255.
INSTANTIATE_TEST_SUITE_P(Buffer, HighlightMoves,
                         ::testing::Values(MoveCase{"Next", 3, 0, Move::next, 1},
                                           MoveCase{"NextOnTheLast", 3, 2, Move::next, 2},
                                           MoveCase{"Previous", 3, 2, Move::previous, 1},
                                           MoveCase{"PreviousOnTheFirst", 3, 0, Move::previous, 0},
                                           MoveCase{"First", 3, 2, Move::first, 0},
                                           MoveCase{"FirstOnTheFirst", 3, 0, Move::first, 0},
                                           MoveCase{"Last", 3, 0, Move::last, 2},
                                           MoveCase{"LastOnTheLast", 3, 2, Move::last, 2},
                                           MoveCase{"NextWithEmptyBuffer", 0, 0, Move::next, 0},
                                           MoveCase{"PreviousWithEmptyBuffer", 0, 0, Move::previous,
                                                    0},
                                           MoveCase{"FirstWithEmptyBuffer", 0, 0, Move::first, 0},
                                           MoveCase{"LastWithEmptyBuffer", 0, 0, Move::last, 0}),
                         testing_support::case_name<MoveCase>);

// The key table's End and Home set the highlight to count - 2 and 255 and step on.
TEST(HighlightMoves, NextWrapsTheByteRound) {
  testing_support::Harness harness;
  start_editor(harness);
  store_objects(objects_with_sizes(repeated(1, 1)), 0);
  // Far above the only valid index, 0. The step must still be made: 255 + 1 wraps to 0 in a byte.
  // A guard that refused every highlight at or past the last object would break this.
  core::state().highlighted_object = 255;
  buffer::next_object();
  EXPECT_EQ(core::state().highlighted_object, 0);
}

}  // namespace
