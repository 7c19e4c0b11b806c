// Opening a file handed in from outside. A Z4 file loads as LOAD loads one, between a
// copy of the screen and its return, then the strip; a PCX picture loads as F8 loads
// one; any other file is refused as LOAD refuses a file that is no Z4 file. The disk
// check of the two commands is left out: the file is not on the editor's drive.
//
// A drop counts only on the editor screen at rest. The platform queues every drop; the
// main loop takes one where it waits for its next pass, and lets go of those that came
// while a command was at work at the end of the pass, so drops on the other screens,
// which run inside a pass, and drops during a command never open. A drop that LOAD or F8 could not
// take on the editor screen (LOAD in repair mode; both while a colour replacement waits) is let go
// too.
#include "program/file_opening.h"

#include <cstdint>
#include <optional>

#include "buffer/strip.h"
#include "core/screen.h"
#include "core/state.h"
#include "files/object_file.h"
#include "files/picture_load.h"
#include "platform/dos_names.h"
#include "platform/platform.h"

namespace program {

namespace {

struct FileOpeningState {
  std::uint32_t titled_event = 0;
};
FileOpeningState file_opening_state;

std::string_view extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

// Between a copy of the screen and its return, then the strip, as LOAD runs.
template <typename Load>
void as_load_runs(Load load) {
  core::save_screen_to_dialog_buffer();
  load();
  core::restore_screen_from_dialog_buffer();
  buffer::redraw_strip();
}

void open_outside_file(const platform::OutsideFile& file) {
  switch (file_kind(file.name)) {
    case FileKind::objects:
      as_load_runs([&file] { files::load_outside_object_file(file); });
      return;
    case FileKind::picture:
      files::load_outside_picture(file);
      return;
    case FileKind::unknown:
      break;
  }
  as_load_runs(files::report_load_failure);
}

// LOAD is off in repair mode, F8 is not; neither runs while a colour replacement waits
// for its click.
bool can_open_now(const platform::OutsideFile& file) {
  const core::EditorState& state = core::state();
  if (state.replacement_mode == 1) return false;
  return state.repair_mode == 0 || file_kind(file.name) == FileKind::picture;
}

}  // namespace

FileKind file_kind(std::string_view name) {
  const std::string_view extension = extension_of(name);
  if (platform::same_name(extension, ".z4")) return FileKind::objects;
  if (platform::same_name(extension, ".pcx")) return FileKind::picture;
  return FileKind::unknown;
}

void open_start_file() {
  if (const std::optional<platform::OutsideFile> file = platform::take_start_file()) {
    open_outside_file(*file);
  }
  platform::flush_dropped_files();
}

void open_dropped_file() {
  const std::optional<platform::OutsideFile> file = platform::take_dropped_file();
  platform::flush_dropped_files();
  if (file && can_open_now(*file)) open_outside_file(*file);
}

void let_go_of_dropped_files(std::uint32_t ticks_at_rest) {
  if (platform::clock_ticks() != ticks_at_rest) platform::flush_dropped_files();
}

void name_open_file() {
  const files::ObjectFileEvent& event = files::last_object_file_event();
  if (event.number == file_opening_state.titled_event) return;
  file_opening_state.titled_event = event.number;
  platform::set_application_title(event.name);
}

void reset_file_opening_state() {
  file_opening_state = FileOpeningState{};
}

}  // namespace program
