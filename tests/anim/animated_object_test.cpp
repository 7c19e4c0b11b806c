// The walk to the animated object's record and the drawing of the object.
#include "anim/animated_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "buffer/fixture.h"
#include "buffer/records.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::make_object;
using buffer_testing::Object;
using buffer_testing::store_objects;
using testing_support::area_is;

auto& objects() {
  return core::storage().object_buffer;
}

class AnimatedObject : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_machine();
    core::reset_state();
    core::reset_storage();
  }
};

// Records of every size back to back: the walk, which jumps over most of each record,
// lands on the same separators as a scan of every byte.
TEST_F(AnimatedObject, WalkFindsTheRecordsOfEverySize) {
  std::vector<Object> stored;
  for (int size_index : {9, 1, 5, 2, 8, 3, 7, 4, 6, 9, 1}) {
    stored.push_back(make_object(size_index, size_index));
  }
  store_objects(stored, 0);
  for (int k = 0; k < static_cast<int>(stored.size()); ++k) {
    EXPECT_EQ(anim::find_animated_record(k), buffer::find_record(k)) << "object " << k;
  }
}

// Whatever the bytes hold, the walk names only records that lie whole in the buffer and
// only objects below the object count.
struct WalkCase {
  std::string name;
  void (*fill)();
  int object_count;
  int object;
  std::optional<int> separator;
};

void two_small_records() {
  store_objects({make_object(1, 1), make_object(1, 2)}, 0);
}
// A 32 x 32 record whose pixels would run past the buffer's end.
void record_cut_by_the_end() {
  objects()[core::object_buffer_size - 100] = core::object_separator;
  objects()[core::object_buffer_size - 99] = 9;
}
void separator_in_the_last_byte() {
  objects()[core::object_buffer_size - 1] = core::object_separator;
}
// A size byte that names no size: the walk scans on after that separator.
void size_byte_naming_no_size() {
  objects()[1] = core::object_separator;
  objects()[2] = 200;
  objects()[3] = core::object_separator;
  objects()[4] = 1;
}
void nothing_but_separators() {
  objects().fill(core::object_separator);
}
// The jump over the second record lands beyond the buffer.
void jump_beyond_the_end() {
  objects()[1] = core::object_separator;
  objects()[2] = 1;
  objects()[core::object_buffer_size - 500] = core::object_separator;
  objects()[core::object_buffer_size - 499] = 9;
}

class Walk : public AnimatedObject, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walk, NamesOnlyWholeRecordsOfTheBuffer) {
  const WalkCase& walk = GetParam();
  walk.fill();
  core::state().object_count = static_cast<std::uint8_t>(walk.object_count);
  EXPECT_EQ(anim::find_animated_record(walk.object), walk.separator);
}

INSTANTIATE_TEST_SUITE_P(
    AnimatedObject, Walk,
    ::testing::Values(
        WalkCase{"SecondOfTwo", two_small_records, 2, 1, 1 + 258},
        WalkCase{"AtTheObjectCount", two_small_records, 2, 2, std::nullopt},
        WalkCase{"BeyondTheObjectCount", two_small_records, 2, 7, std::nullopt},
        WalkCase{"LeftOverRecordAfterTheLast", two_small_records, 1, 1, std::nullopt},
        WalkCase{"RecordCutByTheEnd", record_cut_by_the_end, 1, 0, std::nullopt},
        WalkCase{"SeparatorInTheLastByte", separator_in_the_last_byte, 1, 0, std::nullopt},
        WalkCase{"SizeByteNamingNoSize", size_byte_naming_no_size, 2, 0, std::nullopt},
        WalkCase{"AfterASizeByteNamingNoSize", size_byte_naming_no_size, 2, 1, 3},
        WalkCase{"NothingButSeparators", nothing_but_separators, 255, 254, std::nullopt},
        WalkCase{"JumpBeyondTheEnd", jump_beyond_the_end, 3, 2, std::nullopt},
        WalkCase{"EmptyBuffer", [] {}, 0, 0, std::nullopt}),
    testing_support::case_name<WalkCase>);

// The previous 32 x 32 square is blanked, then the object drawn at the new place; a
// 16 x 16 object over a 32 x 32 one leaves nothing of the larger.
TEST_F(AnimatedObject, DrawingBlanksThePreviousSquareAndDrawsAtThePosition) {
  store_objects({make_object(9, 1), make_object(1, 2)}, 0);
  platform::set_video_mode(platform::mode_13h);
  std::fill_n(platform::video_memory(), platform::screen_bytes, std::uint8_t{99});
  const std::uint16_t at = 100 * 320 + 50;
  anim::draw_animated_object(0, at, at);
  anim::draw_animated_object(1, at + 8, at);
  EXPECT_TRUE(area_is(50, 100, 57, 131, 0));
  EXPECT_TRUE(area_is(50, 116, 81, 131, 0));
  EXPECT_TRUE(area_is(74, 100, 81, 115, 0));
  const std::vector<std::uint8_t>& pixels = make_object(1, 2).pixels;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      ASSERT_EQ(platform::pixel(58 + c, 100 + r), pixels[r * 16 + c]) << c << "," << r;
    }
  }
  // Outside the square nothing changed.
  EXPECT_TRUE(area_is(82, 100, 90, 131, 99));
  EXPECT_TRUE(area_is(50, 132, 90, 140, 99));
}

// A square that would pass the last screen byte is cut there.
TEST_F(AnimatedObject, DrawingNearTheScreensEndStaysOnTheScreen) {
  store_objects({make_object(9, 1)}, 0);
  platform::set_video_mode(platform::mode_13h);
  const std::uint16_t at = 190 * 320 + 300;
  anim::draw_animated_object(0, at, at);
  const std::vector<std::uint8_t>& pixels = make_object(9, 1).pixels;
  EXPECT_EQ(platform::pixel(300, 190), pixels[0]);
  EXPECT_EQ(platform::pixel(319, 199), pixels[9 * 32 + 19]);
}

}  // namespace
