// Shared set-up of the object buffer tests: objects with recognisable pixels, the
// buffer written and read record by record, the actual object shown and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/zoom.h"
#include "platform/video.h"
#include "support/editor_screen.h"

namespace buffer_testing {

struct Object {
  int size_index = 9;
  std::vector<std::uint8_t> pixels;

  bool operator==(const Object&) const = default;
};

inline int record_length(const Object& object) {
  return 2 + static_cast<int>(object.pixels.size());
}

// An object whose pixels tell it apart from others of another seed; never 170 or 171.
inline Object make_object(int size_index, int seed) {
  const core::ObjectSize size = core::object_size(size_index);
  Object object{size_index, {}};
  for (int i = 0; i < size.width * size.height; ++i) {
    object.pixels.push_back(static_cast<std::uint8_t>(1 + (seed * 37 + i * 7 + i / 5) % 160));
  }
  return object;
}

inline void write_record(int& at, const Object& object) {
  auto& buffer = core::storage().object_buffer;
  buffer[at++] = core::object_separator;
  buffer[at++] = static_cast<std::uint8_t>(object.size_index);
  for (const std::uint8_t pixel : object.pixels) buffer[at++] = pixel;
}

// The objects as the buffer operations leave them: records from offset 1, the
// terminator after them, and the three fields.
inline void store_objects(const std::vector<Object>& objects, int highlighted) {
  int at = 1;
  for (const Object& object : objects) write_record(at, object);
  core::storage().object_buffer[at] = core::buffer_terminator;
  core::state().object_count = static_cast<std::uint8_t>(objects.size());
  core::set_bytes_used(static_cast<std::uint16_t>(at - 1));
  core::state().highlighted_object = static_cast<std::uint8_t>(highlighted);
}

inline std::vector<Object> objects_of_size(int count, int size_index, int first_seed = 0) {
  std::vector<Object> objects;
  for (int k = 0; k < count; ++k) objects.push_back(make_object(size_index, first_seed + k));
  return objects;
}

// Reads the records from offset 1 up to the terminator; fails on a broken layout.
inline ::testing::AssertionResult read_records(std::vector<Object>& out) {
  const auto& buffer = core::storage().object_buffer;
  out.clear();
  int at = 1;
  while (at < core::object_buffer_size && buffer[at] == core::object_separator) {
    const int size_index = buffer[at + 1];
    if (size_index < 1 || size_index > 9) {
      return ::testing::AssertionFailure() << "size byte " << size_index << " at " << at + 1;
    }
    const int length = core::record_length(size_index);
    if (at + length >= core::object_buffer_size) {
      return ::testing::AssertionFailure() << "record at " << at << " runs past the buffer";
    }
    out.push_back(Object{size_index, std::vector<std::uint8_t>(buffer.begin() + at + 2,
                                                               buffer.begin() + at + length)});
    at += length;
  }
  if (at >= core::object_buffer_size || buffer[at] != core::buffer_terminator) {
    return ::testing::AssertionFailure() << "no terminator after the record ending at " << at - 1;
  }
  return ::testing::AssertionSuccess();
}

inline std::vector<Object> stored_objects() {
  std::vector<Object> objects;
  EXPECT_TRUE(read_records(objects));
  return objects;
}

// The actual object as the preview shows it, at the size index of the editor state.
inline Object actual_object() {
  const int size_index = core::state().size_index;
  return Object{size_index, testing_support::preview_pixels(size_index)};
}

inline void show_actual_object(const Object& object) {
  editor::load_actual_object(object.size_index, object.pixels.data());
}

// The object's pixels drawn in the strip with the upper left corner at (x, 167).
inline ::testing::AssertionResult strip_shows(int x, const Object& object) {
  const core::ObjectSize size = core::object_size(object.size_index);
  for (int r = 0; r < size.height; ++r) {
    for (int c = 0; c < size.width; ++c) {
      const std::uint8_t expected = object.pixels[static_cast<std::size_t>(r * size.width + c)];
      if (platform::pixel(x + c, 167 + r) != expected) {
        return ::testing::AssertionFailure()
               << "strip pixel " << x + c << "," << 167 + r << " is "
               << int(platform::pixel(x + c, 167 + r)) << ", expected " << int(expected);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The outline of the inclusive rectangle holds the colour.
inline ::testing::AssertionResult outline_is(int left, int top, int right, int bottom,
                                             std::uint8_t colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const bool on_edge = x == left || x == right || y == top || y == bottom;
      if (on_edge && platform::pixel(x, y) != colour) {
        return ::testing::AssertionFailure()
               << "outline pixel " << x << "," << y << " is " << int(platform::pixel(x, y))
               << ", expected " << int(colour);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace buffer_testing
