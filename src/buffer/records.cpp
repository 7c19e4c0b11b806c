// The object buffer: records back to back from offset 1, ended by the terminator, and
// the operations that add, take and remove them.
#include "buffer/records.h"

#include <algorithm>
#include <cstddef>

#include "buffer/preview.h"
#include "buffer/repair.h"
#include "buffer/strip.h"
#include "core/screen.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/zoom.h"
#include "platform/platform.h"

namespace buffer {

namespace {

constexpr int largest_pixel_count = 32 * 32;

std::array<std::uint8_t, core::object_buffer_size>& objects() {
  return core::storage().object_buffer;
}

// The screen save buffer serves INS and DEL as the room in which the new buffer is built.
std::array<std::uint8_t, 64000>& work_area() {
  return core::storage().screen_save;
}

bool buffer_full() {
  return core::bytes_used() > buffer_full_limit;
}

// Offset of the first separator after the offset, or nothing before the buffer's end.
std::optional<int> next_separator(int offset) {
  for (int at = offset + 1; at < core::object_buffer_size; ++at) {
    if (objects()[at] == core::object_separator) return at;
  }
  return std::nullopt;
}

// Offset of the last separator at or below the offset, or nothing above offset 0.
std::optional<int> previous_separator(int offset) {
  for (int at = std::min(offset, core::object_buffer_size - 1); at > 0; --at) {
    if (objects()[at] == core::object_separator) return at;
  }
  return std::nullopt;
}

// A size byte of 1..9 whose pixels end inside the buffer.
bool record_fits(int separator, int size_index) {
  return size_index >= 1 && size_index <= 9 &&
         separator + core::record_length(size_index) <= core::object_buffer_size;
}

void append_record(int size_index, std::span<const std::uint8_t> pixels) {
  int at = core::bytes_used() + 1;
  objects()[at++] = core::object_separator;
  objects()[at++] = static_cast<std::uint8_t>(size_index);
  for (const std::uint8_t pixel : pixels) objects()[at++] = pixel;
  objects()[at] = core::buffer_terminator;
  core::set_bytes_used(static_cast<std::uint16_t>(core::bytes_used() + 2 + pixels.size()));
  ++core::state().object_count;
}

void show_put_message() {
  core::draw_message_box();
  core::print_text(22, 17, "PUTING OBJECT TO THE");
  core::print_text(23, 17, "    END OF BUFFER ");
  platform::mouse_show();
  core::pause_times(3);
  core::clear_bottom_band();
  redraw_strip();
}

void show_inserted_message() {
  core::draw_message_box();
  core::print_text(22, 19, " OBJECT INSERTED");
  platform::mouse_show();
  core::pause_times(2);
  redraw_strip();
}

// Removes the highlighted record when another one follows it; the highlight then names
// the object that followed.
void delete_inner_record() {
  const std::optional<int> separator = find_record(core::state().highlighted_object);
  if (!separator) return;
  const std::optional<int> next = next_separator(*separator);
  if (!next) return;
  auto& work = work_area();
  auto out = std::copy(objects().begin(), objects().begin() + *separator, work.begin());
  out = std::copy(objects().begin() + *next, objects().end(), out);
  std::fill(out, work.begin() + core::object_buffer_size, std::uint8_t{0});
  std::copy(work.begin(), work.begin() + core::object_buffer_size, objects().begin());
  --core::state().object_count;
  core::set_bytes_used(static_cast<std::uint16_t>(core::bytes_used() - (*next - *separator)));
}

// Removes the last record: its separator becomes the terminator. Every record is longer
// than 200 bytes, so a scan back from 200 bytes before the end starts in its pixels.
void delete_last_record() {
  const std::optional<int> separator = previous_separator(core::bytes_used() - 200);
  if (!separator) return;
  objects()[*separator] = core::buffer_terminator;
  core::set_bytes_used(static_cast<std::uint16_t>(*separator - 1));
  --core::state().object_count;
}

}  // namespace

std::optional<int> find_record(int k) {
  int found = 0;
  for (int at = 0; at < core::object_buffer_size; ++at) {
    if (objects()[at] != core::object_separator) continue;
    if (found == k) return at;
    ++found;
  }
  return std::nullopt;
}

void put_object() {
  if (core::state().repair_mode == 1) {
    store_back();
    return;
  }
  if (buffer_full()) {
    report_buffer_full();
    return;
  }
  platform::mouse_hide();
  const int size_index = core::state().size_index;
  append_record(size_index, read_preview(size_index).view());
  show_put_message();
}

void report_buffer_full() {
  core::show_message(19, "BUFFER IS FULL !");
  platform::pause();
  platform::beep();
  platform::pause();
  platform::pause();
  redraw_strip();
}

InsertResult insert_record(int size_index, std::span<const std::uint8_t> pixels) {
  if (buffer_full()) return InsertResult::full;
  if (core::state().object_count == 0) return InsertResult::empty_buffer;
  const std::optional<int> separator = find_record(core::state().highlighted_object);
  if (!separator) return InsertResult::empty_buffer;
  // A record holds at most 32 x 32 pixels; more would run past the work area's room.
  pixels = pixels.first(std::min<std::size_t>(pixels.size(), largest_pixel_count));

  auto& work = work_area();
  auto out = std::copy(objects().begin(), objects().begin() + *separator, work.begin());
  *out++ = core::object_separator;
  *out++ = static_cast<std::uint8_t>(size_index);
  out = std::copy(pixels.begin(), pixels.end(), out);
  std::copy(objects().begin() + *separator, objects().end(), out);
  std::copy(work.begin(), work.begin() + core::object_buffer_size, objects().begin());

  core::set_bytes_used(static_cast<std::uint16_t>(core::bytes_used() + 2 + pixels.size()));
  ++core::state().object_count;
  return InsertResult::inserted;
}

void ins_object() {
  platform::mouse_hide();
  const InsertResult result = insert_record(core::state().size_index, scan_preview().view());
  switch (result) {
    case InsertResult::full:
      report_buffer_full();
      platform::mouse_show();
      return;
    case InsertResult::empty_buffer:
      platform::mouse_show();
      return;
    case InsertResult::inserted:
      show_inserted_message();
      return;
  }
}

TakeResult take_object() {
  if (core::state().object_count == 0) return TakeResult::ignored;
  const std::optional<int> separator = find_record(core::state().highlighted_object);
  if (!separator) return TakeResult::ignored;
  const int size_index = objects()[*separator + 1];
  if (!record_fits(*separator, size_index)) return TakeResult::ignored;
  const bool repairing = core::state().repair_mode == 1;
  if (repairing) {
    if (take_latch() == TakeLatch::set) return TakeResult::ignored;
    set_take_latch();
  }
  platform::mouse_hide();
  editor::load_actual_object(size_index, objects().data() + *separator + 2);
  platform::mouse_show();
  if (repairing) redraw_strip();
  return TakeResult::taken;
}

void del_question() {
  core::clear_bottom_band();
  platform::mouse_hide();
  core::draw_message_box();
  core::print_text(22, 16, "O - ONE OBJECT");
  core::print_text(23, 16, "A - ALL OBJECTS");
  platform::mouse_show();
  while (!platform::peek_key()) {
  }
  switch (platform::read_key().character) {
    case 'o':
    case 'O':
      delete_one();
      return;
    case 'a':
    case 'A':
      delete_all();
      return;
    default:
      core::clear_bottom_band();
      redraw_strip();
      return;
  }
}

void delete_one() {
  core::EditorState& state = core::state();
  // With no objects there is nothing to remove, whatever the left-overs behind the
  // terminator hold.
  if (state.object_count != 0 && state.highlighted_object + 1 != state.object_count) {
    delete_inner_record();
    core::clear_bottom_band();
    redraw_strip();
    return;
  }
  state.highlighted_object = 0;
  if (state.object_count == 0) {
    core::clear_bottom_band();
    return;
  }
  delete_last_record();
  core::clear_bottom_band();
  redraw_strip();
}

void delete_all() {
  objects().fill(0);
  core::EditorState& state = core::state();
  state.object_count = 0;
  core::set_bytes_used(0);
  state.highlighted_object = 0;
  state.spare_word = 0;
  core::clear_bottom_band();
  core::show_message(18, "OK, BUFFER IS EMPTY");
  core::pause_times(3);
  core::clear_bottom_band();
}

}  // namespace buffer
