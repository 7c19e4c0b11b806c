// The editor screen's static parts and the text and screen operations through which
// every subsystem prints. Texts are code page 437 bytes (see cp437.h), printed up to a
// "$" or the end of the view. None hides the pointer unless it says so.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

void print_text(int row, int column, std::string_view text);
// One byte as it stands, so that even "$" shows (the text output ends strings there).
void print_byte(int row, int column, std::uint8_t character);
void print_label(std::string_view text, int length, int row, int column, std::uint8_t colour);
// Hides the pointer, blanks three cells, prints the value left-aligned, shows the pointer.
void print_number(int value, int row, int column);
// Right-aligned in three cells from first_column; does nothing when the value equals
// the one this box printed last. The two boxes are told apart by their row.
void print_number_box(int value, int row, int first_column);
void print_input_cursor(int row, int column);

void fill_screen(std::uint8_t colour);
void clear_bottom_band();
void draw_message_box();
// A message of one line: the pointer hidden, the message box, the text at row 22 from
// the column, the pointer shown again.
void show_message(int column, std::string_view text);
// A message stays readable for a run of pauses.
void pause_times(int count);
void draw_menu();
void draw_item_frames();
void draw_palette_set();
void fill_zoom_area(int width, int height, int row_step);
void clear_zoom_area();
void save_screen_to_dialog_buffer();
void restore_screen_from_dialog_buffer();
// The whole screen into the screen save area and back, for the screens that stand over
// the editor screen; the pointer must be hidden meanwhile.
void save_whole_screen();
void restore_whole_screen();
// The saved screen back in one refresh, the pointer hidden meanwhile.
void put_back_saved_screen();

// Draws the whole editor screen as start-up does, with the screen refresh off.
void draw_editor_screen();

void reset_screen_state();

}  // namespace core
