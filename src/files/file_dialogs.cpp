// The name entry and the file list window that supply LOAD and SAVE with a file name.
//
// The name entry takes up to eight characters in the name box at the bottom left of
// the editor screen. The file list window shows the Z4 files of the current directory
// and lets the user pick one with the mouse; a key closes it and opens the name entry.
#include "files/file_dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "buffer/strip.h"
#include "core/cp437.h"
#include "core/screen.h"
#include "core/storage.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace files {

namespace {

constexpr int name_length = 8;
constexpr int extension_position = 54;

namespace scan = platform::scan;

// The name box: row 22, the name from column 6, the right border at column 14.
constexpr int name_row = 22;
constexpr int name_column = 6;
constexpr int name_border_column = 14;

// The file list: names from byte 80 of the file list buffer, each ended by a point;
// the byte 255 follows the last one.
constexpr int file_list_start = 80;
constexpr std::uint8_t list_end = 255;
constexpr int found_name_limit = 12;
constexpr int most_names = 256;  // the highest index is a byte

// The window covers pixel rows 48..143, kept at the start of the screen save buffer.
constexpr int window_first_pixel_row = 48;
constexpr int window_pixel_rows = 96;
constexpr int window_bytes = window_pixel_rows * platform::screen_width;
constexpr int page_first_row = 7;
constexpr int page_rows = 9;
constexpr int page_column = 10;
constexpr int page_cells = 9;  // the name, blanks up to column 17 and one more

FileNameBuffer initial_file_name_buffer() {
  FileNameBuffer name{};
  std::fill(name.begin(), name.end(), ' ');
  name[extension_position] = '.';
  name[extension_position + 1] = 'Z';
  name[extension_position + 2] = '4';
  name[57] = 0;
  return name;
}

struct DialogState {
  FileNameBuffer name = initial_file_name_buffer();
  std::uint8_t cancelled = 0;
  std::uint8_t highest_index = 0;
  std::uint8_t scroll_position = 0;
};
DialogState dialog;

void print_blanks(int row, int column, int count) {
  for (int i = 0; i < count; ++i) core::print_byte(row, column + i, ' ');
}

// Each line of a box is followed by one blank cell.
void print_box_line(int row, int column, std::string_view utf8) {
  core::print_text(row, column, core::cp437(utf8) + " ");
}

// Name entry ---------------------------------------------------------------------

void draw_name_box() {
  print_box_line(21, 0, "╔═════════════╗");
  print_box_line(22, 0, "║             ║");
  print_box_line(23, 0, "╚═════════════╝");
  print_blanks(24, 0, 16);
  core::print_text(name_row, 1, "NAME:        ");
  for (int i = 0; i < name_length; ++i) core::print_byte(name_row, name_column + i, dialog.name[i]);
}

bool ignored_before_typing(platform::Keystroke key) {
  return key.character == ':' || key.scan_code == scan::tab;
}

bool ignored_while_typing(platform::Keystroke key) {
  switch (key.scan_code) {
    case scan::left:
    case scan::right:
    case scan::up:
    case scan::down:
    case scan::tab:
      return true;
    default:
      // A key without a character (function and cursor keys) would put a zero byte
      // into the name, which ends the name template there and loses the extension.
      return key.character == ':' || key.character == 0;
  }
}

void start_new_name() {
  for (int i = 0; i < name_length; ++i) dialog.name[i] = ' ';
  print_blanks(name_row, name_column, name_length);
  core::print_input_cursor(name_row, name_column);
  platform::mouse_hide();
}

void erase_last_character(int& typed) {
  if (typed == 0) return;
  --typed;
  dialog.name[typed] = ' ';
  core::print_input_cursor(name_row, name_column + typed);
  if (name_column + typed + 1 != name_border_column) {
    core::print_byte(name_row, name_column + typed + 1, ' ');
  }
  core::print_text(name_row, name_border_column, core::cp437("║"));
}

void type_character(int& typed, std::uint8_t character) {
  if (typed >= name_length) return;
  dialog.name[typed] = character;
  core::print_byte(name_row, name_column + typed, character);
  ++typed;
  if (typed < name_length && character != ' ' && character != '_') {
    core::print_input_cursor(name_row, name_column + typed);
  }
}

enum class EntryEnd { open, done };

EntryEnd handle_entry_key(platform::Keystroke key, int& typed) {
  if (key.scan_code == scan::escape) {
    dialog.cancelled = 1;
    return EntryEnd::done;
  }
  if (key.scan_code == scan::enter) return EntryEnd::done;
  // Backspace is told by its key position, so Alt+Backspace, which has no character,
  // takes back a character too.
  if (key.scan_code == scan::backspace) {
    erase_last_character(typed);
    return EntryEnd::open;
  }
  if (!ignored_while_typing(key)) type_character(typed, key.character);
  return EntryEnd::open;
}

// File list ----------------------------------------------------------------------

// Appends the found name up to and including its point; false when the list is full
// or the name has no point.
bool append_found_name(int& end, const std::string& found) {
  auto& list = core::storage().file_list;
  const std::string_view name(found.data(), std::min<std::size_t>(found.size(), found_name_limit));
  const std::size_t point = name.find('.');
  if (point == std::string_view::npos) return false;
  const int length = static_cast<int>(point) + 1;
  if (end + length + 1 > static_cast<int>(list.size())) return false;
  std::memcpy(list.data() + end, name.data(), static_cast<std::size_t>(length));
  end += length;
  list[static_cast<std::size_t>(end)] = list_end;
  return true;
}

bool ends_name(std::uint8_t byte) {
  return byte == '.' || byte == 0 || byte == list_end;
}

// The characters of name k of the list, without its point.
std::string_view list_name(int k) {
  const auto& list = core::storage().file_list;
  const int size = static_cast<int>(list.size());
  int position = file_list_start;
  for (int i = 0; i < k && position < size; ++i) {
    while (position < size && !ends_name(list[static_cast<std::size_t>(position)])) ++position;
    ++position;
  }
  int end = position;
  while (end < size && !ends_name(list[static_cast<std::size_t>(end)]) &&
         end - position < name_length) {
    ++end;
  }
  if (position >= size) return {};
  return {reinterpret_cast<const char*>(list.data()) + position,
          static_cast<std::size_t>(end - position)};
}

int name_count() {
  const auto& list = core::storage().file_list;
  int count = 0;
  for (int position = file_list_start;
       position < static_cast<int>(list.size()) && list[static_cast<std::size_t>(position)] != 0;
       ++position) {
    if (list[static_cast<std::size_t>(position)] == '.') ++count;
  }
  return count;
}

void print_page() {
  const int last = name_count() - 1;
  for (int row = 0; row < page_rows && dialog.scroll_position + row <= last; ++row) {
    const std::string_view name = list_name(dialog.scroll_position + row);
    for (int i = 0; i < page_cells; ++i) {
      const std::uint8_t character =
          i < static_cast<int>(name.size()) ? static_cast<std::uint8_t>(name[i]) : ' ';
      core::print_byte(page_first_row + row, page_column + i, character);
    }
  }
}

void save_window_band() {
  platform::mouse_hide();
  std::memcpy(core::storage().screen_save.data(),
              platform::video_memory() + window_first_pixel_row * platform::screen_width,
              window_bytes);
  platform::mouse_show();
}

void restore_window_band() {
  platform::mouse_hide();
  std::memcpy(platform::video_memory() + window_first_pixel_row * platform::screen_width,
              core::storage().screen_save.data(), window_bytes);
  platform::mouse_show();
}

// A scroll position kept from an earlier, longer list starts the window at the last
// full page of this one.
void keep_scroll_position_in_list() {
  const int last_first = std::max(0, static_cast<int>(dialog.highest_index) - (page_rows - 1));
  if (dialog.scroll_position > last_first) {
    dialog.scroll_position = static_cast<std::uint8_t>(last_first);
  }
}

void choose_name(int k) {
  const std::string_view name = list_name(k);
  for (int i = 0; i < name_length; ++i) {
    dialog.name[i] = i < static_cast<int>(name.size()) ? static_cast<std::uint8_t>(name[i]) : ' ';
  }
}

bool inside(int x, int y, int left, int right, int top, int bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

void scroll_page(int step) {
  dialog.scroll_position = static_cast<std::uint8_t>(dialog.scroll_position + step);
  platform::mouse_hide();
  print_page();
  platform::mouse_show();
  platform::wait_microseconds(10000);
}

}  // namespace

FileNameBuffer& file_name_buffer() {
  return dialog.name;
}
std::uint8_t& name_entry_cancelled() {
  return dialog.cancelled;
}
std::uint8_t& file_list_highest_index() {
  return dialog.highest_index;
}
std::uint8_t& file_list_scroll_position() {
  return dialog.scroll_position;
}

void enter_file_name() {
  core::clear_bottom_band();
  platform::mouse_hide();
  draw_name_box();
  platform::mouse_show();

  platform::Keystroke key = platform::read_key();
  while (ignored_before_typing(key)) key = platform::read_key();

  if (key.scan_code != scan::enter) {
    start_new_name();
    int typed = 0;
    while (handle_entry_key(key, typed) == EntryEnd::open) key = platform::read_key();
    platform::mouse_show();
  }
  core::clear_bottom_band();
  buffer::redraw_strip();
}

void clear_work_areas() {
  auto& storage = core::storage();
  std::fill_n(storage.picture.begin(), platform::screen_bytes, std::uint8_t{0});
  std::fill_n(storage.pcx_output.begin(), platform::screen_bytes, std::uint8_t{0});
  storage.file_list.fill(0);
}

void build_file_list() {
  clear_work_areas();
  int end = file_list_start;
  int names = 0;
  for (bool found = platform::find_first("*.z4"); found && names < most_names;
       found = platform::find_next()) {
    if (append_found_name(end, platform::found_name())) ++names;
  }
  dialog.highest_index = static_cast<std::uint8_t>(names > 0 ? names - 1 : 0);
}

void show_file_list() {
  save_window_band();
  platform::mouse_hide();
  print_box_line(6, 8, "╔═════════════╗");
  for (int row = 7; row <= 15; ++row) print_box_line(row, 8, "║             ║");
  print_box_line(16, 8, "╚═════════════╝");
  print_blanks(17, 9, 15);
  core::print_byte(7, 21, 30);
  core::print_byte(15, 21, 31);
  keep_scroll_position_in_list();
  print_page();
  platform::mouse_show();
}

SelectOutcome select_file() {
  for (;;) {
    if (platform::key_waiting()) {
      restore_window_band();
      const platform::Keystroke key = platform::read_key();
      if (key.scan_code == scan::escape) return SelectOutcome::cancelled;
      enter_file_name();
      return SelectOutcome::typed;
    }
    const platform::MouseState mouse = platform::mouse_state();
    if (mouse.buttons == 0) continue;
    const int x = mouse.x / 2;
    const int y = mouse.y;
    if (inside(x, y, 168, 174, 56, 64)) {
      if (dialog.scroll_position > 0) scroll_page(-1);
    } else if (inside(x, y, 168, 174, 120, 128)) {
      if (dialog.scroll_position + 8 < dialog.highest_index) scroll_page(+1);
    } else if (inside(x, y, 74, 140, 56, 128)) {
      const int index =
          std::min(dialog.scroll_position + (y - 56) / 8, static_cast<int>(dialog.highest_index));
      choose_name(index);
      restore_window_band();
      return SelectOutcome::chosen;
    }
  }
}

void blank_file_name() {
  for (int i = 0; i < name_length; ++i) dialog.name[i] = ' ';
}

void reset_file_dialogs_state() {
  dialog = DialogState{};
  dialog.name = initial_file_name_buffer();
}

}  // namespace files
