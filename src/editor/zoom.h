// The actual object in the zoom area and the object preview: sizes, painting, the
// actual color and the grid color.
#pragma once

#include <cstdint>

namespace editor {

// Where the two images of the actual object stand. The zoom area shows object pixel
// (c, r) as the 3 x 3 cell from (4c + 1, 4r + 1), with grid lines between the cells;
// the preview shows it as the pixel (150 + c, 8 + r).
constexpr int zoom_left = 1;
constexpr int zoom_top = 1;
constexpr int zoom_side = 128;
constexpr int cell_pitch = 4;
constexpr int preview_left = 150;
constexpr int preview_top = 8;
constexpr int preview_side = 32;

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
// The actual color, the color square and the color number box, but the palette mark
// stays where it is (the GET COLOR pick).
void set_actual_color_unmarked(std::uint8_t colour);

// A colour picked from the screen: the reserved 170 and 171 become 0.
std::uint8_t pickable(std::uint8_t colour);
// The next palette set click counts even at the last palette position when y is a
// value no pointer reaches.
void set_last_palette_y(int y);

void reset_zoom_state();

}  // namespace editor
