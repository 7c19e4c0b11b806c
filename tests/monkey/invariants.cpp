/*
 * Checks the program's state by recomputing it. The object buffer is walked record by record, each
 * size byte giving the place of the next record, and the offsets gathered on the way are then
 * compared with the stored counters and with what find_record answers. The order matters, as later
 * checks rely on what earlier ones established. The first mismatch returns at once with a message
 * that names the place or value. The editor check runs the buffer check first and adds the screen
 * and the pointer.
 */
#include "monkey/invariants.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "buffer/records.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/editor_view.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace monkey {

namespace {

// Values that give the buffer its structure. Inside a record they would look like the start of a
// record or the end of the list.
bool reserved(std::uint8_t value) {
  return value == core::object_separator || value == core::buffer_terminator;
}

::testing::AssertionResult found_at(int k, int offset) {
  const std::optional<int> found = buffer::find_record(k);
  // An empty optional equals no offset, so a record that is not found fails here too and is
  // reported as -1.
  if (found == offset) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "find_record(" << k << ") gives " << (found ? *found : -1)
                                       << ", the record is at " << offset;
}

}  // namespace

::testing::AssertionResult buffer_holds_together() {
  const core::EditorState& state = core::state();
  const auto& buffer = core::storage().object_buffer;
  if (buffer[0] != 0) return ::testing::AssertionFailure() << "offset 0 holds " << int(buffer[0]);

  std::vector<int> offsets;
  int at = 1;
  // The walk stops at the first byte that is no separator without judging it; the checks on count
  // and terminator below do that.
  while (at < core::object_buffer_size && buffer[at] == core::object_separator) {
    const int size_index = buffer[at + 1];
    // Checked before the size is used, since a wrong one would send the walk to a wrong place.
    if (size_index < 1 || size_index > 9) {
      return ::testing::AssertionFailure()
             << "record " << offsets.size() << " at " << at << " has the size byte " << size_index;
    }
    const int end = at + core::record_length(size_index);
    // A record ending exactly at the buffer's end is refused as well: the terminator needs the
    // byte at end.
    if (end >= core::object_buffer_size) {
      return ::testing::AssertionFailure() << "record at " << at << " runs past the buffer";
    }
    // Starts behind the separator and the size byte, which are not pixels.
    for (int p = at + 2; p < end; ++p) {
      if (reserved(buffer[p])) {
        return ::testing::AssertionFailure() << "record " << offsets.size() << " holds the value "
                                             << int(buffer[p]) << " at " << p;
      }
    }
    offsets.push_back(at);
    at = end;
  }
  const int count = static_cast<int>(offsets.size());
  if (state.object_count != count) {
    return ::testing::AssertionFailure()
           << "object count " << int(state.object_count) << ", the buffer holds " << count;
  }
  if (count == 0) {
    // An empty buffer may have either 0 or the terminator at offset 1.
    if (state.bytes_used != 0 || (buffer[1] != 0 && buffer[1] != core::buffer_terminator)) {
      return ::testing::AssertionFailure() << "empty buffer with bytes used " << state.bytes_used
                                           << " and offset 1 holding " << int(buffer[1]);
    }
  } else {
    if (at >= core::object_buffer_size || buffer[at] != core::buffer_terminator) {
      return ::testing::AssertionFailure() << "no terminator after the last record, at " << at;
    }
    // The terminator stands at at, and offset 0 does not count: a single record of length L ends
    // with at = 1 + L and L bytes used.
    if (state.bytes_used != at - 1) {
      return ::testing::AssertionFailure()
             << "bytes used " << state.bytes_used << ", the records end at " << at - 1;
    }
  }
  // Being past the limit is no failure in itself; up to one record of the largest size may lie
  // beyond it.
  if (state.bytes_used > buffer::buffer_full_limit + core::record_length(9)) {
    return ::testing::AssertionFailure() << "bytes used " << state.bytes_used << " past the limit";
  }
  // The highlight counts from 0: with three objects 0 to 2 are valid, with none only 0. The
  // passing 255 of the Home command would fail, so this must not run in the middle of a command.
  if (count == 0 ? state.highlighted_object != 0 : state.highlighted_object >= count) {
    return ::testing::AssertionFailure()
           << "highlighted object " << int(state.highlighted_object) << " of " << count;
  }
  // Every pixel and size byte is told apart from a separator, so the scan finds every
  // record if it finds these.
  if (count > 0) {
    // The range check above keeps the highlight a valid index into offsets. With one record all
    // three are 0.
    for (const int k : {0, int(state.highlighted_object), count - 1}) {
      ::testing::AssertionResult found = found_at(k, offsets[static_cast<std::size_t>(k)]);
      if (!found) return found;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult editor_holds_together() {
  ::testing::AssertionResult records = buffer_holds_together();
  if (!records) return records;
  const core::EditorState& state = core::state();
  if (state.size_index < 1 || state.size_index > 9) {
    return ::testing::AssertionFailure() << "size index " << int(state.size_index);
  }
  // The grid shows the grid color unless a replacement changed the colour of its lines
  // (the size step then keeps what it shows); whichever, all its lines show one colour.
  ::testing::AssertionResult images = editor_testing::images_agree(platform::pixel(4, 4));
  if (!images) return images;
  const int show_counter = platform::machine().mouse.show_counter;
  // Exactly 0 means shown. The mouse driver counts down on each hide, so a hide without its
  // matching show leaves the counter negative.
  if (show_counter != 0) {
    return ::testing::AssertionFailure() << "pointer show counter " << show_counter;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace monkey
