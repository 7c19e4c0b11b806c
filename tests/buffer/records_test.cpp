// The object buffer's records and the operations PUT, INS, TAKE and DEL.
#include "buffer/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "buffer/fixture.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/machine.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::actual_object;
using buffer_testing::make_object;
using buffer_testing::Object;
using buffer_testing::objects_of_size;
using buffer_testing::outline_is;
using buffer_testing::show_actual_object;
using buffer_testing::store_objects;
using buffer_testing::stored_objects;
using buffer_testing::strip_shows;
using testing_support::area_is;
using testing_support::del_item;
using testing_support::ins_item;
using testing_support::PrintTo;
using testing_support::put_item;
using testing_support::start_editor;
using testing_support::text_shows;

// The bytes-used value expected for a list of objects, taken from their record lengths and so
// independent of the field under test.
int total_length(const std::vector<Object>& objects) {
  return std::accumulate(objects.begin(), objects.end(), 0, [](int sum, const Object& object) {
    return sum + buffer_testing::record_length(object);
  });
}

TEST(Put, IntoAnEmptyBufferLaysOutOneRecord) {
  testing_support::Harness harness;
  // The script's callbacks hold references to these locals and run during harness.run(), so the
  // locals must be declared before it and outlive it.
  const Object a = make_object(9, 1);
  bool message_seen = false;
  harness.script().frames(2).call([&] { show_actual_object(a); });
  // The message has to be looked for in a callback right after the click, while PUT is still
  // pausing; by the end of the run it has been removed.
  harness.script().click(platform::button_left, put_item.x, put_item.y).call([&] {
    message_seen =
        text_shows(22, 17, "PUTING OBJECT TO THE") && text_shows(23, 17, "    END OF BUFFER ");
  });
  harness.script().ms(1000).end();
  ASSERT_EQ(harness.run(), 0);

  const auto& buffer = core::storage().object_buffer;
  EXPECT_TRUE(message_seen);
  // Two header bytes and 32 x 32 pixels. The record fills offsets 1 to 1026: separator at 1, size
  // index at 2, pixels from 3 on, and the terminator follows at 1027.
  EXPECT_EQ(core::bytes_used(), 1026);
  EXPECT_EQ(core::state().object_count, 1);
  // PUT appends without moving the highlight, which is already 0 in an empty buffer.
  EXPECT_EQ(core::state().highlighted_object, 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], core::object_separator);
  EXPECT_EQ(buffer[2], 9);
  EXPECT_EQ(buffer[3], a.pixels[0]);
  EXPECT_EQ(buffer[1027], core::buffer_terminator);
  EXPECT_EQ(stored_objects(), std::vector<Object>{a});
  EXPECT_TRUE(strip_shows(1, a)) << "the message is gone and the strip shows the object";
  // The 32 x 32 object covers columns 1 to 32 and rows 167 to 198, and the frame surrounds it by
  // one pixel.
  EXPECT_TRUE(outline_is(0, 166, 33, 199, 15));
  EXPECT_EQ(actual_object(), a) << "PUT leaves the actual object as it was";
  // Zero means the pointer is shown, so the hiding and showing during the operation balanced out.
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

// Records are added while bytes used is at most 40,000.
struct LimitCase {
  const char* name;
  std::vector<Object> objects;
  // Whether PUT is expected to add one more object to those already stored.
  bool accepted;
};

// Reaches the limit to the byte with mixed sizes: 514 + 27,166 + 12,320 = 40,000. The seeds run on
// from 0 to 63, so that no two of the 64 objects are alike and a misplaced record shows up.
std::vector<Object> forty_thousand_bytes() {
  std::vector<Object> objects = objects_of_size(1, 3);      // 514
  for (const Object& object : objects_of_size(47, 5, 1)) {  // 47 x 578
    objects.push_back(object);
  }
  for (const Object& object : objects_of_size(16, 6, 48)) {  // 16 x 770
    objects.push_back(object);
  }
  return objects;
}

class PutLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PutLimit, AcceptsOrRefuses) {
  const LimitCase& limit = GetParam();
  testing_support::Harness harness;
  start_editor(harness);
  // Written straight into the buffer, so reaching the limit does not depend on the operation being
  // tested.
  store_objects(limit.objects, 0);
  const Object actual = make_object(9, 99);
  show_actual_object(actual);
  const std::uint16_t bytes_before = core::bytes_used();
  // A copy, not a reference: a reference would compare the buffer with itself further down.
  const auto buffer_before = core::storage().object_buffer;
  const std::uint64_t beeps_before = harness.beeps();

  buffer::put_object();

  std::vector<Object> expected = limit.objects;
  // An accepted object goes to the end of the list, even though the highlight is at the first one.
  if (limit.accepted) expected.push_back(actual);
  EXPECT_EQ(stored_objects(), expected);
  EXPECT_EQ(core::state().object_count, expected.size());
  EXPECT_EQ(core::bytes_used(), total_length(expected));
  EXPECT_EQ(core::state().highlighted_object, 0);
  if (limit.accepted) {
    EXPECT_EQ(core::storage().object_buffer[core::bytes_used() + 1], core::buffer_terminator);
    EXPECT_EQ(harness.beeps(), beeps_before);
  } else {
    // A refusal must leave the whole buffer unchanged, including the bytes behind the terminator,
    // and report itself with exactly one beep.
    EXPECT_EQ(core::bytes_used(), bytes_before);
    EXPECT_EQ(core::storage().object_buffer, buffer_before);
    EXPECT_EQ(harness.beeps(), beeps_before + 1);
  }
  EXPECT_EQ(actual_object(), actual);
}

// The first case starts at 38 x 1026 = 38,988 bytes, the second at the limit itself, which still
// accepts, and the third at 39 x 1026 = 40,014, just above it.
INSTANTIATE_TEST_SUITE_P(
    Buffer, PutLimit,
    ::testing::Values(LimitCase{"ThirtyEightBigObjects", objects_of_size(38, 9), true},
                      LimitCase{"ExactlyFortyThousandBytes", forty_thousand_bytes(), true},
                      LimitCase{"ThirtyNineBigObjects", objects_of_size(39, 9), false}),
    testing_support::case_name<LimitCase>);

TEST(Put, ExactlyAtTheLimitTheTerminatorEndsUpAtItsLastPlace) {
  testing_support::Harness harness;
  start_editor(harness);
  store_objects(forty_thousand_bytes(), 0);
  show_actual_object(make_object(9, 1));
  buffer::put_object();
  // 40,000 bytes plus a record of 1026. Since records start at offset 1, the terminator lands one
  // past the byte count, at 41,027.
  EXPECT_EQ(core::bytes_used(), 41026);
  EXPECT_EQ(core::storage().object_buffer[41027], core::buffer_terminator);
}

TEST(FullBuffer, RefusesPutAndInsWithTheMessage) {
  testing_support::Harness harness;
  const std::vector<Object> objects = objects_of_size(39, 9);
  const Object actual = make_object(9, 77);
  // Filled in the first callback, after the objects are stored; a copy taken here would hold the
  // state before that.
  std::array<std::uint8_t, core::object_buffer_size> buffer_before{};
  bool put_message_seen = false;
  bool ins_message_seen = false;
  harness.script().frames(2).call([&] {
    // A highlight other than 0 lets the test tell the redrawn highlighted object from the first
    // one in the buffer.
    store_objects(objects, 3);
    show_actual_object(actual);
    buffer_before = core::storage().object_buffer;
  });
  harness.script().click(platform::button_left, put_item.x, put_item.y).call([&] {
    put_message_seen = text_shows(22, 19, "BUFFER IS FULL !");
  });
  // Gives the report of PUT time to finish before INS is clicked, so that the second message is
  // not mistaken for the first.
  harness.script().ms(1000);
  harness.script().click(platform::button_left, ins_item.x, ins_item.y).call([&] {
    ins_message_seen = text_shows(22, 19, "BUFFER IS FULL !");
  });
  harness.script().ms(1000).end();
  ASSERT_EQ(harness.run(), 0);

  EXPECT_TRUE(put_message_seen);
  EXPECT_TRUE(ins_message_seen);
  // One for the refused PUT and one for the refused INS.
  EXPECT_EQ(harness.beeps(), 2u);
  EXPECT_EQ(core::storage().object_buffer, buffer_before);
  EXPECT_EQ(core::state().object_count, 39);
  EXPECT_EQ(core::bytes_used(), 40014);
  EXPECT_EQ(core::state().highlighted_object, 3);
  EXPECT_EQ(actual_object(), actual);
  EXPECT_TRUE(strip_shows(1, objects[3])) << "the strip is redrawn after the message";
}

TEST(Ins, PutsTheObjectBeforeTheHighlightedOneAndDeleteTakesItOut) {
  testing_support::Harness harness;
  const Object a = make_object(9, 1), b = make_object(1, 2), c = make_object(8, 3);
  const Object d = make_object(2, 4);  // 24 x 16, read from the preview up to its edge
  bool message_seen = false;
  std::vector<Object> after_insert;
  // An index that cannot occur, so the check below fails if the callback never ran.
  int highlighted_after_insert = -1;
  harness.script().frames(2).call([&] {
    store_objects({a, b, c}, 1);
    show_actual_object(d);
  });
  harness.script().click(platform::button_left, ins_item.x, ins_item.y).call([&] {
    message_seen = text_shows(22, 19, " OBJECT INSERTED");
  });
  // The state after the insertion has to be captured here, because the Delete key below undoes it
  // before the run ends.
  harness.script().ms(1000).call([&] {
    after_insert = stored_objects();
    highlighted_after_insert = core::state().highlighted_object;
    EXPECT_TRUE(strip_shows(1, d));
    // D is 24 pixels wide and covers columns 1 to 24; column 25 belongs to its frame, and B begins
    // at 26.
    EXPECT_TRUE(strip_shows(26, b)) << "the next object starts one column after D";
    EXPECT_TRUE(outline_is(0, 166, 25, 183, 15));
  });
  // The highlight index is still 1 and now names D, so Delete removes D and B moves back to place
  // 1.
  harness.script().key(0x53, 0).ms(1000).end();  // Delete
  ASSERT_EQ(harness.run(), 0);

  EXPECT_TRUE(message_seen);
  EXPECT_EQ(after_insert, (std::vector<Object>{a, d, b, c}));
  EXPECT_EQ(highlighted_after_insert, 1);
  EXPECT_EQ(stored_objects(), (std::vector<Object>{a, b, c}));
  EXPECT_EQ(core::state().highlighted_object, 1);
  EXPECT_EQ(core::state().object_count, 3);
  EXPECT_EQ(core::bytes_used(), total_length({a, b, c}));
  EXPECT_TRUE(strip_shows(1, b));
}

TEST(Ins, WithNoObjectsInsertsNothing) {
  testing_support::Harness harness;
  start_editor(harness);
  // Calls insert_record directly, since the menu and the Insert key reach INS only when the buffer
  // has objects.
  EXPECT_EQ(buffer::insert_record(9, make_object(9, 1).pixels), buffer::InsertResult::empty_buffer);
  EXPECT_EQ(core::state().object_count, 0);
  EXPECT_EQ(core::bytes_used(), 0);
  // Not even a terminator is written when the insertion is turned down.
  EXPECT_EQ(core::storage().object_buffer[1], 0);
}

// delete_one by the place of the highlighted object.
struct DeleteCase {
  const char* name;
  std::vector<int> sizes;
  // Index into the objects before the deletion, while highlighted_after counts in the list that
  // remains.
  int highlighted;
  std::vector<int> remaining;  // indices of the objects before
  int highlighted_after;
};

class DeleteOne : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteOne, RemovesTheHighlightedRecord) {
  const DeleteCase& step = GetParam();
  testing_support::Harness harness;
  start_editor(harness);
  std::vector<Object> objects;
  for (std::size_t k = 0; k < step.sizes.size(); ++k) {
    // The seed differs by place, so objects of equal size still have different pixels; the case
    // with two small objects needs this to tell which one was left.
    objects.push_back(make_object(step.sizes[k], static_cast<int>(k) + 1));
  }
  store_objects(objects, step.highlighted);

  buffer::delete_one();

  std::vector<Object> expected;
  for (int k : step.remaining) expected.push_back(objects[static_cast<std::size_t>(k)]);
  EXPECT_EQ(stored_objects(), expected);
  EXPECT_EQ(core::state().object_count, expected.size());
  EXPECT_EQ(core::bytes_used(), total_length(expected));
  EXPECT_EQ(core::state().highlighted_object, step.highlighted_after);
  // The terminator right after the last record (at offset 1 when none is left).
  EXPECT_EQ(core::storage().object_buffer[core::bytes_used() + 1], core::buffer_terminator);
  if (expected.empty()) {
    EXPECT_TRUE(area_is(0, 166, 319, 199, core::frame_color));
  } else {
    // Valid only with objects left: for the case Only, highlighted_after is 0 but the list has no
    // element 0.
    EXPECT_TRUE(strip_shows(1, expected[static_cast<std::size_t>(step.highlighted_after)]));
  }
}

// Deleting from the middle or the start keeps the index, which then names the following object: in
// Middle the objects 0 and 2 remain and 1 now means the former object 2. Deleting the last one
// sends the highlight to 0.
INSTANTIATE_TEST_SUITE_P(
    Buffer, DeleteOne,
    ::testing::Values(DeleteCase{"Middle", {9, 1, 8}, 1, {0, 2}, 1},
                      DeleteCase{"First", {9, 1, 8}, 0, {1, 2}, 0},
                      DeleteCase{"LastMovesTheHighlightToTheFirst", {9, 1, 8}, 2, {0, 1}, 0},
                      DeleteCase{"LastOfTwoSmall", {1, 1}, 1, {0}, 0},
                      DeleteCase{"Only", {9}, 0, {}, 0}),
    testing_support::case_name<DeleteCase>);

// After the last objects were deleted one by one, records stay behind the terminator;
// a further delete must not take them for objects.
TEST(DeleteOne, OnAnEmptyBufferChangesNothingAndPutWritesOverTheTerminator) {
  testing_support::Harness harness;
  start_editor(harness);
  store_objects({make_object(9, 1), make_object(9, 2)}, 1);
  // The first call removes the last of two and moves the highlight to 0; the second removes the
  // only one left and puts the terminator at offset 1.
  buffer::delete_one();
  buffer::delete_one();
  ASSERT_EQ(core::state().object_count, 0);
  ASSERT_EQ(core::storage().object_buffer[1], core::buffer_terminator);
  // Taken after the two deletions, so it includes the leftover record bytes, which the third
  // delete must not touch either.
  const auto buffer_before = core::storage().object_buffer;

  buffer::delete_one();
  EXPECT_EQ(core::state().object_count, 0);
  EXPECT_EQ(core::bytes_used(), 0);
  EXPECT_EQ(core::state().highlighted_object, 0);
  EXPECT_EQ(core::storage().object_buffer, buffer_before);

  const Object fresh = make_object(1, 9);
  show_actual_object(fresh);
  buffer::put_object();
  // The new record starts where the terminator stood, and stored_objects below checks that a new
  // terminator ends the list before the leftovers.
  EXPECT_EQ(core::storage().object_buffer[1], core::object_separator);
  EXPECT_EQ(stored_objects(), std::vector<Object>{fresh});
}

TEST(Take, LoadsTheHighlightedObjectAndLeavesTheBuffer) {
  testing_support::Harness harness;
  start_editor(harness);
  const Object a = make_object(9, 1), b = make_object(4, 2), c = make_object(9, 3);
  store_objects({a, b, c}, 1);
  // Starts from the larger 32 x 32 object, so that taking a 16 x 24 one must clear the part of the
  // preview it no longer covers.
  show_actual_object(make_object(9, 50));
  const auto buffer_before = core::storage().object_buffer;

  EXPECT_EQ(buffer::take_object(), buffer::TakeResult::taken);

  EXPECT_EQ(core::state().size_index, 4);
  EXPECT_EQ(actual_object(), b);
  // The preview's corner is at (150, 8). The old object reached column 181 and row 39, the new one
  // ends at column 165 and row 31, so these two areas must be back in the frame colour.
  EXPECT_TRUE(area_is(166, 8, 181, 39, core::frame_color)) << "right of the 16 x 24 object";
  EXPECT_TRUE(area_is(150, 32, 165, 39, core::frame_color)) << "below the 16 x 24 object";
  EXPECT_EQ(core::storage().object_buffer, buffer_before);
  EXPECT_EQ(core::state().highlighted_object, 1);
}

TEST(Take, WithAnEmptyBufferIsIgnored) {
  testing_support::Harness harness;
  start_editor(harness);
  const Object actual = make_object(5, 1);
  show_actual_object(actual);
  EXPECT_EQ(buffer::take_object(), buffer::TakeResult::ignored);
  EXPECT_EQ(actual_object(), actual);
}

TEST(Records, FindRecordCountsSeparatorsFromTheStart) {
  testing_support::Harness harness;
  start_editor(harness);
  store_objects({make_object(9, 1), make_object(1, 2), make_object(5, 3)}, 0);
  EXPECT_EQ(buffer::find_record(0), 1);
  // Each offset is the previous one plus the length of the record there: 1, then 1027, then 1285.
  // Asking for a fourth record, index 3, runs into the end and gives no offset.
  EXPECT_EQ(buffer::find_record(1), 1 + 1026);
  EXPECT_EQ(buffer::find_record(2), 1 + 1026 + 258);
  EXPECT_EQ(buffer::find_record(3), std::nullopt);
}

// The DEL question and its answers.
struct AnswerCase {
  const char* name;
  const char* key;
  // Also selects the checks made at the end of the test: 0 for a cleared buffer, 3 for an
  // unchanged one, otherwise one object deleted.
  int objects_after;
  const char* message;  // shown after the answer, or nothing
};

class DelQuestion : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DelQuestion, Answers) {
  const AnswerCase& answer = GetParam();
  testing_support::Harness harness;
  const std::vector<Object> objects = {make_object(9, 1), make_object(1, 2), make_object(8, 3)};
  std::array<std::uint8_t, core::object_buffer_size> buffer_before{};
  bool question_seen = false;
  bool message_seen = false;
  harness.script().frames(2).call([&] {
    store_objects(objects, 1);
    // Set to a nonzero value so that the checks can tell deleting the whole buffer, which clears
    // this word, from an answer that changes nothing.
    core::state().spare_word = 0x1234;
    buffer_before = core::storage().object_buffer;
  });
  harness.script().click(platform::button_left, del_item.x, del_item.y).call([&] {
    question_seen = text_shows(22, 16, "O - ONE OBJECT") && text_shows(23, 16, "A - ALL OBJECTS");
  });
  ASSERT_TRUE(harness.script().key(answer.key));
  // Looks soon after the answer, while the message still stands. The null check comes first
  // because some answers have no text to compare.
  harness.script().ms(200).call(
      [&] { message_seen = answer.message != nullptr && text_shows(22, 18, answer.message); });
  harness.script().ms(1000).end();
  ASSERT_EQ(harness.run(), 0);

  EXPECT_TRUE(question_seen);
  EXPECT_EQ(message_seen, answer.message != nullptr);
  EXPECT_EQ(core::state().object_count, answer.objects_after);
  if (answer.objects_after == 0) {
    const auto& buffer = core::storage().object_buffer;
    // Deleting the whole buffer zeroes it from end to end, unlike deleting objects one by one,
    // which leaves a terminator at offset 1 and old bytes behind it.
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(core::bytes_used(), 0);
    EXPECT_EQ(core::state().highlighted_object, 0);
    EXPECT_EQ(core::state().spare_word, 0);
    EXPECT_TRUE(area_is(0, 166, 319, 199, core::frame_color));
  } else if (answer.objects_after == 3) {
    // A key that is neither O nor A cancels: buffer, highlight and spare word stay as they were,
    // and the strip is drawn again over the question.
    EXPECT_EQ(core::storage().object_buffer, buffer_before);
    EXPECT_EQ(core::state().highlighted_object, 1);
    EXPECT_EQ(core::state().spare_word, 0x1234);
    EXPECT_TRUE(strip_shows(1, objects[1])) << "the question is gone";
  } else {
    // The highlight was at 1, so the middle object is the one that goes.
    EXPECT_EQ(stored_objects(), (std::vector<Object>{objects[0], objects[2]}));
  }
}

// Both letters are accepted in lower and upper case. Deleting one object shows no message, so only
// the answer A expects a text.
INSTANTIATE_TEST_SUITE_P(Buffer, DelQuestion,
                         ::testing::Values(AnswerCase{"LowerO", "o", 2, nullptr},
                                           AnswerCase{"UpperO", "O", 2, nullptr},
                                           AnswerCase{"LowerA", "a", 0, "OK, BUFFER IS EMPTY"},
                                           AnswerCase{"UpperA", "A", 0, "OK, BUFFER IS EMPTY"},
                                           AnswerCase{"OtherLetter", "x", 3, nullptr},
                                           AnswerCase{"Escape", "Esc", 3, nullptr}),
                         testing_support::case_name<AnswerCase>);

}  // namespace
