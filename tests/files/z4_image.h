// Builds the bytes of Z4 files for the object file tests: records, then the trailer.
#pragma once

#include <cstdint>
#include <vector>

#include "buffer/fixture.h"
#include "core/sizes.h"

namespace files_testing {

struct Record {
  int size_index;
  std::uint8_t colour;  // every pixel
};

// The file SAVE writes for the objects: byte 0, the records, the terminator, count,
// highlighted object, bytes used, spare word, and the 768 bytes of the palette.
inline std::vector<std::uint8_t> z4_file_of(const std::vector<buffer_testing::Object>& objects,
                                            std::uint8_t highlighted, std::uint16_t spare_word,
                                            const std::vector<std::uint8_t>& palette) {
  std::vector<std::uint8_t> bytes{0};
  for (const buffer_testing::Object& object : objects) {
    bytes.push_back(170);
    bytes.push_back(static_cast<std::uint8_t>(object.size_index));
    bytes.insert(bytes.end(), object.pixels.begin(), object.pixels.end());
  }
  const auto bytes_used = static_cast<std::uint16_t>(bytes.size() - 1);
  bytes.push_back(171);
  bytes.push_back(static_cast<std::uint8_t>(objects.size()));
  bytes.push_back(highlighted);
  bytes.push_back(static_cast<std::uint8_t>(bytes_used & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(bytes_used >> 8));
  bytes.push_back(static_cast<std::uint8_t>(spare_word & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(spare_word >> 8));
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  return bytes;
}

// The file for records of one colour each, with a palette whose entry k is
// (k mod 64, (k + 1) mod 64, (k + 2) mod 64).
inline std::vector<std::uint8_t> z4_file(const std::vector<Record>& records,
                                         std::uint8_t highlighted = 0,
                                         std::uint16_t spare_word = 0) {
  std::vector<buffer_testing::Object> objects;
  for (const Record& record : records) {
    const core::ObjectSize size = core::object_size(record.size_index);
    objects.push_back({record.size_index,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(size.width * size.height),
                                                 record.colour)});
  }
  std::vector<std::uint8_t> palette;
  for (int k = 0; k < 256; ++k) {
    for (int c = 0; c < 3; ++c) palette.push_back(static_cast<std::uint8_t>((k + c) % 64));
  }
  return z4_file_of(objects, highlighted, spare_word, palette);
}

// Offsets in a file of n bytes.
constexpr std::size_t terminator_offset(std::size_t n) {
  return n - 775;
}
constexpr std::size_t count_offset(std::size_t n) {
  return n - 774;
}
constexpr std::size_t highlighted_offset(std::size_t n) {
  return n - 773;
}
constexpr std::size_t bytes_used_offset(std::size_t n) {
  return n - 772;
}
constexpr std::size_t spare_word_offset(std::size_t n) {
  return n - 770;
}
constexpr std::size_t palette_offset(std::size_t n) {
  return n - 768;
}

}  // namespace files_testing
