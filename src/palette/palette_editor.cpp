// The palette editor's behaviour: its loop, its keys and its mouse controls. It keeps
// no copy of the palette: every change goes straight into the palette registers, so it
// shows at once, the buffer strip below included.
#include "palette/palette_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/screen.h"
#include "core/storage.h"
#include "palette/editor_screen.h"
#include "palette/palette_file.h"
#include "palette/presets.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace palette {

namespace {

PaletteEditorState editor_state;

namespace scan = platform::scan;

constexpr std::uint8_t component_top = 63;
constexpr std::uint8_t last_offer_top = preset_count - 5;
constexpr std::uint32_t offer_arrow_wait_microseconds = 15000;

// An inclusive hit box in pixels.
struct Box {
  int left, top, right, bottom;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Slider {
  Box box;
  Component component;
};
constexpr std::array<Slider, 3> sliders = {{
    {{90, 16, 230, 24}, Component::red},
    {{90, 40, 230, 48}, Component::green},
    {{90, 64, 230, 72}, Component::blue},
}};
constexpr int track_left = 96;
constexpr int track_right = 223;

constexpr Box brighter_button{288, 16, 296, 72};
constexpr Box darker_button{248, 16, 256, 72};
constexpr Box copy_button{24, 96, 156, 104};
constexpr Box offer_up_arrow{192, 96, 200, 104};
constexpr Box offer_down_arrow{192, 128, 200, 136};
constexpr Box offer{192, 96, 296, 135};
constexpr int offer_top_y = 96;
constexpr int offer_row_height = 8;

enum class Pass { go_on, close };

void show_selected_colour() {
  show_colour(selected_colour());
}

// Saving ---------------------------------------------------------------------------

// The registers as they are now go to the palette buffer and on to pal.pal. A failure
// stands until a key, which is used up.
void save_palette() {
  show_save_message("SAVING");
  platform::get_palette_block(0, 256, core::storage().palette.data());
  if (save_palette_file()) {
    platform::pause();
  } else {
    show_save_message("CAN`T FIND pal.pal");
    platform::beep();
    platform::read_key();
  }
  clear_save_message();
}

// Keys -----------------------------------------------------------------------------

void move_strip(int step) {
  editor_state.strip_origin = static_cast<std::uint8_t>(editor_state.strip_origin + step);
  draw_strip(editor_state.strip_origin);
  show_selected_colour();
  platform::flush_keys();
}

Pass handle_key(platform::Keystroke key) {
  switch (key.scan_code) {
    case scan::s:
      save_palette();
      break;
    case scan::left:
      move_strip(-1);
      break;
    case scan::right:
      move_strip(1);
      break;
    case scan::escape:
      return Pass::close;
    default:
      break;
  }
  return Pass::go_on;
}

// Mouse ----------------------------------------------------------------------------

void set_component(platform::Rgb& rgb, Component component, std::uint8_t value) {
  switch (component) {
    case Component::red:
      rgb.red = value;
      break;
    case Component::green:
      rgb.green = value;
      break;
    case Component::blue:
      rgb.blue = value;
      break;
  }
}

int pixel_column(const platform::MouseState& mouse) {
  return mouse.x / 2;
}

// COPY COLOR armed: the colour under the pointer takes the copy source's red, green and
// blue. Otherwise the colour under the pointer becomes the selected one, taken once at
// the press; the strip follows until the button is let go.
void strip_click(int x, int y) {
  if (editor_state.copy_armed) {
    const std::uint8_t target = platform::read_pixel(x, y);
    platform::write_palette_register(target,
                                     platform::read_palette_register(editor_state.copy_source));
    draw_copy_label(false);
    editor_state.copy_armed = 0;
    return;
  }
  platform::mouse_hide();
  const std::uint8_t colour = platform::read_pixel(x, y);
  platform::mouse_show();
  editor_state.strip_origin = static_cast<std::uint8_t>(colour - selected_swatch);
  do {
    draw_strip(editor_state.strip_origin);
    show_selected_colour();
    platform::flush_keys();
  } while (platform::mouse_state().buttons == platform::button_left);
}

// The slider follows the pointer's column while any button is held, wherever the pointer
// goes meanwhile; an update at the position of the last one is skipped.
void drag_slider(Component component, platform::MouseState mouse) {
  platform::mouse_hide();
  do {
    const int x = std::clamp(pixel_column(mouse), track_left, track_right);
    if (x != editor_state.last_slider_x || mouse.y != editor_state.last_slider_y) {
      editor_state.last_slider_x = static_cast<std::uint16_t>(x);
      editor_state.last_slider_y = static_cast<std::uint16_t>(mouse.y);
      const auto value = static_cast<std::uint8_t>((x - track_left) / 2);
      platform::Rgb rgb = platform::read_palette_register(selected_colour());
      set_component(rgb, component, value);
      platform::write_palette_register(selected_colour(), rgb);
      show_component(component, value);
    }
    mouse = platform::mouse_state();
  } while (mouse.buttons != 0);
  platform::mouse_show();
}

std::uint8_t brighter(std::uint8_t value) {
  return value < component_top ? static_cast<std::uint8_t>(value + 1) : value;
}
std::uint8_t darker(std::uint8_t value) {
  return value > 0 ? static_cast<std::uint8_t>(value - 1) : value;
}

// Every pass with the button held steps again.
void step_selected_colour(std::uint8_t (*step)(std::uint8_t)) {
  platform::Rgb rgb = platform::read_palette_register(selected_colour());
  rgb = {step(rgb.red), step(rgb.green), step(rgb.blue)};
  platform::write_palette_register(selected_colour(), rgb);
  show_selected_colour();
}

void arm_copy() {
  draw_copy_label(true);
  editor_state.copy_armed = 1;
  editor_state.copy_source = platform::read_pixel(selected_swatch_x, selected_swatch_y);
}

void wait_for_no_button() {
  while (platform::mouse_state().buttons != 0) {
  }
}

void scroll_offer(int step) {
  editor_state.offer_top = static_cast<std::uint8_t>(editor_state.offer_top + step);
  draw_offer_names(editor_state.offer_top);
  platform::wait_microseconds(offer_arrow_wait_microseconds);
  wait_for_no_button();
}

// Only the left button alone acts; the first control under the pointer takes the click.
void handle_mouse() {
  const platform::MouseState mouse = platform::mouse_state();
  if (mouse.buttons != platform::button_left) return;
  const int x = pixel_column(mouse);
  const int y = mouse.y;
  if (y >= strip_top && y <= strip_bottom) {
    strip_click(x, y);
    return;
  }
  for (const Slider& slider : sliders) {
    if (slider.box.contains(x, y)) {
      drag_slider(slider.component, mouse);
      return;
    }
  }
  if (brighter_button.contains(x, y)) {
    step_selected_colour(brighter);
  } else if (darker_button.contains(x, y)) {
    step_selected_colour(darker);
  } else if (copy_button.contains(x, y)) {
    arm_copy();
  } else if (offer_up_arrow.contains(x, y)) {
    if (editor_state.offer_top > 0) scroll_offer(-1);
  } else if (offer_down_arrow.contains(x, y)) {
    if (editor_state.offer_top < last_offer_top) scroll_offer(1);
  } else if (offer.contains(x, y)) {
    load_preset(editor_state.offer_top + (y - offer_top_y) / offer_row_height);
  }
}

// Opening and closing ----------------------------------------------------------------

void open_screen() {
  platform::screen_refresh(platform::Refresh::off);
  platform::mouse_hide();
  core::save_whole_screen();
  // COPY COLOR still armed from the last time shows so, or the next click on the strip
  // would overwrite a colour without warning.
  draw_palette_editor_screen(editor_state.strip_origin, editor_state.copy_armed != 0,
                             editor_state.offer_top);
  platform::mouse_show();
  platform::screen_refresh(platform::Refresh::on);
  show_selected_colour();
}

void close_screen() {
  core::put_back_saved_screen();
}

}  // namespace

// The loop has no wait of its own: the marker changes colour on every pass, and the
// controls act again on every pass while the button is held.
void open_palette_editor() {
  open_screen();
  for (;;) {
    if (platform::peek_key() && handle_key(platform::read_key()) == Pass::close) break;
    ++editor_state.marker_colour;
    draw_marker(editor_state.marker_colour);
    handle_mouse();
  }
  close_screen();
}

PaletteEditorState& palette_editor_state() {
  return editor_state;
}

std::uint8_t selected_colour() {
  return static_cast<std::uint8_t>(editor_state.strip_origin + selected_swatch);
}

void reset_palette_editor_state() {
  editor_state = PaletteEditorState{};
}

}  // namespace palette
