// The recovery tests' fixture: the objects as a Z4 file carries them, read from the
// editor or from a file, and the directory's files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/storage.h"
#include "files/object_file.h"
#include "files/z4_image.h"
#include "history/undo_fixture.h"
#include "platform/machine.h"

namespace history_testing {

using testing_support::cell;

inline constexpr const char* recovery = "RECOVER.Z4";

// The buffer up to its terminator, the fields and the display palette without the
// highlight color: what a Z4 file carries.
struct Objects {
  std::vector<std::uint8_t> records;
  int count = 0;
  int highlighted = 0;
  int bytes_used = 0;
  std::array<std::uint8_t, 768> palette{};

  static Objects now() {
    Objects objects;
    const auto& buffer = core::storage().object_buffer;
    const std::size_t t = static_cast<std::size_t>(
        std::find(buffer.begin(), buffer.end(), core::buffer_terminator) - buffer.begin());
    objects.records.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(t));
    objects.count = core::state().object_count;
    objects.highlighted = core::state().highlighted_object;
    objects.bytes_used = core::state().bytes_used;
    objects.palette = platform::machine().vga.dac;
    history_testing::without_highlight(objects.palette.data());
    return objects;
  }
  // What a Z4 file holds, read as LOAD takes it.
  static Objects of_file(const std::vector<std::uint8_t>& file) {
    Objects objects;
    const std::size_t n = file.size();
    objects.records.assign(file.begin(), file.end() - files::object_file_trailer);
    objects.count = file[n - 774];
    objects.highlighted = file[n - 773];
    objects.bytes_used = file[n - 772] | (file[n - 771] << 8);
    std::copy(file.end() - 768, file.end(), objects.palette.begin());
    history_testing::without_highlight(objects.palette.data());
    return objects;
  }
  bool operator==(const Objects&) const = default;
};

// Another palette on the display, as a preset or the palette editor leaves it.
inline void show_other_palette() {
  std::vector<std::uint8_t> palette(768);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 61);
  platform::set_palette_block(0, 256, palette.data());
}

class Recovery : public UndoScript {
 public:
  bool exists(const std::string& name) const {
    return files_testing::read_entry(harness.directory(), name).has_value();
  }
  std::vector<std::uint8_t> file(const std::string& name) const {
    return files_testing::read_entry(harness.directory(), name)
        .value_or(std::vector<std::uint8_t>{});
  }
  void expect_file_at_this_time(bool expected, const char* why) {
    at_this_time([this, expected, why] { EXPECT_EQ(exists(recovery), expected) << why; });
  }
  void paint_and_put(int colour, int column) {
    paint(colour, {cell(column, 0)});
    put();
  }
};

}  // namespace history_testing
