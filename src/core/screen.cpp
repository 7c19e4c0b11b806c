// The static parts of the editor screen and the text and screen operations that every
// subsystem prints through.
#include "core/screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/cp437.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/platform.h"

namespace core {

namespace {

// A number box remembers the value it printed last, so an unchanged value costs nothing.
enum class PointerDuringPrint { left_alone, hidden };
// The row serves as the key by which print_number_box finds its box, so no two boxes may share
// one.
struct NumberBox {
  int row;
  int first_column;
  PointerDuringPrint pointer;
  int last_value;
};

// Both boxes start with last value 0, which agrees with the "0" that draw_item_frames prints in
// each; a first value of 0 therefore needs no printing.
constexpr NumberBox colour_number_box{14, 18, PointerDuringPrint::left_alone, 0};
constexpr NumberBox object_number_box{12, 19, PointerDuringPrint::hidden, 0};

struct ScreenState {
  std::array<NumberBox, 2> boxes{colour_number_box, object_number_box};
};
ScreenState screen_state;

// Gives null for a row without a box; print_number_box then prints every time and leaves the
// pointer alone.
NumberBox* number_box_at(int row) {
  for (NumberBox& box : screen_state.boxes) {
    if (box.row == row) return &box;
  }
  return nullptr;
}

// A text line of the editor screen: where it stands and what it says (UTF-8).
struct TextLine {
  int row;
  int column;
  const char* text;
};

// clang-format off
constexpr std::array<TextLine, 12> main_menu_lines = {{
    {1, 23, "╔═════╦═══════╗"},
    {2, 23, "║EXIT ║ LOAD  ║"},
    {3, 23, "╠═════╬═══════╣"},
    {4, 23, "║ PUT ║ SAVE  ║"},
    {5, 23, "╠═════╬═══════╣"},
    {6, 23, "║ CLR ║ TAKE  ║"},
    {7, 23, "╬═════╬═══════╣"},
    {8, 23, "║ DEL ║ ANIM  ║"},
    {9, 23, "╠═════╩╦══════╣"},
    {10, 23, "║ <<<< ║ >>>> ║"},
    {11, 23, "╚╦═════╩══════╣"},
    {12, 24, "║   REPAIR   ║"},
}};

constexpr std::array<TextLine, 3> colour_row_lines = {{
    {13, 17, "╠═══╦═╣╠════════════╣"},
    {14, 17, "║   ║ ╠╣  GET COLOR ║"},
    {15, 17, "╚═══╩═╝╚════════════╝"},
}};

constexpr std::array<TextLine, 6> item_frame_lines = {{
    {7, 17, "╔═════╬"},
    {8, 17, "║     ║"},
    {9, 17, "╠═════╬"},
    {10, 17, "║ INS ║"},
    {11, 17, "╠═════╬"},
    {12, 17, "║     ║"},
}};

constexpr std::array<const char*, 4> message_box_lines = {
    "╔══════════════════════╗",
    "║                      ║",
    "║                      ║",
    "╚══════════════════════╝",
};

// The mouse pointer: a slanting pencil whose point, the hot spot, is its upper left pixel.
constexpr platform::PointerMask pointer_screen_mask = {
    0x3FFF, 0x0FFF, 0x83FF, 0x80FF, 0xC07F, 0xC03F, 0xE01F, 0xE00F,
    0xF007, 0xF803, 0xFC01, 0xFE01, 0xFF03, 0xFF87, 0xFFCF, 0xFFFF};
// By the mouse driver's convention the screen mask is ANDed with the picture and this mask XORed
// on top. In the third row 0x83FF clears five pixels and 0x4C00 lights three of them, leaving two
// dark ones inside the outline.
constexpr platform::PointerMask pointer_cursor_mask = {
    0xC000, 0xF000, 0x4C00, 0x4300, 0x2180, 0x2140, 0x1320, 0x1490,
    0x0A48, 0x0524, 0x0292, 0x014A, 0x00A4, 0x0058, 0x0030, 0x0000};
// clang-format on

// Character 0 has an empty glyph: printed after a line it paints the shadow cell.
constexpr char shadow_cell = '\0';
// These are already code page 437 codes, so they are printed without passing through cp437().
constexpr std::uint8_t left_arrow = 27;
constexpr std::uint8_t right_arrow = 26;
constexpr std::uint8_t message_box_colour = 4;
constexpr int message_box_column = 15;
constexpr int message_box_first_row = 21;
constexpr int message_box_width = 24;

constexpr int bottom_band_top = 166;
constexpr int palette_set_top = 137;
// One less than the swatch height, so each row of swatches covers the bottom line of the row
// above. The fourth row spans y 158 to 165 and ends just above the bottom band.
constexpr int palette_row_pitch = 7;
constexpr int swatches_per_row = 80;
constexpr int swatch_width = 4;
constexpr int swatch_height = 8;

constexpr int zoom_left = 1;
constexpr int zoom_top = 1;
constexpr int zoom_side = 128;
constexpr int preview_left = 150;
constexpr int preview_top = 8;
constexpr int preview_side = 32;

void print_line(const TextLine& line) {
  print_text(line.row, line.column, cp437(line.text));
}

// The zero is appended as a char, so it counts in the string's length and is printed as a cell of
// its own.
void print_line_with_shadow(const TextLine& line) {
  print_text(line.row, line.column, cp437(line.text) + shadow_cell);
}

// There is no clipping: the rectangle must lie on the screen, as a width past the right edge would
// run on into the next row.
void fill_rectangle(int left, int top, int width, int height, std::uint8_t colour) {
  for (int y = top; y < top + height; ++y) {
    std::memset(&platform::pixel(left, y), colour, static_cast<std::size_t>(width));
  }
}

void fill_rows(int first_row, int last_row, std::uint8_t colour) {
  fill_rectangle(0, first_row, platform::screen_width, last_row - first_row + 1, colour);
}

// The digits of a value 0..255 without leading zeros.
std::string decimal(int value) {
  return std::to_string(std::clamp(value, 0, 255));
}

void draw_object_preview() {
  fill_rectangle(preview_left, preview_top, preview_side, preview_side, frame_color);
  fill_rectangle(preview_left, preview_top, preview_side, preview_side, 0);
}

void print_size_text() {
  print_text(8, 18, "32x32");
}

}  // namespace

void print_text(int row, int column, std::string_view text) {
  platform::set_cursor(row, column);
  platform::print_string(text);
}

void print_byte(int row, int column, std::uint8_t character) {
  platform::set_cursor(row, column);
  platform::print_char(character);
}

void print_label(std::string_view text, int length, int row, int column, std::uint8_t colour) {
  platform::write_string_colored(text, length, row, column, colour);
}

void print_number(int value, int row, int column) {
  platform::mouse_hide();
  // Without the blanks a shorter number would keep old digits: 7 after 120 would read 720.
  print_text(row, column, "   ");
  print_text(row, column, decimal(value));
  platform::mouse_show();
}

void print_number_box(int value, int row, int first_column) {
  NumberBox* box = number_box_at(row);
  if (box != nullptr && box->last_value == value) return;
  const bool hide = box != nullptr && box->pointer == PointerDuringPrint::hidden;
  if (hide) platform::mouse_hide();
  const std::string digits = decimal(value);
  // Two blanks are enough because the last digit always lands in the third cell. With first column
  // 18, 7 goes to column 20, 42 to column 19 and 120 to column 18.
  print_text(row, first_column, "  ");
  print_text(row, first_column + 3 - static_cast<int>(digits.size()), digits);
  if (hide) platform::mouse_show();
  if (box != nullptr) box->last_value = value;
}

void print_input_cursor(int row, int column) {
  platform::set_cursor(row, column);
  platform::print_char('_');
}

void fill_screen(std::uint8_t colour) {
  std::memset(platform::video_memory(), colour, platform::screen_bytes);
}

// The background colour is taken from pixel (1, 0), above the zoom area. The pointer is hidden
// first so that its own pixels are neither read as that colour nor left in the band.
void clear_bottom_band() {
  platform::mouse_hide();
  fill_rows(bottom_band_top, platform::screen_height - 1, platform::read_pixel(1, 0));
  platform::mouse_show();
}

void draw_message_box() {
  for (int i = 0; i < 4; ++i) {
    print_label(cp437(message_box_lines[i]), message_box_width, message_box_first_row + i,
                message_box_column, message_box_colour);
  }
}

void draw_menu() {
  print_line(main_menu_lines[0]);
  for (std::size_t i = 1; i < main_menu_lines.size(); ++i) {
    print_line_with_shadow(main_menu_lines[i]);
  }
  for (const TextLine& line : colour_row_lines) print_line_with_shadow(line);
  // These 21 blanks cover columns 18 to 38, one column right of the boxes above, and so form the
  // shadow under them.
  print_text(16, 18, std::string(21, ' '));
  print_text(17, 0, std::string(40, '_'));
  print_text(20, 0, std::string(40, ' '));
  print_text(19, 0, std::string(40, ' '));
}

// Must follow draw_menu: the frames' last character falls on column 23, the menu's left edge, and
// replaces its corners and tees with crossings that join the two.
void draw_item_frames() {
  for (const TextLine& line : item_frame_lines) print_line(line);
  print_text(12, 18, std::string(1, static_cast<char>(left_arrow)));
  print_text(12, 22, std::string(1, static_cast<char>(right_arrow)));
  print_text(12, 21, "0");
  print_text(14, 20, "0");
}

void draw_palette_set() {
  for (int k = 0; k < 256; ++k) {
    // The two reserved entries keep their places in the grid but are painted with colour 0. Entry
    // 170, for example, is column 10 of row 2, at x 40 and y 151.
    const bool reserved = k == highlight_color || k == frame_color;
    const auto colour = static_cast<std::uint8_t>(reserved ? 0 : k);
    fill_rectangle(swatch_width * (k % swatches_per_row),
                   palette_set_top + palette_row_pitch * (k / swatches_per_row), swatch_width,
                   swatch_height, colour);
  }
}

// row_step is the distance from the end of one row to the start of the next, so width and row_step
// must add up to the screen width, or the rows slant.
void fill_zoom_area(int width, int height, int row_step) {
  std::uint8_t* line = &platform::pixel(zoom_left, zoom_top);
  for (int y = 0; y < height; ++y) {
    std::memset(line, 0, static_cast<std::size_t>(width));
    line += width + row_step;
  }
}

void clear_zoom_area() {
  fill_rectangle(zoom_left, zoom_top, zoom_side, zoom_side, platform::read_pixel(0, 0));
}

// Leaves the pointer hidden after the copy; restore_screen_from_dialog_buffer shows it again, so
// the two must be called in pairs. There is one buffer, and a second save before the restore
// overwrites the first.
void save_screen_to_dialog_buffer() {
  platform::mouse_hide();
  std::memcpy(storage().dialog_screen.data(), platform::video_memory(), platform::screen_bytes);
}

void restore_screen_from_dialog_buffer() {
  std::memcpy(platform::video_memory(), storage().dialog_screen.data(), platform::screen_bytes);
  platform::mouse_show();
}

// Uses an area of its own, so a dialog saved and restored in between leaves this copy intact.
void save_whole_screen() {
  std::memcpy(storage().screen_save.data(), platform::video_memory(), platform::screen_bytes);
}

void restore_whole_screen() {
  std::memcpy(platform::video_memory(), storage().screen_save.data(), platform::screen_bytes);
}

void put_back_saved_screen() {
  platform::screen_refresh(platform::Refresh::off);
  platform::mouse_hide();
  restore_whole_screen();
  platform::mouse_show();
  platform::screen_refresh(platform::Refresh::on);
}

void draw_editor_screen() {
  platform::screen_refresh(platform::Refresh::off);
  fill_screen(frame_color);
  draw_menu();
  draw_item_frames();
  platform::mouse_set_pointer(pointer_screen_mask, pointer_cursor_mask, 0, 0);
  draw_palette_set();
  // The text rows printed by draw_menu reach into these two pixel lines between the zoom area and
  // the palette set, so they are repainted after it. The band below is cleared later for the same
  // reason, as text row 20 overlaps its top.
  fill_rows(135, 136, frame_color);
  draw_object_preview();
  fill_zoom_area(zoom_side, zoom_side, platform::screen_width - zoom_side);
  clear_bottom_band();
  // No hide in this function matches this call: the pointer is expected to be hidden on entry and
  // appears here.
  platform::mouse_show();
  platform::screen_refresh(platform::Refresh::on);
  // Agrees with the initial size index 9.
  print_size_text();
}

void reset_screen_state() {
  screen_state = ScreenState{};
}

// Returns at once with the box still standing. The caller pauses and then clears the bottom band,
// which contains the whole box. Text must stay within columns 16 to 37 to spare the frame.
void show_message(int column, std::string_view text) {
  platform::mouse_hide();
  draw_message_box();
  print_text(22, column, text);
  platform::mouse_show();
}

void pause_times(int count) {
  for (int i = 0; i < count; ++i) platform::pause();
}

}  // namespace core
