// The drawing side of the object editor: the actual object's two images on the screen,
// its size, painting and erasing, and the actual color and the grid color.
//
// The screen is the only store of the actual object. Both images are surrounded by the
// frame color, which no object pixel and no grid line ever holds, so the frame color
// marks the edges of the object wherever it is read.
#include "editor/zoom.h"

#include <cstring>

#include "buffer/repair.h"
#include "buffer/strip.h"
#include "core/cp437.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/sizes.h"
#include "core/state.h"
#include "editor/colour_tools.h"
#include "platform/platform.h"

namespace editor {

namespace {

constexpr std::uint8_t frame = core::frame_color;

// The palette set: swatches of 4 x 8 pixels, 80 to a row, rows 7 pixels apart. The
// mark stands on the fourth pixel row of a swatch, at its left and right edge.
constexpr int palette_top = 137;
constexpr int palette_row_pitch = 7;
constexpr int swatches_per_row = 80;
constexpr int swatch_width = 4;
constexpr int mark_line = 3;

constexpr core::Position mark_position(int colour) {
  return {swatch_width * (colour % swatches_per_row),
          palette_top + mark_line + palette_row_pitch * (colour / swatches_per_row)};
}

// Hit boxes of this handler's own places.
constexpr int right_palette_top = 139;
constexpr int right_palette_bottom = 164;
constexpr int left_palette_top = 139;
constexpr int left_palette_bottom = 165;
constexpr int dead_palette_row = 156;
constexpr core::HitBox repair_item_hit_box{184, 94, 288, 106};
constexpr core::HitBox clr_hit_box{196, 47, 235, 56};
constexpr core::HitBox color_square_hit_box{177, 111, 186, 119};

// The color square: 11 x 11 pixels in the actual color.
constexpr int color_square_left = 175;
constexpr int color_square_top = 110;
constexpr int color_square_side = 11;

constexpr int color_number_row = 14;
constexpr int color_number_column = 18;
constexpr int size_label_row = 8;

struct ZoomState {
  core::Position last_left_zoom;
  core::Position last_right_zoom;
  core::Position last_palette;
  core::Position palette_mark = mark_position(0);
  std::uint8_t colour_under_mark = 0;
};
ZoomState zoom_state;

// Whether a handler follows its held button to the next pointer position.
enum class Step { done, follow };

bool valid_size_index(int size_index) {
  return size_index >= 1 && size_index <= 9;
}

void fill_rectangle(int left, int top, int width, int height, std::uint8_t colour) {
  for (int y = top; y < top + height; ++y) {
    std::memset(&platform::pixel(left, y), colour, static_cast<std::size_t>(width));
  }
}

bool on_palette_set_for_right(core::Position p) {
  return p.y >= right_palette_top && p.y <= right_palette_bottom;
}

bool on_palette_set_for_left(core::Position p) {
  return p.y >= left_palette_top && p.y <= left_palette_bottom && p.y != dead_palette_row;
}

// A step of painting or erasing at a zoom-area position: the cell under it takes the
// colour; a grid line belongs to the cell on its left or above it. Outside the object
// (the frame color) the handler stops following the button.
Step paint_at(core::Position p, std::uint8_t colour) {
  core::HiddenPointer hidden;
  if (platform::pixel(p.x, p.y) == frame) return Step::done;
  const int column = (p.x - zoom_left) / cell_pitch;
  const int row = (p.y - zoom_top) / cell_pitch;
  const int cell_x = cell_pitch * column + zoom_left;
  const int cell_y = cell_pitch * row + zoom_top;
  if (platform::pixel(cell_x, cell_y) != frame) paint_cell(column, row, colour);
  return Step::follow;
}

void print_size_label(core::ObjectSize size) {
  core::print_number(size.width, size_label_row, 18);
  core::print_number(size.height, size_label_row, 21);
  core::print_text(size_label_row, 20, "x");
  core::print_text(size_label_row, 23, core::cp437("║"));
}

void shrink() {
  {
    core::HiddenPointer hidden;
    draw_grid(core::state().grid_color);
  }
  if (core::state().size_index > 1) request_size(core::state().size_index - 1);
}

void pick_grid_color(core::Position p) {
  core::HiddenPointer hidden;
  core::state().grid_color = pickable(platform::pixel(p.x, p.y));
  draw_grid(core::state().grid_color);
}

void pick_actual_color(core::Position p) {
  std::uint8_t colour = 0;
  {
    core::HiddenPointer hidden;
    colour = pickable(platform::pixel(p.x, p.y));
  }
  set_actual_color(colour);
}

void move_palette_mark(std::uint8_t colour) {
  core::HiddenPointer hidden;
  const core::Position old_mark = zoom_state.palette_mark;
  platform::pixel(old_mark.x, old_mark.y) = zoom_state.colour_under_mark;
  platform::pixel(old_mark.x + swatch_width - 1, old_mark.y) = zoom_state.colour_under_mark;
  const core::Position mark = mark_position(colour);
  zoom_state.palette_mark = mark;
  zoom_state.colour_under_mark = platform::pixel(mark.x, mark.y);
  platform::pixel(mark.x, mark.y) = core::highlight_color;
  platform::pixel(mark.x + swatch_width - 1, mark.y) = core::highlight_color;
}

// Steps 2 to 9 of the right-button pass at one pointer position.
Step right_step(core::Position p) {
  core::EditorState& state = core::state();
  if (state.get_color_mode) {
    get_color_off();
    return Step::done;
  }
  state.clr_latch = 0;
  if (core::zoom_hit_box.contains(p) && p != zoom_state.last_right_zoom) {
    zoom_state.last_right_zoom = p;
    buffer::show_object_number();
    return paint_at(p, 0);
  }
  if (state.repair_mode == 0 &&
      (core::preview_hit_box.contains(p) || core::size_item_hit_box.contains(p))) {
    shrink();
    return Step::done;
  }
  if (on_palette_set_for_right(p)) {
    pick_grid_color(p);
    return Step::done;
  }
  if (state.repair_mode == 1 && repair_item_hit_box.contains(p)) buffer::store_back();
  return Step::done;
}

// Steps 2 to 6 of the left-button editor pass at one pointer position.
Step left_step(core::Position p) {
  core::EditorState& state = core::state();
  const bool painting = state.replacement_mode == 0 && state.get_color_mode == 0;
  if (painting && core::zoom_hit_box.contains(p) && p != zoom_state.last_left_zoom) {
    zoom_state.last_left_zoom = p;
    state.clr_latch = 0;
    return paint_at(p, state.actual_color);
  }
  if (on_palette_set_for_left(p) && p != zoom_state.last_palette) {
    zoom_state.last_palette = p;
    if (state.replacement_mode) {
      finish_replacement(p.x, p.y);
    } else {
      pick_actual_color(p);
    }
    return Step::done;
  }
  if (state.clr_latch == 0 && clr_hit_box.contains(p)) {
    state.clr_latch = 1;
    request_size(state.size_index);
    return Step::done;
  }
  if (color_square_hit_box.contains(p)) start_replacement();
  return Step::done;
}

}  // namespace

void right_button_pass() {
  core::Pointer pointer = core::read_pointer();
  while (core::only_button_down(pointer, platform::button_right) &&
         right_step(pointer.position) == Step::follow) {
    pointer = core::read_pointer();
  }
}

void left_button_pass() {
  buffer::show_object_number();
  core::Pointer pointer = core::read_pointer();
  while (core::only_button_down(pointer, platform::button_left) &&
         left_step(pointer.position) == Step::follow) {
    pointer = core::read_pointer();
  }
}

void apply_size_request() {
  std::uint8_t grid_shown = 0;
  {
    core::HiddenPointer hidden;
    grid_shown = platform::pixel(3, 4);
  }
  set_actual_size(core::state().size_request.index);
  {
    core::HiddenPointer hidden;
    draw_grid(grid_shown);
  }
  core::state().size_request = core::SizeRequest{};
  core::wait_until_buttons_released();
}

// An index outside 1..9 names no size; such a request is not recorded.
void request_size(int size_index) {
  if (!valid_size_index(size_index)) return;
  core::state().size_request = {true, static_cast<std::uint8_t>(size_index)};
}

void draw_grid(std::uint8_t colour) {
  for (int y = cell_pitch; y <= zoom_side; y += cell_pitch) {
    for (int x = zoom_left; x <= zoom_side; ++x) {
      if (platform::pixel(x, y) != frame) platform::pixel(x, y) = colour;
    }
  }
  for (int x = cell_pitch; x <= zoom_side; x += cell_pitch) {
    for (int y = zoom_top; y <= zoom_side; ++y) {
      if (platform::pixel(x, y) != frame) platform::pixel(x, y) = colour;
    }
  }
}

void paint_cell(int column, int row, std::uint8_t colour) {
  fill_rectangle(cell_pitch * column + zoom_left, cell_pitch * row + zoom_top, cell_pitch - 1,
                 cell_pitch - 1, colour);
  platform::pixel(preview_left + column, preview_top + row) = colour;
}

void set_actual_size(int size_index) {
  if (!valid_size_index(size_index)) return;
  core::HiddenPointer hidden;
  const core::ObjectSize size = core::object_size(size_index);
  core::clear_zoom_area();
  core::state().size_index = static_cast<std::uint8_t>(size_index);
  print_size_label(size);
  fill_rectangle(preview_left, preview_top, preview_side, preview_side, frame);
  fill_rectangle(preview_left, preview_top, size.width, size.height, 0);
  const int zoom_width = cell_pitch * size.width;
  core::fill_zoom_area(zoom_width, cell_pitch * size.height, platform::screen_width - zoom_width);
}

void load_actual_object(int size_index, const std::uint8_t* pixels) {
  if (!valid_size_index(size_index)) return;
  set_actual_size(size_index);
  core::HiddenPointer hidden;
  const core::ObjectSize size = core::object_size(size_index);
  for (int row = 0; row < size.height; ++row) {
    for (int column = 0; column < size.width; ++column) {
      paint_cell(column, row, pixels[row * size.width + column]);
    }
  }
  draw_grid(core::state().grid_color);
}

void set_actual_color(std::uint8_t colour) {
  set_actual_color_unmarked(colour);
  move_palette_mark(colour);
}

void set_actual_color_unmarked(std::uint8_t colour) {
  core::state().actual_color = colour;
  core::HiddenPointer hidden;
  fill_rectangle(color_square_left, color_square_top, color_square_side, color_square_side, colour);
  core::print_number_box(colour, color_number_row, color_number_column);
}

std::uint8_t pickable(std::uint8_t colour) {
  return colour == core::highlight_color || colour == core::frame_color ? 0 : colour;
}

void set_last_palette_y(int y) {
  zoom_state.last_palette.y = y;
}

void reset_zoom_state() {
  zoom_state = ZoomState{};
}

}  // namespace editor
