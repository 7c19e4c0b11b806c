/*
 * Reads and writes Z4 object files and turns the faults of the file check into messages. A file is
 * a zero byte, the object records, a terminator, then a fixed tail: object count, highlighted
 * object, bytes used, spare word and a palette of 768 bytes. read_object_file and
 * object_file_bytes must agree on this layout, which makes 776 bytes for a file without objects.
 * The size helpers at the end answer which objects a sheet or frame can become.
 */
#include "cli/object_sheet.h"

#include <algorithm>

#include "core/sizes.h"
#include "core/state.h"

namespace cli {

namespace {

constexpr int most_bytes_before_a_record = 40000;

std::string at(std::size_t offset) {
  return " at offset " + std::to_string(offset);
}

}  // namespace

std::string object_file_fault_text(const files::ObjectFileCheck& check) {
  using files::ObjectFileFault;
  // The record count serves twice: as the number of the object at fault, and in the later cases as
  // the number of objects found.
  const std::string record = "object " + std::to_string(check.records);
  switch (check.fault) {
    case ObjectFileFault::none:
      return {};
    case ObjectFileFault::too_short:
      return "too short for a Z4 file (an empty one has 776 bytes)";
    case ObjectFileFault::too_long:
      return "too long for a Z4 file (at most 42000 bytes)";
    case ObjectFileFault::first_byte_not_zero:
      return "not a Z4 file: the first byte is not 0";
    case ObjectFileFault::no_terminator:
      return "not a Z4 file: no buffer terminator (171)" + at(check.offset);
    case ObjectFileFault::not_a_separator:
      return "damaged Z4 file: " + record + " does not begin with 170" + at(check.offset);
    case ObjectFileFault::bad_size_index:
      // The offset is that of the separator that opens the record; the size index is the byte
      // after it.
      return "damaged Z4 file: " + record + " has a size index outside 1..9" + at(check.offset + 1);
    case ObjectFileFault::reserved_pixel:
      return "damaged Z4 file: " + record + " has a pixel of the reserved colour 170 or 171" +
             at(check.offset);
    case ObjectFileFault::record_past_terminator:
      return "damaged Z4 file: " + record + " runs into the buffer terminator" + at(check.offset);
    case ObjectFileFault::count_disagrees:
      return "damaged Z4 file: the object count is not the " + std::to_string(check.records) +
             " objects it holds";
    case ObjectFileFault::highlight_out_of_range:
      return "damaged Z4 file: the highlighted object is not one of its " +
             std::to_string(check.records) + " objects";
    case ObjectFileFault::bytes_used_disagrees:
      return "damaged Z4 file: bytes used does not match its objects";
  }
  // Reached only by a value outside the listed faults. The switch has no default, so a compiler
  // can warn when a new fault is not handled.
  return "damaged Z4 file";
}

ObjectFile read_object_file(const Bytes& bytes, const std::filesystem::path& name) {
  // Must come first: the loop below has no bounds test of its own and relies on a terminator after
  // the last record and on valid size indexes.
  const files::ObjectFileCheck check = files::check_object_file(bytes);
  if (check.fault != files::ObjectFileFault::none) {
    throw Failure(name, object_file_fault_text(check));
  }
  ObjectFile file;
  const std::size_t n = bytes.size();
  std::size_t p = 1;
  while (bytes[p] == core::object_separator) {
    SpriteObject object;
    object.size_index = bytes[p + 1];
    const core::ObjectSize size = core::object_size(object.size_index);
    object.width = size.width;
    object.height = size.height;
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(p + 2);
    object.pixels.assign(begin, begin + size.width * size.height);
    file.objects.push_back(std::move(object));
    // The size index is taken from the stored object, as the local one has been moved from.
    p += static_cast<std::size_t>(core::record_length(file.objects.back().size_index));
  }
  // The tail is read by its distance from the end, since the records before it vary in length.
  // Words have their low byte first.
  file.highlighted = bytes[n - 773];
  file.bytes_used = bytes[n - 772] | (bytes[n - 771] << 8);
  file.spare_word = bytes[n - 770] | (bytes[n - 769] << 8);
  std::copy(bytes.end() - 768, bytes.end(), file.palette.begin());
  return file;
}

Bytes object_file_bytes(const std::vector<SpriteObject>& objects, const DacPalette& palette) {
  Bytes bytes{0};
  for (const SpriteObject& object : objects) {
    bytes.push_back(core::object_separator);
    bytes.push_back(static_cast<std::uint8_t>(object.size_index));
    bytes.insert(bytes.end(), object.pixels.begin(), object.pixels.end());
  }
  // Taken before the terminator is added and without the leading zero byte, so it covers the
  // records alone: one record of 258 bytes gives 258, stored as 0x02, 0x01. The layout has two
  // bytes for this number and one for the object count, so it can express 65535 bytes and 255
  // objects.
  const auto bytes_used = static_cast<std::uint16_t>(bytes.size() - 1);
  bytes.push_back(core::buffer_terminator);
  bytes.push_back(static_cast<std::uint8_t>(objects.size()));
  // The highlighted object: a new file starts with its first one.
  bytes.push_back(0);
  bytes.push_back(static_cast<std::uint8_t>(bytes_used & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(bytes_used >> 8));
  bytes.push_back(0);
  bytes.push_back(0);
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  return bytes;
}

int objects_that_fit(int size_index) {
  // The limit applies to the bytes before a record, not after it, hence the 1 added. With records
  // of 258 bytes, 155 of them take 39990, so a 156th may still begin; after that the total is
  // 40248 and no more fit.
  return most_bytes_before_a_record / core::record_length(size_index) + 1;
}

int size_index_of(int width, int height) {
  for (int index = 1; index <= 9; ++index) {
    const core::ObjectSize size = core::object_size(index);
    if (size.width == width && size.height == height) return index;
  }
  // Size indexes start at 1, which leaves 0 free to mean that no object has this size.
  return 0;
}

}  // namespace cli
