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
#include "support/file_size_limit.h"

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
    objects.records = records_now();
    objects.count = core::state().object_count;
    objects.highlighted = core::state().highlighted_object;
    objects.bytes_used = core::state().bytes_used;
    objects.palette = palette_now();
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
  // EXIT, "y" to its question, and a key for the exit picture.
  void leave_through_exit() {
    click(testing_support::exit_item);
    script().type("y");
    pass_time(500);
    key("Enter");  // the exit picture
  }
  // The script run on a disk too full for the copy: the status and the terminal's lines.
  struct FullDiskRun {
    int status = 0;
    std::string told;
  };
  FullDiskRun run_on_a_full_disk() {
    FullDiskRun run;
    ::testing::internal::CaptureStderr();
    {
      const testing_support::FileSizeLimit full_disk(1000);
      run.status = harness.run();
    }
    run.told = ::testing::internal::GetCapturedStderr();
    return run;
  }
};

}  // namespace history_testing
