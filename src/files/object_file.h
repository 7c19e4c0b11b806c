// Object files (.Z4): the object buffer, its fields and the display palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace files {

void save_object_file();
void load_object_file();

// Length of a Z4 file beyond the records: terminator, count, highlighted object,
// bytes used, spare word, palette.
constexpr int object_file_trailer = 775;
constexpr int smallest_object_file = 1 + object_file_trailer;
constexpr int largest_object_file = 42000;

// Why LOAD would refuse a file: the first fault found, with the offset in the file
// where it stands (a record's separator for the faults of a record).
enum class ObjectFileFault {
  none,
  too_short,  // shorter than an empty buffer's file
  too_long,   // longer than the object buffer
  first_byte_not_zero,
  no_terminator,           // no 171 where the trailer says the records end
  not_a_separator,         // a record does not begin with 170
  bad_size_index,          // a size index outside 1..9
  reserved_pixel,          // a pixel of 170 or 171
  record_past_terminator,  // the last record runs into the terminator
  count_disagrees,
  highlight_out_of_range,
  bytes_used_disagrees,
};

struct ObjectFileCheck {
  ObjectFileFault fault = ObjectFileFault::none;
  std::size_t offset = 0;
  int records = 0;  // the records read before the fault, all of them when there is none
};

ObjectFileCheck check_object_file(std::span<const std::uint8_t> file);

// Whether the bytes form a Z4 file whose records and trailer agree and keep the
// invariants of the object buffer; LOAD takes nothing else, SAVE writes nothing else.
bool object_file_valid(std::span<const std::uint8_t> file);

}  // namespace files
