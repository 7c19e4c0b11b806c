// The PCX export: its name entry, the layout of the objects on the picture, and the
// file, built in the picture buffer and the PCX output buffer and written whole.
//
// The file goes to a temporary name first and replaces a file of the typed name only
// once every byte is written and committed, so a failure never destroys that file.
#include "files/pcx_export.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "core/cp437.h"
#include "core/file_save.h"
#include "core/screen.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "files/pcx_writer.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace files {

namespace {

namespace scan = platform::scan;

constexpr int name_length = 8;
constexpr int name_row = 22;
constexpr int name_column = 6;
constexpr std::string_view temporary_name = "PCXSAVE.$$$";

// Objects are laid out from x 1, y 1; a line is full once the next place lies right
// of column 287, and no line starts at row 168 or below.
constexpr int layout_start = 1;
constexpr int last_place_column = 287;
constexpr int first_line_step = 9;
constexpr int line_step = 8;
constexpr int last_row_looked_at = 167;

PcxNameBuffer initial_pcx_name_buffer() {
  PcxNameBuffer name{};
  std::fill(name.begin(), name.begin() + 11, ' ');
  std::memcpy(name.data() + 11, ".pcx", 4);
  name[15] = 0;
  return name;
}

struct ExportState {
  PcxNameBuffer name = initial_pcx_name_buffer();
  std::uint8_t name_cancelled = 0;
  std::uint8_t error = 0;
};
ExportState pcx;

void draw_pcx_name_box() {
  core::print_text(21, 0, core::cp437("╔══════════════╗"));
  core::print_text(22, 0, core::cp437("║              ║"));
  core::print_text(22, 1, "NAME:        ");
  core::print_text(23, 0, core::cp437("╚══════════════╝"));
}

void erase_last_character(int& typed) {
  if (typed == 0) return;
  pcx.name[static_cast<std::size_t>(--typed)] = ' ';
  core::print_byte(name_row, name_column + typed + 1, ' ');
  core::print_input_cursor(name_row, name_column + typed);
}

void type_character(int& typed, std::uint8_t character) {
  if (typed == name_length) return;
  pcx.name[static_cast<std::size_t>(typed)] = character;
  core::print_byte(name_row, name_column + typed, character);
  ++typed;
  core::print_input_cursor(name_row, name_column + typed);
}

// Layout ------------------------------------------------------------------------------

bool row_is_background(int y) {
  const std::uint8_t* row = platform::video_memory() + y * platform::screen_width;
  return std::all_of(row + 1, row + platform::screen_width,
                     [](std::uint8_t pixel) { return pixel == core::frame_color; });
}

// The top row of the next line: the first of top + 9, + 17, + 25, ... that is all
// background from column 1 on; nothing once the row looked at reaches 168.
std::optional<int> next_line(int top) {
  for (int y = top + first_line_step; y <= last_row_looked_at; y += line_step) {
    if (row_is_background(y)) return y;
  }
  return std::nullopt;
}

void draw_record(const std::uint8_t* pixels, core::ObjectSize size, int x, int y) {
  for (int r = 0; r < size.height; ++r) {
    std::memcpy(&platform::pixel(x, y + r), pixels + r * size.width,
                static_cast<std::size_t>(size.width));
  }
}

// Walks the records from offset 0 to the terminator, each drawn at its place.
void lay_out_objects() {
  const auto& objects = core::storage().object_buffer;
  int x = layout_start;
  int top = layout_start;
  std::size_t at = 0;
  while (at < objects.size() && objects[at] != core::buffer_terminator) {
    if (objects[at] != core::object_separator) {
      ++at;
      continue;
    }
    const int size_index = at + 1 < objects.size() ? objects[at + 1] : 0;
    if (size_index < 1 || size_index > 9 ||
        at + static_cast<std::size_t>(core::record_length(size_index)) > objects.size()) {
      return;
    }
    const core::ObjectSize size = core::object_size(size_index);
    draw_record(objects.data() + at + 2, size, x, top);
    at += static_cast<std::size_t>(core::record_length(size_index));
    x += size.width + 1;
    if (x > last_place_column) {
      const std::optional<int> line = next_line(top);
      if (!line) return;
      x = layout_start;
      top = *line;
    }
  }
}

// The file ------------------------------------------------------------------------------

// The header, the codes of the screen and the mark 12: the first 64,000 bytes in the
// picture buffer, the rest in the PCX output buffer. Returns the length.
std::size_t encode_screen() {
  auto& picture = core::storage().picture;
  auto& output = core::storage().pcx_output;
  std::size_t length = 0;
  const auto put = [&](std::uint8_t byte) {
    if (length < platform::screen_bytes) {
      picture[length] = byte;
    } else {
      output[length - platform::screen_bytes] = byte;
    }
    ++length;
  };
  for (const std::uint8_t byte : pcx_header()) put(byte);
  encode_pcx_pixels(PcxPixels(platform::video_memory(), pcx_pixel_count), put);
  put(pcx_palette_mark);
  return length;
}

// The display's palette, each value times 4.
void prepare_palette() {
  std::uint8_t* palette = core::storage().pcx_palette.data();
  platform::get_palette_block(0, 256, palette);
  for (std::size_t i = 0; i < pcx_palette_bytes; ++i) {
    palette[i] = static_cast<std::uint8_t>(palette[i] << 2);
  }
}

// Every failing step sets the error flag; the temporary file replaces the named one
// only when none failed (core::save_file), and is removed otherwise.
void write_pcx_file(std::size_t length) {
  const bool saved =
      core::save_file(pcx_file_name(), temporary_name, [length](platform::FileHandle file) {
        core::Storage& storage = core::storage();
        const std::size_t first_part = std::min<std::size_t>(length, platform::screen_bytes);
        bool complete = core::write_all(file, std::span(storage.picture).first(first_part));
        complete =
            core::write_all(file, std::span(storage.pcx_output).first(length - first_part)) &&
            complete;
        prepare_palette();
        return core::write_all(file, std::span(storage.pcx_palette).first(pcx_palette_bytes)) &&
               complete;
      });
  if (!saved) pcx.error = 1;
}

}  // namespace

PcxNameBuffer& pcx_name_buffer() {
  return pcx.name;
}

std::string_view pcx_file_name() {
  return {reinterpret_cast<const char*>(pcx.name.data()), pcx.name.size()};
}

std::uint8_t& pcx_name_cancelled() {
  return pcx.name_cancelled;
}

std::uint8_t& pcx_error() {
  return pcx.error;
}

PcxName enter_pcx_name() {
  platform::mouse_hide();
  draw_pcx_name_box();
  std::fill_n(pcx.name.begin(), 9, std::uint8_t{' '});
  core::print_input_cursor(name_row, name_column);
  int typed = 0;
  for (;;) {
    const platform::Keystroke key = platform::read_key();
    if (key.scan_code == scan::escape) {
      pcx.name_cancelled = 1;
      core::clear_bottom_band();
      platform::mouse_show();
      return PcxName::cancelled;
    }
    if (key.scan_code == scan::enter) {
      core::clear_bottom_band();
      platform::mouse_show();
      return PcxName::accepted;
    }
    // Backspace is told by its key position, so Alt+Backspace takes back a character too.
    if (key.scan_code == scan::backspace) {
      erase_last_character(typed);
      continue;
    }
    if (key.scan_code == scan::tab || key.character == ':') continue;
    // A key without a character (function and cursor keys) would put a zero byte into
    // the name, which ends the name template there and loses the ".pcx".
    if (key.character == 0) continue;
    type_character(typed, key.character);
  }
}

void export_pcx() {
  platform::mouse_hide();
  platform::screen_refresh(platform::Refresh::off);
  core::save_whole_screen();
  std::fill_n(platform::video_memory(), platform::screen_bytes, core::frame_color);
  platform::screen_refresh(platform::Refresh::on);

  lay_out_objects();
  write_pcx_file(encode_screen());

  platform::read_key();
  platform::screen_refresh(platform::Refresh::off);
  core::restore_whole_screen();
  platform::screen_refresh(platform::Refresh::on);
  platform::mouse_show();
}

void reset_pcx_export_state() {
  pcx = ExportState{};
}

}  // namespace files
