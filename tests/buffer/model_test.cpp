// Random sequences of buffer operations, checked after every step against a plain list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "buffer/fixture.h"
#include "buffer/records.h"
#include "buffer/strip.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/host.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::actual_object;
using buffer_testing::make_object;
using buffer_testing::Object;
using buffer_testing::outline_is;
using buffer_testing::read_records;
using buffer_testing::record_length;
using buffer_testing::show_actual_object;
using buffer_testing::strip_shows;

// What the buffer should hold: the objects in order, the highlight, the actual object.
struct Model {
  std::vector<Object> objects;
  std::size_t highlighted = 0;
  Object actual;

  // The two header bytes of a record count along with its pixels, the terminator does not: a
  // single 32 x 32 object gives 2 + 1024 = 1026.
  int bytes_used() const {
    int sum = 0;
    for (const Object& object : objects) sum += record_length(object);
    return sum;
  }
  // Fullness looks only at what is already stored, not at the size of the object to be added. At
  // exactly 40,000 bytes another 32 x 32 object still goes in and brings the sum to 41,026; after
  // that both put and ins leave the list alone.
  bool full() const { return bytes_used() > buffer::buffer_full_limit; }

  void put() {
    if (!full()) objects.push_back(actual);
  }
  void ins() {
    // The highlight index stays the same, so it names the inserted object afterwards and the
    // formerly highlighted one moves up by one. With an empty list there is nothing to insert
    // before; apply returns before it gets here.
    if (!full()) objects.insert(objects.begin() + static_cast<long>(highlighted), actual);
  }
  // Needs a non-empty list, which apply checks first.
  void take() { actual = objects[highlighted]; }
  void delete_one() {
    if (objects.empty()) return;
    // Removing an object that is not the last keeps the index, which then names the successor:
    // with three objects and highlight 1, the former object 2 is highlighted. Removing the last
    // one would leave the index past the end, so it goes back to 0, which is also the value for an
    // emptied list.
    if (highlighted + 1 != objects.size()) {
      objects.erase(objects.begin() + static_cast<long>(highlighted));
    } else {
      objects.pop_back();
      highlighted = 0;
    }
  }
  void delete_all() {
    objects.clear();
    highlighted = 0;
  }
};

enum class Step { new_actual, put, ins, take, delete_one, delete_all, next, previous, first, last };

const char* step_name(Step step) {
  switch (step) {
    case Step::new_actual:
      return "new actual object";
    case Step::put:
      return "PUT";
    case Step::ins:
      return "INS";
    case Step::take:
      return "TAKE";
    case Step::delete_one:
      return "delete one";
    case Step::delete_all:
      return "delete all";
    case Step::next:
      return ">>>>";
    case Step::previous:
      return "<<<<";
    case Step::first:
      return "first";
    case Step::last:
      return "last";
  }
  return "?";
}

// Weighted so that the buffer fills up now and then: adding outweighs removing.
Step choose_step(std::mt19937& random) {
  struct Weighted {
    Step step;
    int weight;
  };
  static constexpr Weighted weights[] = {
      {Step::new_actual, 30}, {Step::put, 72},       {Step::ins, 60},  {Step::take, 18},
      {Step::delete_one, 36}, {Step::delete_all, 1}, {Step::next, 24}, {Step::previous, 24},
      {Step::first, 9},       {Step::last, 9}};
  // The weights add up to 283, so pick runs from 0 to 282. A pick of 100 fails against 30, becomes
  // 70, and is below 72, which chooses put; a pick of 102 becomes 72, then 0, and chooses ins.
  int total = 0;
  for (const Weighted& w : weights) total += w.weight;
  int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
  for (const Weighted& w : weights) {
    if (pick < w.weight) return w.step;
    pick -= w.weight;
  }
  // Not reached, since pick starts below the total; it only gives the function a value on its last
  // path.
  return Step::put;
}

void apply(Step step, Model& model, std::mt19937& random) {
  switch (step) {
    case Step::new_actual: {
      // Drawn in a statement of its own, before the seed, so that the two draws have a fixed order
      // and a test seed repeats the same run.
      const int size_index = std::uniform_int_distribution<int>(1, 9)(random);
      model.actual = make_object(size_index, std::uniform_int_distribution<int>(0, 9999)(random));
      show_actual_object(model.actual);
      return;
    }
    case Step::put:
      buffer::put_object();
      model.put();
      return;
    case Step::ins:
      // As the menu and the key Insert call it: only with objects in the buffer.
      if (model.objects.empty()) return;
      buffer::ins_object();
      model.ins();
      return;
    case Step::take:
      if (model.objects.empty()) {
        EXPECT_EQ(buffer::take_object(), buffer::TakeResult::ignored);
        return;
      }
      EXPECT_EQ(buffer::take_object(), buffer::TakeResult::taken);
      model.take();
      return;
    case Step::delete_one:
      buffer::delete_one();
      model.delete_one();
      return;
    case Step::delete_all:
      buffer::delete_all();
      model.delete_all();
      return;
    case Step::next:
      buffer::next_object();
      // The highlight stops at the last object instead of wrapping round. The sum is compared,
      // rather than size() - 1, because the index is unsigned.
      if (!model.objects.empty() && model.highlighted + 1 < model.objects.size()) {
        ++model.highlighted;
      }
      return;
    case Step::previous:
      buffer::previous_object();
      if (model.highlighted > 0) --model.highlighted;
      return;
    case Step::first:
      buffer::first_object();
      model.highlighted = 0;
      return;
    case Step::last:
      buffer::last_object();
      // On an empty list size() - 1 would wrap to a huge index, hence the check.
      if (!model.objects.empty()) model.highlighted = model.objects.size() - 1;
      return;
  }
}

enum class RecordScan { every_record, first_highlighted_last };

::testing::AssertionResult buffer_matches(const Model& model, RecordScan scan) {
  const core::EditorState& state = core::state();
  const auto& buffer = core::storage().object_buffer;
  if (state.object_count != model.objects.size()) {
    return ::testing::AssertionFailure()
           << "count " << int(state.object_count) << ", expected " << model.objects.size();
  }
  if (core::bytes_used() != model.bytes_used()) {
    return ::testing::AssertionFailure()
           << "bytes used " << core::bytes_used() << ", expected " << model.bytes_used();
  }
  if (state.highlighted_object != model.highlighted) {
    return ::testing::AssertionFailure()
           << "highlighted " << int(state.highlighted_object) << ", expected " << model.highlighted;
  }
  // Records start at offset 1, so the byte before them must keep its zero whatever the steps do.
  if (buffer[0] != 0) return ::testing::AssertionFailure() << "offset 0 was written";
  if (core::bytes_used() > 41026) return ::testing::AssertionFailure() << "past the limit";
  if (model.objects.empty()) {
    // Both values occur: delete_all leaves zeros in the buffer, while deleting the last remaining
    // object with delete_one leaves a terminator at offset 1.
    if (buffer[1] != 0 && buffer[1] != core::buffer_terminator) {
      return ::testing::AssertionFailure() << "offset 1 of the empty buffer is " << int(buffer[1]);
    }
  } else {
    std::vector<Object> stored;
    ::testing::AssertionResult layout = read_records(stored);
    if (!layout) return layout;
    if (stored != model.objects) return ::testing::AssertionFailure() << "other records";
    // read_records found the terminator by walking the records; here the bytes-used field must
    // lead to the same place, for example to offset 1027 after one record of 1026 bytes.
    if (buffer[core::bytes_used() + 1] != core::buffer_terminator) {
      return ::testing::AssertionFailure() << "no terminator at bytes used + 1";
    }
  }
  // find_record scans from the start, so asking it for every record costs a pass each:
  // every record now and then, the first, the highlighted and the last one always.
  int offset = 1;
  for (std::size_t k = 0; k < model.objects.size(); ++k) {
    const bool asked = scan == RecordScan::every_record || k == 0 || k == model.highlighted ||
                       k + 1 == model.objects.size();
    // find_record gives an empty optional for a record it cannot find, and that compares unequal
    // to any offset, so a missing record fails here too.
    if (asked && buffer::find_record(static_cast<int>(k)) != offset) {
      return ::testing::AssertionFailure() << "record " << k << " not found at " << offset;
    }
    // Advanced for skipped records as well, otherwise the next one asked for would be compared
    // with a wrong offset.
    offset += record_length(model.objects[k]);
  }
  return ::testing::AssertionSuccess();
}

// The strip shows the highlighted object framed at its left, or nothing.
::testing::AssertionResult strip_matches(const Model& model) {
  if (model.objects.empty()) return testing_support::area_is(0, 166, 319, 199, core::frame_color);
  // The index is valid only because the empty model has already returned above.
  const Object& highlighted = model.objects[model.highlighted];
  const core::ObjectSize size = core::object_size(highlighted.size_index);
  ::testing::AssertionResult shown = strip_shows(1, highlighted);
  if (!shown) return shown;
  // The frame lies one pixel outside the object, whose corner is at (1, 167): for 32 x 32 it runs
  // from (0, 166) to (33, 199).
  return outline_is(0, 166, size.width + 1, 167 + size.height, 15);
}

class BufferModel : public ::testing::TestWithParam<unsigned> {};

TEST_P(BufferModel, RandomStepsKeepTheBufferLikeTheList) {
  testing_support::Harness harness;
  ASSERT_NO_FATAL_FAILURE(testing_support::start_editor(harness));
  // The steps' pauses need no time: without the headless host the clock stands still.
  platform::set_host(nullptr);

  std::mt19937 random(GetParam());
  Model model;
  // No step has chosen an actual object yet, so the model starts from the one the editor shows.
  model.actual = actual_object();
  bool was_full = false;
  bool was_emptied = false;
  for (int i = 0; i < 1500; ++i) {
    const Step step = choose_step(random);
    apply(step, model, random);
    // Holds until the end of the loop body, so a mismatch found by the checks below is reported
    // with its step.
    SCOPED_TRACE("step " + std::to_string(i) + ": " + step_name(step));
    const RecordScan scan =
        i % 50 == 0 ? RecordScan::every_record : RecordScan::first_highlighted_last;
    // Fatal on purpose: once buffer and model differ, the later steps would only repeat the
    // difference.
    ASSERT_TRUE(buffer_matches(model, scan));
    ASSERT_TRUE(strip_matches(model));
    ASSERT_EQ(actual_object(), model.actual);
    was_full = was_full || model.full();
    was_emptied = was_emptied || (i > 0 && model.objects.empty());
  }
  // The run is only worth its steps if it reached both ends of the buffer.
  EXPECT_TRUE(was_full);
  EXPECT_TRUE(was_emptied);
}

INSTANTIATE_TEST_SUITE_P(Buffer, BufferModel, ::testing::Values(1u, 2u, 3u));

}  // namespace
