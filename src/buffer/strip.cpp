// The buffer strip: the highlighted object and those after it along the bottom of the
// screen, the highlighted one framed, and the moves of the highlight.
#include "buffer/strip.h"

#include <cstdint>
#include <optional>

#include "core/screen.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/platform.h"

namespace buffer {

namespace {

constexpr int strip_top = 167;
constexpr int last_start_column = 288;
constexpr std::uint8_t frame_colour = 15;

const std::array<std::uint8_t, core::object_buffer_size>& objects() {
  return core::storage().object_buffer;
}

// A size byte of 1..9 whose pixels, and the byte after them, lie inside the buffer.
bool record_fits(int size_offset) {
  const int size_index = objects()[size_offset];
  if (size_index < 1 || size_index > 9) return false;
  return size_offset + core::record_length(size_index) - 1 < core::object_buffer_size;
}

// Offset of the highlighted object's size byte: the byte after the highlighted-th
// separator counted from offset 2 on; nothing when the scan finds no record there.
std::optional<int> highlighted_size_byte() {
  int at = 2;
  for (int k = 0; k < core::state().highlighted_object; ++k) {
    do {
      ++at;
      if (at >= core::object_buffer_size - 1) return std::nullopt;
    } while (objects()[at] != core::object_separator);
  }
  const int size_byte = core::state().highlighted_object == 0 ? 2 : at + 1;
  if (objects()[size_byte] == 0 || !record_fits(size_byte)) return std::nullopt;
  return size_byte;
}

// The record's pixels with their upper left corner at (x, strip_top).
void draw_record(int size_offset, int x) {
  const core::ObjectSize size = core::object_size(objects()[size_offset]);
  const std::uint8_t* pixel = objects().data() + size_offset + 1;
  for (int r = 0; r < size.height; ++r) {
    for (int c = 0; c < size.width; ++c) platform::pixel(x + c, strip_top + r) = *pixel++;
  }
}

// Draws the records from the size byte on, side by side, while they start at column
// 288 or before; gives the size of the first.
core::ObjectSize draw_records(int size_offset) {
  const core::ObjectSize first = core::object_size(objects()[size_offset]);
  int x = 1;
  for (;;) {
    if (x > last_start_column) break;
    draw_record(size_offset, x);
    const int width = core::object_size(objects()[size_offset]).width;
    const int after = size_offset + core::record_length(objects()[size_offset]) - 1;
    if (objects()[after] != core::object_separator) break;
    size_offset = after + 1;
    if (!record_fits(size_offset)) break;
    x += width + 1;
  }
  return first;
}

// The outline from (0, 166) to (w + 1, 167 + h) around the first object drawn.
void draw_frame(core::ObjectSize size) {
  const int right = size.width + 1;
  const int bottom = strip_top + size.height;
  for (int x = 0; x <= right; ++x) {
    platform::pixel(x, strip_top - 1) = frame_colour;
    platform::pixel(x, bottom) = frame_colour;
  }
  for (int y = strip_top - 1; y <= bottom; ++y) {
    platform::pixel(0, y) = frame_colour;
    platform::pixel(right, y) = frame_colour;
  }
}

// Each move pauses once, changes the highlight and redraws.
void move_highlight_to(std::uint8_t index) {
  platform::pause();
  core::state().highlighted_object = index;
  redraw_strip();
}

std::uint8_t last_index() {
  return static_cast<std::uint8_t>(core::state().object_count - 1);
}

}  // namespace

void redraw_strip() {
  core::clear_bottom_band();
  platform::mouse_hide();
  if (core::state().object_count != 0) {
    const std::optional<int> size_byte = highlighted_size_byte();
    if (!size_byte) {
      platform::mouse_show();
      return;
    }
    const core::ObjectSize first = draw_records(*size_byte);
    if (core::bytes_used() != 0) draw_frame(first);
  }
  platform::mouse_show();
}

void show_object_number() {
  core::print_number_box(core::state().highlighted_object, 12, 19);
}

// The highlighted object is a byte: End and Home of the key table rely on 254 + 1 and
// 255 + 1 wrapping round.
void next_object() {
  if (core::state().object_count == 0) return;
  if (core::state().highlighted_object == last_index()) return;
  move_highlight_to(static_cast<std::uint8_t>(core::state().highlighted_object + 1));
}

void previous_object() {
  if (core::state().highlighted_object == 0) return;
  move_highlight_to(static_cast<std::uint8_t>(core::state().highlighted_object - 1));
}

void first_object() {
  if (core::state().object_count == 0 || core::state().highlighted_object == 0) return;
  move_highlight_to(0);
}

void last_object() {
  if (core::state().object_count == 0 || core::state().highlighted_object == last_index()) {
    return;
  }
  move_highlight_to(last_index());
}

}  // namespace buffer
