// Loading a PCX picture with F8.
//
// The whole file is read and examined before anything is replaced: a refused file
// leaves the picture buffer, the picture flags, the display palette and the name of the
// loaded picture (which key P reads again) as they were. A good file gives the picture,
// its palette on the display, its name in the PCX name buffer, the picture palette flag
// 0 and the picture-loaded flag 1, and no pixel of the reserved values 170 and 171.
#include "files/picture_load.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "buffer/strip.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/storage.h"
#include "files/disk_check.h"
#include "files/pcx_export.h"
#include "files/pcx_reader.h"
#include "files/take_screen.h"
#include "platform/platform.h"

namespace files {

namespace {

constexpr int message_pauses = 3;
// The disk check of a floppy drive reads a sector into the start of the picture buffer.
constexpr std::size_t probe_bytes = 512;

std::array<std::uint8_t, pcx_largest_file> file_scratch;

// The outside file the loaded picture came from; nothing when it came by its name in
// the PCX name buffer.
struct PictureLoadState {
  std::optional<std::uint32_t> outside_picture;
};
PictureLoadState picture_load_state;

struct Message {
  int column;
  std::string_view text;
};

constexpr Message not_found{20, "FILE NOT FOUND"};
constexpr Message loaded{20, "OK, FILE LOADED"};

Message refusal(PcxProblem problem) {
  switch (problem) {
    case PcxProblem::not_pcx:
      return {20, "NOT A PCX FILE"};
    case PcxProblem::not_320x200:
      return {18, "NOT 320x200x256 PCX"};
    case PcxProblem::no_palette:
      return {17, "NO 256 COLOR PALETTE"};
    case PcxProblem::damaged:
    case PcxProblem::none:
      break;
  }
  return {18, "PCX FILE IS DAMAGED"};
}

void show(Message message) {
  core::show_message(message.column, message.text);
  core::pause_times(message_pauses);
}

void refuse(Message message) {
  platform::beep();
  show(message);
}

void back_to_editor() {
  core::clear_bottom_band();
  buffer::redraw_strip();
}

// The opened file, whole; not opened when it could not be, and a problem when it cannot
// be read to its end or is longer than any picture (the one its header shows, when it
// shows one, so that a larger picture is called what it is).
struct ReadFile {
  bool opened;
  std::size_t size;
  PcxProblem problem;
};

ReadFile read_whole_file(std::optional<platform::FileHandle> file) {
  if (!file) return {false, 0, PcxProblem::none};
  const std::optional<std::uint32_t> size = platform::file_seek(*file, 0, platform::SeekFrom::end);
  if (!size) {
    platform::file_close(*file);
    return {true, 0, PcxProblem::damaged};
  }
  const std::uint32_t wanted = std::min<std::uint32_t>(*size, file_scratch.size());
  platform::file_seek(*file, 0, platform::SeekFrom::start);
  const std::optional<std::uint32_t> count =
      platform::file_read(*file, file_scratch.data(), wanted);
  platform::file_close(*file);
  if (!count || *count != wanted) return {true, 0, PcxProblem::damaged};
  if (*size > wanted) {
    const PcxProblem header = check_pcx_header(std::span<const std::uint8_t>(file_scratch));
    return {true, 0, header != PcxProblem::none ? header : PcxProblem::damaged};
  }
  return {true, *size, PcxProblem::none};
}

void take_picture(std::span<const std::uint8_t> file) {
  decode_pcx_pixels(file, core::storage().picture.data());
  std::array<std::uint8_t, pcx_palette_bytes> palette{};
  const auto stored = pcx_file_palette(file);
  std::transform(stored.begin(), stored.end(), palette.begin(),
                 [](std::uint8_t value) { return static_cast<std::uint8_t>(value >> 2); });
  platform::set_palette_block(0, 256, palette.data());
  core::state().picture_palette = 0;
  core::state().picture_loaded = 1;
  remove_reserved_colors();
}

// The file checked whole before anything is replaced; the messages of F8.
bool load_opened_picture_file(std::optional<platform::FileHandle> opened) {
  const ReadFile read = read_whole_file(opened);
  if (!read.opened) {
    refuse(not_found);
    return false;
  }
  const std::span<const std::uint8_t> file(file_scratch.data(), read.size);
  const PcxProblem problem = read.problem != PcxProblem::none ? read.problem : check_pcx_file(file);
  if (problem != PcxProblem::none) {
    refuse(refusal(problem));
    return false;
  }
  take_picture(file);
  show(loaded);
  return true;
}

}  // namespace

bool load_picture_file() {
  if (!load_opened_picture_file(platform::file_open(pcx_file_name(), platform::Access::read))) {
    return false;
  }
  picture_load_state.outside_picture.reset();
  return true;
}

void load_outside_picture(const platform::OutsideFile& outside) {
  if (load_opened_picture_file(platform::file_open_outside(outside.number))) {
    picture_load_state.outside_picture = outside.number;
  }
  back_to_editor();
}

std::optional<platform::FileHandle> open_loaded_picture() {
  if (picture_load_state.outside_picture) {
    return platform::file_open_outside(*picture_load_state.outside_picture);
  }
  return platform::file_open(pcx_file_name(), platform::Access::read);
}

void reset_picture_load_state() {
  picture_load_state = PictureLoadState{};
}

void load_picture() {
  {
    const core::HiddenPointer hidden;
    core::draw_message_box();
    core::print_text(22, 18, "Insetrt name of PCX");
  }
  const PcxNameBuffer previous_name = pcx_name_buffer();
  const auto keep_previous_name = [&] { pcx_name_buffer() = previous_name; };

  if (enter_pcx_name() == PcxName::cancelled) {
    pcx_name_cancelled() = 0;
    keep_previous_name();
    back_to_editor();
    return;
  }
  auto& picture = core::storage().picture;
  std::array<std::uint8_t, probe_bytes> under_probe{};
  std::copy_n(picture.begin(), probe_bytes, under_probe.begin());
  const DiskCheck disk = check_disk_ready();
  std::copy(under_probe.begin(), under_probe.end(), picture.begin());
  if (disk == DiskCheck::aborted || !load_picture_file()) keep_previous_name();
  back_to_editor();
}

}  // namespace files
