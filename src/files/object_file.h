// Object files (.Z4): the object buffer, its fields and the display palette.
#pragma once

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

// Whether the bytes form a Z4 file whose records and trailer agree and keep the
// invariants of the object buffer; LOAD takes nothing else, SAVE writes nothing else.
bool object_file_valid(std::span<const std::uint8_t> file);

}  // namespace files
