// The font editor. A row of 40 characters at the bottom picks the character; its pixels
// stand enlarged in an 8 x 8 grid, where the left button sets them and the right button
// clears them. Every change is installed at once, so all text printed from then on
// shows it. Two buttons restore the ROM font and save the table to char.chr.
#include "font/font_editor.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cp437.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/storage.h"
#include "font/font_file.h"
#include "font/font_table.h"
#include "platform/platform.h"

namespace font {

namespace {

struct FontEditorState {
  std::uint8_t row_origin = 45;  // code of the first character of the row
  std::uint8_t marker_colour = 0;
  core::Position last_paint;
  core::Position last_erase;
};
FontEditorState editor;

constexpr std::uint8_t grid_colour = 7;
constexpr std::uint8_t set_colour = 9;
constexpr std::uint8_t clear_colour = 0;

constexpr std::uint8_t frame_character = 205;  // "═"
constexpr std::array<int, 2> frame_rows = {0, 20};
constexpr int text_columns = 40;

// The enlarged cell: grid lines every 10 pixels, x 0..80, y 40..120.
constexpr int grid_left = 0;
constexpr int grid_top = 40;
constexpr int grid_pitch = 10;
constexpr int grid_lines = 9;
constexpr int glyph_size = 8;
constexpr int square_size = 9;

// The character row at text row 21, the selected character in its middle.
constexpr int band_row = 21;
constexpr int selected_column = 20;
constexpr int message_row = 18;
constexpr int message_column = 1;
constexpr int message_cells = 18;

// Two marker lines above and below the selected character.
constexpr std::array<int, 2> marker_rows = {166, 176};
constexpr int marker_left = 159;
constexpr int marker_width = 8;

constexpr core::HitBox band_box{0, 166, 319, 176};
constexpr core::HitBox cell_box{0, 41, 79, 119};
constexpr core::HitBox load_rom_font_box{168, 72, 300, 80};
constexpr core::HitBox save_box{168, 48, 300, 56};

std::uint8_t selected_character() {
  return static_cast<std::uint8_t>(editor.row_origin + selected_column);
}

std::uint8_t& glyph_row(std::uint8_t character, int row) {
  return core::storage().font_table[character * glyph_size + row];
}

void install_font_table() {
  platform::install_font(core::storage().font_table);
}

// print_char rings the bell for code 7 instead of drawing it; the empty character 0
// stands in for it.
constexpr std::uint8_t bell = 7;

void print_row_character(std::uint8_t character) {
  platform::print_char(character == bell ? 0 : character);
}

void print_blanks(int row, int column, int count) {
  core::print_text(row, column, std::string(static_cast<std::size_t>(count), ' '));
}

// The 9 x 9 square of pixel (c, r) between the grid lines.
void fill_square(int c, int r, std::uint8_t colour) {
  const int left = grid_left + grid_pitch * c + 1;
  const int top = grid_top + grid_pitch * r + 1;
  for (int y = top; y < top + square_size; ++y) {
    for (int x = left; x < left + square_size; ++x) platform::pixel(x, y) = colour;
  }
}

void draw_enlarged_cell() {
  const std::uint8_t character = selected_character();
  for (int r = 0; r < glyph_size; ++r) {
    const std::uint8_t bits = glyph_row(character, r);
    for (int c = 0; c < glyph_size; ++c) {
      fill_square(c, r, (bits & (0x80 >> c)) ? set_colour : clear_colour);
    }
  }
}

void draw_character_row() {
  platform::set_cursor(band_row, 0);
  for (int k = 0; k < text_columns; ++k) {
    print_row_character(static_cast<std::uint8_t>(editor.row_origin + k));
  }
}

// Rows y = 40, 50, .., 120 across x 0..80; columns x = 0, 10, .., 80 down y 40..119.
void draw_grid() {
  const int right = grid_left + grid_pitch * (grid_lines - 1);
  const int bottom = grid_top + grid_pitch * (grid_lines - 1);
  for (int line = 0; line < grid_lines; ++line) {
    const int y = grid_top + grid_pitch * line;
    for (int x = grid_left; x <= right; ++x) platform::pixel(x, y) = grid_colour;
    const int x = grid_left + grid_pitch * line;
    for (int y_down = grid_top; y_down < bottom; ++y_down) platform::pixel(x, y_down) = grid_colour;
  }
}

void draw_frame_lines() {
  for (const int row : frame_rows) {
    platform::set_cursor(row, 0);
    for (int column = 0; column < text_columns; ++column) platform::print_char(frame_character);
  }
}

void draw_button(int top_row, int label_column, std::string_view label) {
  core::print_text(top_row, 20, core::cp437("╔════════════════╗"));
  core::print_text(top_row + 1, 20, core::cp437("║                ║"));
  core::print_text(top_row + 2, 20, core::cp437("╚════════════════╝"));
  core::print_text(top_row + 1, label_column, label);
}

void print_selected_code() {
  core::print_number(selected_character(), 2, 7);
}

void draw_screen() {
  draw_frame_lines();
  core::print_text(2, 1, "ASCII:");
  print_selected_code();
  draw_enlarged_cell();
  draw_character_row();
  draw_button(5, 21, "SAVE TO CHAR.CHR");
  draw_button(8, 22, "LOAD  ROM FONT");
  draw_grid();
}

void draw_marker() {
  for (const int y : marker_rows) {
    for (int x = marker_left; x < marker_left + marker_width; ++x) {
      platform::pixel(x, y) = editor.marker_colour;
    }
  }
  ++editor.marker_colour;
}

// The character under the pointer's column becomes the selected one; a held button
// goes on scrolling by the same amount, one pause a pass.
void scroll_character_row(int x) {
  editor.row_origin = static_cast<std::uint8_t>(editor.row_origin + x / 8 - selected_column);
  draw_enlarged_cell();
  draw_character_row();
  print_selected_code();
  platform::pause();
}

// Pixel (c, r) of the selected character set or cleared in the font table, installed,
// and shown in the row and in the enlarged cell. A grid line belongs to the square on
// its right and to the square above it.
void change_pixel(core::Position at, bool set) {
  const int r = (at.y - 41) / grid_pitch;
  const int c = at.x / grid_pitch;
  std::uint8_t& row = glyph_row(selected_character(), r);
  const auto bit = static_cast<std::uint8_t>(0x80 >> c);
  row = static_cast<std::uint8_t>(set ? row | bit : row & ~bit);
  install_font_table();
  platform::set_cursor(band_row, selected_column);
  print_row_character(selected_character());
  fill_square(c, r, set ? set_colour : clear_colour);
}

void restore_rom_font() {
  load_rom_font();
  install_font_table();
  draw_enlarged_cell();
  draw_character_row();
  core::print_text(message_row, message_column, "ROM FONT LOADED");
  core::pause_times(3);
  print_blanks(message_row, message_column, message_cells);
}

// A failed save has told of itself with its beep; the message goes all the same.
void save_to_char_chr() {
  core::print_text(message_row, message_column, "SAVING");
  save_font_file();
  core::pause_times(2);
  print_blanks(message_row, message_column, message_cells);
}

// The first test that matches acts. The two buttons do not wait for the release: a
// held button loads or saves again on every pass.
void handle_mouse() {
  const core::Pointer pointer = core::read_pointer();
  if (pointer.buttons == 0) return;
  const core::Position at = pointer.position;
  if (band_box.contains(at)) {
    scroll_character_row(at.x);
  } else if (core::only_button_down(pointer, platform::button_left) && cell_box.contains(at) &&
             at != editor.last_paint) {
    editor.last_paint = at;
    change_pixel(at, true);
  } else if (core::only_button_down(pointer, platform::button_right) && cell_box.contains(at) &&
             at != editor.last_erase) {
    editor.last_erase = at;
    change_pixel(at, false);
  } else if (load_rom_font_box.contains(at)) {
    restore_rom_font();
  } else if (save_box.contains(at)) {
    save_to_char_chr();
  }
}

void open_screen() {
  platform::mouse_hide();
  core::save_whole_screen();
  platform::screen_refresh(platform::Refresh::off);
  core::fill_screen(0);
  draw_screen();
  platform::mouse_show();
  platform::screen_refresh(platform::Refresh::on);
}

void close_screen() {
  core::put_back_saved_screen();
  install_font_table();
}

}  // namespace

// One pass a display frame: the loop waits for the retrace, so the marker steps its
// colour at the frame rate and the screen sleeps between frames.
void open_font_editor() {
  open_screen();
  for (;;) {
    platform::wait_retrace();
    handle_mouse();
    draw_marker();
    if (platform::peek_key()) break;
  }
  close_screen();
}

void reset_font_editor_state() {
  editor = FontEditorState{};
}

}  // namespace font
