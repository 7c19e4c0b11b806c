// Object files (.Z4): the object buffer, its fields and the display palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outside_files.h"

namespace files {

void save_object_file();
void load_object_file();
// LOAD of a file handed in from outside the current directory: the same messages, the
// same refusals, nothing changed unless the file is taken.
void load_outside_object_file(const platform::OutsideFile& file);
// LOAD's report of a file it does not take: a beep, "ERROR !", three pauses.
void report_load_failure();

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

// The fields that a Z4 file keeps behind the records.
struct ObjectFileFields {
  std::uint8_t object_count = 0;
  std::uint8_t highlighted_object = 0;
  std::uint16_t bytes_used = 0;
  std::uint16_t spare_word = 0;
};
// The bytes of the Z4 file that SAVE writes: records is the object buffer from offset 0
// up to and including its terminator, palette the 768 bytes of the display palette.
std::vector<std::uint8_t> object_file_image(std::span<const std::uint8_t> records,
                                            const ObjectFileFields& fields,
                                            std::span<const std::uint8_t, 768> palette);

// The last SAVE or LOAD of the run that succeeded: the objects in memory matched the
// image then. number counts them, so a caller can tell a new one.
struct ObjectFileEvent {
  enum class Kind { none, saved, loaded };
  Kind kind = Kind::none;
  std::uint32_t number = 0;
  // In the current directory under the name DOS folds ("NAME.Z4"), or a file handed in
  // from outside under its own name.
  enum class Place { current_directory, outside };
  Place place = Place::current_directory;
  std::string name;
  std::vector<std::uint8_t> image;
};
const ObjectFileEvent& last_object_file_event();

void reset_object_file_state();

}  // namespace files
