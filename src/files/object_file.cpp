// SAVE and LOAD of Z4 files.
//
// A Z4 file is the object buffer up to its terminator T, then the object count, the
// highlighted object, bytes used and the spare word (words low byte first), then the
// 768 bytes of the display palette:
//
//   0        byte 0 of the object buffer (always 0)
//   1..T-1   the object records: 170, size index 1..9, w x h pixels
//   T        171
//   T+1      object count
//   T+2      highlighted object
//   T+3..4   bytes used
//   T+5..6   spare word
//   T+7..    palette, 256 x R, G, B (0..63)
//
// SAVE writes the whole file through core::write_file_atomically, so a failure never
// destroys the previous file. LOAD reads the file into a scratch area and
// examines it before it replaces anything.
#include "files/object_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/file_save.h"
#include "core/screen.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "files/file_dialogs.h"
#include "history/recovery.h"
#include "platform/platform.h"

namespace files {

namespace {

constexpr int palette_bytes = 768;
// Records are added only while bytes used is at most 40,000, so no buffer holds more
// than 40,000 plus one 32 x 32 record.
constexpr int most_bytes_used = 40000 + core::record_length(9);
constexpr std::string_view save_temporary_name = "Z4SAVE.$$$";

// One byte more than the largest file, so a longer file shows itself.
std::array<std::uint8_t, largest_object_file + 1> load_scratch;

ObjectFileEvent object_file_event;

std::string_view file_name_text() {
  const FileNameBuffer& name = file_name_buffer();
  return {reinterpret_cast<const char*>(name.data()), name.size()};
}

// The name of the file in the file name buffer, as DOS folds it.
std::string typed_file_name() {
  return platform::fold_name(file_name_text()).value_or("");
}

void note_event(ObjectFileEvent::Kind kind, ObjectFileEvent::Place place, std::string_view name,
                std::span<const std::uint8_t> image) {
  object_file_event.kind = kind;
  ++object_file_event.number;
  object_file_event.place = place;
  object_file_event.name = std::string(name);
  object_file_event.image.assign(image.begin(), image.end());
}

struct Trailer {
  std::uint8_t object_count;
  std::uint8_t highlighted_object;
  std::uint16_t bytes_used;
  std::uint16_t spare_word;
};

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void put_word(std::uint8_t* bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

// The trailer of a file of n bytes stands in its last 774 bytes.
Trailer read_trailer(std::span<const std::uint8_t> file) {
  const std::size_t n = file.size();
  return {file[n - 774], file[n - 773], word_at(file, n - 772), word_at(file, n - 770)};
}

bool is_reserved(std::uint8_t byte) {
  return byte == core::object_separator || byte == core::buffer_terminator;
}

// Reads the records from offset 1 up to the terminator at t; the first malformed record,
// or one that does not end exactly at t, is the fault.
ObjectFileCheck check_records(std::span<const std::uint8_t> file, std::size_t t) {
  ObjectFileCheck check;
  std::size_t p = 1;
  const auto fault = [&](ObjectFileFault kind, std::size_t offset) {
    check.fault = kind;
    check.offset = offset;
    return check;
  };
  while (p < t) {
    if (file[p] != core::object_separator) return fault(ObjectFileFault::not_a_separator, p);
    const int size_index = file[p + 1];
    if (size_index < 1 || size_index > 9) return fault(ObjectFileFault::bad_size_index, p);
    const std::size_t end = p + static_cast<std::size_t>(core::record_length(size_index));
    if (end > t) return fault(ObjectFileFault::record_past_terminator, p);
    const auto pixel = std::find_if(file.begin() + static_cast<std::ptrdiff_t>(p + 2),
                                    file.begin() + static_cast<std::ptrdiff_t>(end), is_reserved);
    if (pixel != file.begin() + static_cast<std::ptrdiff_t>(end)) {
      return fault(ObjectFileFault::reserved_pixel, static_cast<std::size_t>(pixel - file.begin()));
    }
    p = end;
    ++check.records;
  }
  return check;
}

ObjectFileFault trailer_fault(const Trailer& trailer, int records, std::size_t t) {
  if (trailer.object_count != records) return ObjectFileFault::count_disagrees;
  if (records == 0 ? trailer.highlighted_object != 0 : trailer.highlighted_object >= records) {
    return ObjectFileFault::highlight_out_of_range;
  }
  if (trailer.bytes_used != t - 1 || trailer.bytes_used > most_bytes_used) {
    return ObjectFileFault::bytes_used_disagrees;
  }
  return ObjectFileFault::none;
}

// Messages --------------------------------------------------------------------------

void report_save_failure() {
  platform::mouse_hide();
  core::draw_message_box();
  platform::beep();
  core::print_text(22, 24, "ERROR !");
  platform::mouse_show();
  core::pause_times(3);
  core::clear_bottom_band();
}

// Saving ------------------------------------------------------------------------------

// The recovery copies' names are the program's own: a file of the user's under one of
// them would be overwritten by the next copy, or removed by a SAVE.
bool name_refused() {
  const std::optional<std::string> name = platform::fold_name(file_name_text());
  return name && history::is_recovery_copy_name(*name);
}

std::optional<std::size_t> find_terminator() {
  const auto& buffer = core::storage().object_buffer;
  const auto* terminator = std::find(buffer.begin(), buffer.end(), core::buffer_terminator);
  if (terminator == buffer.end()) return std::nullopt;
  return static_cast<std::size_t>(terminator - buffer.begin());
}

// The fields at trailer[0..5], the palette after them.
void put_trailer(std::uint8_t* trailer, const ObjectFileFields& fields) {
  trailer[0] = fields.object_count;
  trailer[1] = fields.highlighted_object;
  put_word(trailer + 2, fields.bytes_used);
  put_word(trailer + 4, fields.spare_word);
}

// Writes the trailer behind the terminator, where the buffer keeps nothing.
void write_trailer_behind(std::size_t t) {
  const core::EditorState& state = core::state();
  std::uint8_t* trailer = core::storage().object_buffer.data() + t + 1;
  put_trailer(trailer,
              {state.object_count, state.highlighted_object, state.bytes_used, state.spare_word});
  platform::get_palette_block(0, 256, trailer + 6);
}

// Loading -----------------------------------------------------------------------------

// The whole of the opened file; nothing when it could not be opened.
std::optional<std::size_t> read_into_scratch(std::optional<platform::FileHandle> file) {
  if (!file) return std::nullopt;
  const std::optional<std::uint32_t> n = platform::file_read(
      *file, load_scratch.data(), static_cast<std::uint32_t>(load_scratch.size()));
  platform::file_close(*file);
  return n ? std::optional<std::size_t>(*n) : std::optional<std::size_t>(0);
}

void take_loaded_file(std::span<const std::uint8_t> file) {
  auto& buffer = core::storage().object_buffer;
  std::fill_n(buffer.begin(), 41000, std::uint8_t{0});
  std::copy(file.begin(), file.end(), buffer.begin());
  const Trailer trailer = read_trailer(file);
  core::EditorState& state = core::state();
  state.object_count = trailer.object_count;
  state.highlighted_object = trailer.highlighted_object;
  core::set_bytes_used(trailer.bytes_used);
  state.spare_word = trailer.spare_word;
  platform::set_palette_block(0, 256, file.data() + file.size() - palette_bytes);
}

// The rest of LOAD once the file is open, or could not be opened.
void load_opened_object_file(std::optional<platform::FileHandle> opened,
                             ObjectFileEvent::Place place, std::string_view name) {
  const std::optional<std::size_t> n = read_into_scratch(opened);
  if (!n) {
    core::show_message(20, "FILE NOT FOUND");
    core::pause_times(3);
    core::clear_bottom_band();
    return;
  }
  const std::span<const std::uint8_t> file(load_scratch.data(), *n);
  if (*n == 0 || !object_file_valid(file)) {
    report_load_failure();
    return;
  }
  take_loaded_file(file);
  note_event(ObjectFileEvent::Kind::loaded, place, name, file);
  core::show_message(20, "OK, FILE LOADED");
  core::pause_times(3);
  core::clear_bottom_band();
}

}  // namespace

ObjectFileCheck check_object_file(std::span<const std::uint8_t> file) {
  if (file.size() < smallest_object_file) return {ObjectFileFault::too_short, 0, 0};
  if (file.size() > largest_object_file) return {ObjectFileFault::too_long, 0, 0};
  const std::size_t t = file.size() - object_file_trailer;
  if (file[0] != 0) return {ObjectFileFault::first_byte_not_zero, 0, 0};
  if (file[t] != core::buffer_terminator) return {ObjectFileFault::no_terminator, t, 0};
  ObjectFileCheck check = check_records(file, t);
  if (check.fault != ObjectFileFault::none) return check;
  check.fault = trailer_fault(read_trailer(file), check.records, t);
  switch (check.fault) {
    case ObjectFileFault::count_disagrees:
      check.offset = t + 1;
      break;
    case ObjectFileFault::highlight_out_of_range:
      check.offset = t + 2;
      break;
    case ObjectFileFault::bytes_used_disagrees:
      check.offset = t + 3;
      break;
    default:
      break;
  }
  return check;
}

bool object_file_valid(std::span<const std::uint8_t> file) {
  return check_object_file(file).fault == ObjectFileFault::none;
}

std::vector<std::uint8_t> object_file_image(std::span<const std::uint8_t> records,
                                            const ObjectFileFields& fields,
                                            std::span<const std::uint8_t, 768> palette) {
  std::vector<std::uint8_t> image(records.begin(), records.end());
  image.resize(records.size() + object_file_trailer - 1);
  std::uint8_t* trailer = image.data() + records.size();
  put_trailer(trailer, fields);
  std::copy(palette.begin(), palette.end(), trailer + 6);
  return image;
}

const ObjectFileEvent& last_object_file_event() {
  return object_file_event;
}

void reset_object_file_state() {
  object_file_event = ObjectFileEvent{};
}

void save_object_file() {
  const std::optional<std::size_t> t = find_terminator();
  if (!t || *t + object_file_trailer > core::storage().object_buffer.size() || name_refused()) {
    report_save_failure();
    return;
  }
  write_trailer_behind(*t);
  const std::span<const std::uint8_t> image(core::storage().object_buffer.data(),
                                            *t + object_file_trailer);
  if (!object_file_valid(image) ||
      !core::write_file_atomically(file_name_text(), save_temporary_name, image)) {
    report_save_failure();
    return;
  }
  note_event(ObjectFileEvent::Kind::saved, ObjectFileEvent::Place::current_directory,
             typed_file_name(), image);
  core::show_message(18, "SUCCESSFULLY SAVED");
  core::pause_times(3);
  core::clear_bottom_band();
}

void report_load_failure() {
  platform::beep();
  core::show_message(24, "ERROR !");
  core::pause_times(3);
  core::clear_bottom_band();
}

void load_object_file() {
  core::show_message(20, "LOADING FILE");
  load_opened_object_file(platform::file_open(file_name_text(), platform::Access::read),
                          ObjectFileEvent::Place::current_directory, typed_file_name());
}

void load_outside_object_file(const platform::OutsideFile& outside) {
  core::show_message(20, "LOADING FILE");
  load_opened_object_file(platform::file_open_outside(outside.number),
                          ObjectFileEvent::Place::outside, outside.name);
}

}  // namespace files
