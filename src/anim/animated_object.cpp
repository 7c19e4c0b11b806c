// The animated object: the walk to its record and its drawing.
#include "anim/animated_object.h"

#include <array>

#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/platform.h"

namespace anim {

namespace {

constexpr int square_side = 32;

// How far the walk jumps from a separator, by size index 1..9: a little less than the
// record's pixels, so that it lands inside them and the next separator is near.
constexpr std::array<int, 9> record_skip = {240, 380, 505, 380, 570, 760, 505, 760, 1020};

bool valid_size_index(int size_index) {
  return size_index >= 1 && size_index <= 9;
}

// The separator, the size byte and all the pixels lie inside the buffer.
bool record_is_whole(int separator) {
  const auto& objects = core::storage().object_buffer;
  if (separator + 1 >= core::object_buffer_size) return false;
  const int size_index = objects[separator + 1];
  return valid_size_index(size_index) &&
         separator + core::record_length(size_index) <= core::object_buffer_size;
}

// Sets the screen byte at the offset unless the offset lies beyond the screen.
void put_screen_byte(int offset, std::uint8_t colour) {
  if (offset < platform::screen_bytes) platform::video_memory()[offset] = colour;
}

}  // namespace

std::optional<int> find_animated_record(int object) {
  if (object < 0 || object >= core::state().object_count) return std::nullopt;
  const auto& objects = core::storage().object_buffer;
  int at = 0;
  for (int k = 0;; ++k) {
    while (at < core::object_buffer_size && objects[at] != core::object_separator) ++at;
    if (at >= core::object_buffer_size) return std::nullopt;
    if (k == object) return record_is_whole(at) ? std::optional<int>(at) : std::nullopt;
    // A size byte that names no size gives no jump; the scan goes on after the separator.
    const int size_index = at + 1 < core::object_buffer_size ? objects[at + 1] : 0;
    at += valid_size_index(size_index) ? record_skip[size_index - 1] : 1;
  }
}

void draw_animated_object(int object, std::uint16_t position, std::uint16_t previous_position) {
  const std::optional<int> separator = find_animated_record(object);
  platform::wait_retrace();
  for (int r = 0; r < square_side; ++r) {
    for (int c = 0; c < square_side; ++c) {
      put_screen_byte(previous_position + r * platform::screen_width + c, 0);
    }
  }
  if (!separator) return;
  const auto& objects = core::storage().object_buffer;
  const core::ObjectSize size = core::object_size(objects[*separator + 1]);
  const std::uint8_t* pixel = objects.data() + *separator + 2;
  for (int r = 0; r < size.height; ++r) {
    for (int c = 0; c < size.width; ++c) {
      put_screen_byte(position + r * platform::screen_width + c, *pixel++);
    }
  }
}

}  // namespace anim
