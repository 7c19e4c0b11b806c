// Feeds arbitrary bytes to LOAD as a Z4 file.
//
// Every input is written as FUZZ.Z4 into a private temporary directory and loaded over
// a known one-object buffer. A refused file (LOAD beeps) must leave the buffer, its
// fields and the display palette exactly as they were. An accepted file must leave a
// buffer that keeps the invariants of the object records, carry the file's palette to
// the display, and SAVE must write the same file back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "files/buffer_snapshot.h"
#include "files/file_dialogs.h"
#include "files/object_file.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "program/main_loop.h"
#include "support/temporary_directory.h"

namespace {

using fuzz_support::check;
using fuzz_support::read_platform_file;
using fuzz_support::write_platform_file;

constexpr std::uint16_t sentinel_spare_word = 0x5A5A;

void set_name(std::string_view name) {
  files::blank_file_name();
  std::copy(name.begin(), name.end(), files::file_name_buffer().begin());
}

// One 16 x 16 object of colour 5, highlighted, and a palette unlike any file's.
void set_sentinel_buffer() {
  auto& buffer = core::storage().object_buffer;
  buffer.fill(0);
  buffer[1] = core::object_separator;
  buffer[2] = 1;
  std::fill_n(buffer.begin() + 3, 256, std::uint8_t{5});
  buffer[259] = core::buffer_terminator;
  core::EditorState& state = core::state();
  state.object_count = 1;
  state.highlighted_object = 0;
  state.bytes_used = 258;
  state.spare_word = sentinel_spare_word;
  std::array<std::uint8_t, 768> palette;
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 61);
  platform::set_palette_block(0, 256, palette.data());
}

// The invariants of the object buffer and its fields.
void check_buffer_invariants() {
  const auto& buffer = core::storage().object_buffer;
  const core::EditorState& state = core::state();
  check(buffer[0] == 0, "byte 0 of the buffer is 0");
  check((state.object_count == 0) == (state.bytes_used == 0), "count 0 exactly when empty");
  check(state.object_count == 0 ? state.highlighted_object == 0
                                : state.highlighted_object < state.object_count,
        "highlighted object is one of the objects");
  check(state.bytes_used <= 41026, "bytes used at most 41,026");
  std::size_t p = 1;
  int records = 0;
  while (p < static_cast<std::size_t>(state.bytes_used) + 1) {
    check(buffer[p] == core::object_separator, "record opens with the separator");
    const int size_index = buffer[p + 1];
    check(size_index >= 1 && size_index <= 9, "size index 1..9");
    const std::size_t end = p + static_cast<std::size_t>(core::record_length(size_index));
    check(end <= static_cast<std::size_t>(state.bytes_used) + 1, "record inside bytes used");
    for (std::size_t i = p + 2; i < end; ++i) {
      check(buffer[i] != core::object_separator && buffer[i] != core::buffer_terminator,
            "no pixel is 170 or 171");
    }
    p = end;
    ++records;
  }
  check(records == state.object_count, "count matches the records");
  check(buffer[static_cast<std::size_t>(state.bytes_used) + 1] == core::buffer_terminator,
        "terminator at bytes used + 1");
}

void check_palette_taken(const std::uint8_t* data, std::size_t size) {
  const auto& dac = platform::machine().vga.dac;
  for (std::size_t i = 0; i < dac.size(); ++i) {
    check(dac[i] == (data[size - 768 + i] & 0x3F), "display palette from the file");
  }
}

// SAVE writes the palette as the display holds it, six bits a value.
void check_saved_again(const std::uint8_t* data, std::size_t size) {
  set_name("FUZZBACK");
  files::save_object_file();
  const std::vector<std::uint8_t> saved =
      read_platform_file("FUZZBACK.Z4", files::largest_object_file + 1);
  check(saved.size() == size, "SAVE writes a file of the loaded length");
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t expected =
        i >= size - 768 ? static_cast<std::uint8_t>(data[i] & 0x3F) : data[i];
    check(saved[i] == expected, "SAVE writes the loaded file back");
  }
}

}  // namespace

// Once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_private_directory();
  fuzz_support::start_machine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::HeadlessHost host{host::Timeline{}};
  platform::set_host(&host);
  if (!write_platform_file("FUZZ.Z4", data, size)) std::abort();
  set_sentinel_buffer();
  set_name("FUZZ");
  const files_testing::BufferSnapshot before = files_testing::BufferSnapshot::take();
  const std::uint64_t beeps = platform::machine().beeps;

  try {
    files::load_object_file();
    if (platform::machine().beeps != beeps) {
      check(before == files_testing::BufferSnapshot::take(), "a refused file changes nothing");
    } else {
      check_buffer_invariants();
      check_palette_taken(data, size);
      check_saved_again(data, size);
    }
  } catch (const platform::ProgramExit&) {
    std::abort();
  }
  platform::set_host(nullptr);
  return 0;
}
