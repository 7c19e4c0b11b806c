// The actual object in the zoom area and the object preview: sizes, painting, the
// actual color and the grid color.
#pragma once

#include <cstdint>

namespace editor {

void right_button_pass();
void left_button_pass();
void apply_size_request();
void request_size(int size_index);
void draw_grid(std::uint8_t colour);
void paint_cell(int column, int row, std::uint8_t colour);
void set_actual_size(int size_index);
// pixels: w x h bytes, row by row from the top.
void load_actual_object(int size_index, const std::uint8_t* pixels);
void set_actual_color(std::uint8_t colour);

void reset_zoom_state();

}  // namespace editor
