// The layout of the palette editor's screen, in text cells (row, column) of 8 x 8 pixels.
#include "palette/editor_screen.h"

#include <array>
#include <cstring>
#include <string>

#include "core/cp437.h"
#include "core/screen.h"
#include "core/storage.h"
#include "palette/presets.h"
#include "platform/platform.h"

namespace palette {

namespace {

// Draws the palette editor's screen, partly as text cells and partly as bytes set straight in
// video memory. draw_palette_editor_screen() lays down everything fixed, and the smaller routines
// redraw single parts while the editor runs. The whole screen must already be saved in
// core::storage().screen_save, since the band from y 166 down is copied back from there. No state
// is kept here: origins and flags come in as arguments, and colour values are read from the
// palette registers.
constexpr int bottom_band_top = 166;
constexpr int frame_last_column = 39;
constexpr int frame_last_row = 20;
constexpr std::uint8_t full_block = 219;
constexpr std::uint8_t arrow_up = 24;
constexpr std::uint8_t arrow_down = 25;
constexpr std::uint8_t label_idle = 7;
constexpr std::uint8_t label_armed = 15;

// The 38 swatches of 8 pixels cover x 8 to 311, just inside the frame's side columns.
constexpr int strip_left = 8;
constexpr int swatch_width = 8;
// The left edge of swatch 19, the selected one: 8 + 19 * 8 = 160. The two must move together.
constexpr int marker_left = 160;
constexpr int marker_width = 8;
constexpr int marker_top = 150;
constexpr int marker_bottom = 159;

constexpr int slider_track_column = 12;
constexpr int value_column = 8;
constexpr int offer_name_column = 25;
constexpr int offer_rows = 5;
constexpr int offer_first_row = 12;
constexpr int message_row = 16;
constexpr int message_column = 2;
constexpr int colour_number_row = 17;
constexpr int colour_number_column = 15;

// The middle row of each slider's box; the label and value stand on it too.
constexpr std::array<int, 3> slider_rows = {2, 5, 8};
// Printed from column 2, each label has its colon in column 7; the three blanks after it are
// columns 8 to 10, where the value goes.
constexpr std::array<const char*, 3> slider_labels = {"RED  :   ", "GREEN:   ", "BLUE :   "};

struct TextLine {
  int row;
  int column;
  const char* text;
};

// clang-format off
constexpr std::array<TextLine, 13> fixed_lines = {{
    {1, 11, "╔════════════════╗"}, {2, 11, "║                ║"}, {3, 11, "╚════════════════╝"},
    {4, 11, "╔════════════════╗"}, {5, 11, "║                ║"}, {6, 11, "╚════════════════╝"},
    {7, 11, "╔════════════════╗"}, {8, 11, "║                ║"}, {9, 11, "╚════════════════╝"},
    {11, 2, "╔════════════════╗"}, {12, 2, "║                ║"}, {13, 2, "╚════════════════╝"},
    {15, 2, "S-SAVE TO  PAL.PAL"},
}};
// clang-format on

constexpr const char* copy_label = "COPY COLOR";
// Sixteen cells, columns 12 to 27, which fill the inside of a slider's box. In pixels that is x 96
// to 223, the range the mouse code maps to values.
constexpr const char* slider_track = "----------------";

void print(int row, int column, const char* utf8) {
  core::print_text(row, column, core::cp437(utf8));
}

// Prints only the first byte of the converted text, so the string should hold a single character.
void print_character(int row, int column, const char* utf8) {
  platform::set_cursor(row, column);
  platform::print_char(static_cast<std::uint8_t>(core::cp437(utf8)[0]));
}

// Double lines along rows 0 and 20 and down columns 0 and 39, each cell one character.
void draw_frame() {
  for (int column = 0; column <= frame_last_column; ++column) {
    print_character(0, column, "═");
    print_character(frame_last_row, column, "═");
  }
  for (int row = 0; row < frame_last_row; ++row) {
    print_character(row, 0, "║");
    print_character(row, frame_last_column, "║");
  }
  // The corners come last because the loops above have already put edge characters in these four
  // cells.
  print_character(0, 0, "╔");
  print_character(0, frame_last_column, "╗");
  print_character(frame_last_row, 0, "╚");
  print_character(frame_last_row, frame_last_column, "╝");
}

// The inner cells are columns 31 and 36, x 248 and 288, over rows 2 to 8. The editor's darker and
// brighter hit boxes are set in pixels to match, so moving the buttons means changing both.
void draw_buttons() {
  print(1, 30, "╔═╗  ╔═╗");
  for (int row = 2; row <= 8; ++row) print(row, 30, "║<║  ║>║");
  print(9, 30, "╚═╝  ╚═╝");
}

// The arrows stand in column 24 at rows 12 and 16, that is x 192 with y 96 and y 128, where the
// editor's arrow hit boxes begin. The box goes first, since its blank rows would wipe out arrows
// and names.
void draw_offer(std::uint8_t offer_top) {
  print(11, 23, "╔═════════════╗");
  for (int row = offer_first_row; row < offer_first_row + offer_rows; ++row) {
    print(row, 23, "║             ║");
  }
  print(17, 23, "╚═════════════╝");
  platform::set_cursor(offer_first_row, 24);
  platform::teletype(arrow_up, label_armed);
  platform::set_cursor(offer_first_row + offer_rows - 1, 24);
  platform::teletype(arrow_down, label_armed);
  draw_offer_names(offer_top);
}

std::uint8_t component_of(platform::Rgb rgb, Component component) {
  switch (component) {
    case Component::red:
      return rgb.red;
    case Component::green:
      return rgb.green;
    case Component::blue:
      return rgb.blue;
  }
  return 0;
}

}  // namespace

// Leaves the colour number, the values and the slider knobs blank; the caller runs show_colour()
// afterwards to fill them in.
void draw_palette_editor_screen(std::uint8_t strip_origin, bool copy_armed,
                                std::uint8_t offer_top) {
  platform::mouse_hide();
  std::uint8_t* memory = platform::video_memory();
  std::memset(memory, 0, static_cast<std::size_t>(bottom_band_top * platform::screen_width));
  draw_frame();
  // The buffer strip stays as it was, over the frame's bottom row where it reaches in.
  const std::size_t band = static_cast<std::size_t>(bottom_band_top * platform::screen_width);
  // Text row 20 covers y 160 to 167, so this copy replaces the last two pixel lines of the frame
  // and has to follow draw_frame().
  std::memcpy(memory + band, core::storage().screen_save.data() + band,
              platform::screen_bytes - band);
  draw_strip(strip_origin);
  for (std::size_t i = 0; i < slider_rows.size(); ++i) print(slider_rows[i], 2, slider_labels[i]);
  // The box rows contain blanks, so the tracks and the copy label that belong inside them are
  // printed after this loop.
  for (const TextLine& line : fixed_lines) print(line.row, line.column, line.text);
  for (const int row : slider_rows) print(row, slider_track_column, slider_track);
  draw_buttons();
  draw_copy_label(copy_armed);
  draw_offer(offer_top);
  print(colour_number_row, 2, "COLOR NUMBER:   ");
  platform::mouse_show();
}

void draw_strip(std::uint8_t strip_origin) {
  platform::mouse_hide();
  for (int k = 0; k < strip_swatches; ++k) {
    // Colours wrap past 255: with origin 250, swatch 5 shows colour 255 and swatch 6 colour 0. The
    // selected swatch 19 is then colour 13.
    const auto colour = static_cast<std::uint8_t>(strip_origin + k);
    for (int y = strip_top; y <= strip_bottom; ++y) {
      std::memset(&platform::pixel(strip_left + swatch_width * k, y), colour, swatch_width);
    }
  }
  platform::mouse_show();
}

// The lines lie at y 150 and 159, directly outside the strip's 151 to 158, so redrawing the strip
// leaves them alone.
void draw_marker(std::uint8_t colour) {
  std::memset(&platform::pixel(marker_left, marker_top), colour, marker_width);
  std::memset(&platform::pixel(marker_left, marker_bottom), colour, marker_width);
}

void draw_copy_label(bool armed) {
  core::print_label(copy_label, static_cast<int>(std::strlen(copy_label)), 12, 6,
                    armed ? label_armed : label_idle);
}

// Reads five presets in a row, so offer_top may be at most preset_count - 5; the editor's
// scrolling stops there.
void draw_offer_names(std::uint8_t offer_top) {
  platform::mouse_hide();
  for (int i = 0; i < offer_rows; ++i) {
    core::print_text(offer_first_row + i, offer_name_column, preset_name(offer_top + i));
  }
  platform::mouse_show();
}

void show_colour(std::uint8_t colour) {
  core::print_number(colour, colour_number_row, colour_number_column);
  const platform::Rgb rgb = platform::read_palette_register(colour);
  for (const Component component : {Component::red, Component::green, Component::blue}) {
    show_component(component, component_of(rgb, component));
  }
}

void show_component(Component component, std::uint8_t value) {
  // The component's number is the index into slider_rows, so the order red, green, blue must be
  // the same in the enum and in the rows.
  const int row = slider_rows[static_cast<std::size_t>(component)];
  core::print_number(value, row, value_column);
  platform::mouse_hide();
  // Reprinting the track wipes out the knob's former position.
  core::print_text(row, slider_track_column, slider_track);
  // Four values share a cell: 40 puts the knob in column 12 + 10 = 22, and the top value 63 in
  // column 27, the last of the track. A larger value would leave the track.
  platform::set_cursor(row, slider_track_column + value / 4);
  platform::print_char(full_block);
  platform::mouse_show();
}

void show_save_message(const char* text) {
  platform::mouse_hide();
  core::print_text(message_row, message_column, core::cp437(text));
  platform::mouse_show();
}

void clear_save_message() {
  // Eighteen blanks, the length of the longest message, "CAN`T FIND pal.pal".
  show_save_message(std::string(18, ' ').c_str());
}

}  // namespace palette
