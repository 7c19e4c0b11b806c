// Two colour tools beside the palette set picks: replacing one colour of the actual
// object by another, and GET COLOR, which takes the actual color from the screen.
#include "editor/colour_tools.h"

#include <algorithm>
#include <string_view>

#include "buffer/strip.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/state.h"
#include "editor/zoom.h"
#include "platform/platform.h"

namespace editor {

namespace {

struct ColourToolsState {
  std::uint8_t old_colour = 0;
  std::uint8_t new_colour = 0;
};
ColourToolsState colour_tools_state;

constexpr std::string_view choose_text = "CHOOSE DIFFERENT COLOR";
constexpr int choose_row = 22;
constexpr int choose_column = 16;

constexpr std::string_view get_color_label = "  GET COLOR ";
constexpr int get_color_row = 14;
constexpr int get_color_column = 25;
constexpr std::uint8_t label_on = 15;
constexpr std::uint8_t label_off = 7;

// A pixel of the color square, which shows the actual color.
constexpr core::Position color_square_probe{177, 111};
// Far below the screen, so that no pointer position equals it.
constexpr int unreachable_y = 10000;

// The replacement changes the zoom square and the rectangle around the object preview.
struct Area {
  int left;
  int top;
  int right;
  int bottom;
};
constexpr Area zoom_square{zoom_left, zoom_top, zoom_side, zoom_side};
constexpr Area preview_surroundings{128, 0, 182, 49};

void replace_in(const Area& area, std::uint8_t old_colour, std::uint8_t new_colour) {
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (platform::pixel(x, y) == old_colour) platform::pixel(x, y) = new_colour;
    }
  }
}

void print_get_color_label(std::uint8_t colour) {
  core::HiddenPointer hidden;
  core::print_label(get_color_label, static_cast<int>(get_color_label.size()), get_color_row,
                    get_color_column, colour);
}

// The top-left pixel of the zoom cell under a position (grid lines belong to the cell
// on their left or above); elsewhere a pixel of the same 4 x 4 raster.
int cell_origin(int coordinate) {
  constexpr int origin_remainder = 1;
  coordinate = std::max(coordinate, origin_remainder);
  while (coordinate % cell_pitch != origin_remainder) --coordinate;
  return coordinate;
}

}  // namespace

void start_replacement() {
  {
    core::HiddenPointer hidden;
    core::draw_message_box();
    core::print_label(choose_text, static_cast<int>(choose_text.size()), choose_row, choose_column,
                      label_off);
  }
  core::state().replacement_mode = 1;
  {
    core::HiddenPointer hidden;
    colour_tools_state.old_colour = platform::pixel(color_square_probe.x, color_square_probe.y);
  }
  set_last_palette_y(unreachable_y);
}

void finish_replacement(int x, int y) {
  core::state().replacement_mode = 0;
  {
    core::HiddenPointer hidden;
    colour_tools_state.new_colour = pickable(platform::pixel(x, y));
  }
  set_actual_color(colour_tools_state.new_colour);
  // The frame color marks the object's edges; it is never replaced, whatever the color
  // square showed.
  if (colour_tools_state.old_colour != core::frame_color) {
    core::HiddenPointer hidden;
    replace_in(zoom_square, colour_tools_state.old_colour, colour_tools_state.new_colour);
    replace_in(preview_surroundings, colour_tools_state.old_colour, colour_tools_state.new_colour);
  }
  core::clear_bottom_band();
  buffer::redraw_strip();
}

void get_color_on() {
  print_get_color_label(label_on);
  core::state().get_color_mode = 1;
  platform::pause();
  platform::pause();
}

void get_color_off() {
  print_get_color_label(label_off);
  core::state().get_color_mode = 0;
  platform::pause();
  platform::pause();
  core::wait_until_buttons_released();
}

void get_color_pick(int x, int y) {
  core::HiddenPointer hidden;
  const std::uint8_t colour = platform::pixel(cell_origin(x), cell_origin(y));
  if (colour == core::frame_color || colour == core::highlight_color) return;
  set_actual_color_unmarked(colour);
}

void reset_colour_tools_state() {
  colour_tools_state = ColourToolsState{};
}

}  // namespace editor
