// The mouse driver (INT 33h) and the pointer motion a host reports.
//
// Positions are driver coordinates: in mode 13h x runs 0..639, twice the pixel column.
// The pointer shape is kept here; render_screen draws it over the picture.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/timer_tick.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr int driver_width = 640;
constexpr int driver_height = 200;
constexpr int hot_spot_minimum = -32768;
constexpr int hot_spot_maximum = 32767;

MouseDriver& driver() {
  return machine().mouse;
}

void clamp_to_limits(MouseDriver& mouse) {
  mouse.x = std::clamp(mouse.x, mouse.min_x, mouse.max_x);
  mouse.y = std::clamp(mouse.y, mouse.min_y, mouse.max_y);
}

// Functions 7 and 8 take the two ends in either order and stay on the screen.
void set_limits(int first, int second, int extent, int& minimum, int& maximum) {
  minimum = std::clamp(std::min(first, second), 0, extent - 1);
  maximum = std::clamp(std::max(first, second), 0, extent - 1);
}

// Mickeys become driver units at 8 units per ratio mickeys; what falls short of a whole
// unit is kept for the next motion. The sums are wide, so no motion can overflow them.
std::int64_t mickeys_to_units(int mickeys, int ratio, int& rest) {
  const std::int64_t total = std::int64_t{mickeys} * 8 + rest;
  rest = static_cast<int>(total % ratio);
  return total / ratio;
}

// A position moved by units, kept to the limits.
int moved(int position, std::int64_t units, int minimum, int maximum) {
  return static_cast<int>(std::clamp<std::int64_t>(position + units, minimum, maximum));
}

}  // namespace

// Function 0: the driver's defaults, the pointer hidden in the middle of the screen.
std::uint16_t mouse_reset() {
  MouseDriver& mouse = driver();
  if (!mouse.installed) return 0;
  const MouseDriver defaults;
  mouse.x = driver_width / 2;
  mouse.y = driver_height / 2;
  mouse.min_x = 0;
  mouse.max_x = driver_width - 1;
  mouse.min_y = 0;
  mouse.max_y = driver_height - 1;
  mouse.ratio_x = defaults.ratio_x;
  mouse.ratio_y = defaults.ratio_y;
  mouse.mickey_rest_x = 0;
  mouse.mickey_rest_y = 0;
  mouse.show_counter = -1;
  mouse.screen_mask = defaults.screen_mask;
  mouse.cursor_mask = defaults.cursor_mask;
  mouse.hot_x = defaults.hot_x;
  mouse.hot_y = defaults.hot_y;
  return 0xFFFF;
}

// Function 1: the pointer shows once every hide has been undone. Without a driver the
// call reaches nothing.
void mouse_show() {
  MouseDriver& mouse = driver();
  if (mouse.installed && mouse.show_counter < 0) ++mouse.show_counter;
}

// Function 2.
void mouse_hide() {
  MouseDriver& mouse = driver();
  if (mouse.installed) --mouse.show_counter;
}

// Function 3.
MouseState mouse_state() {
  host().poll();
  timer_tick();
  const MouseDriver& mouse = driver();
  return MouseState{mouse.buttons, mouse.x, mouse.y};
}

// Function 4. The host moves its own pointer along, so the two stay together.
void mouse_move_to(int x, int y) {
  MouseDriver& mouse = driver();
  mouse.x = x;
  mouse.y = y;
  clamp_to_limits(mouse);
  host().pointer_warped(mouse.x / 2, mouse.y);
}

// Function 7.
void mouse_limit_x(int minimum, int maximum) {
  MouseDriver& mouse = driver();
  set_limits(minimum, maximum, driver_width, mouse.min_x, mouse.max_x);
  clamp_to_limits(mouse);
}

// Function 8.
void mouse_limit_y(int minimum, int maximum) {
  MouseDriver& mouse = driver();
  set_limits(minimum, maximum, driver_height, mouse.min_y, mouse.max_y);
  clamp_to_limits(mouse);
}

// Function 9. The hot spot comes in 16-bit registers, signed.
void mouse_set_pointer(const PointerMask& screen_mask, const PointerMask& cursor_mask, int hot_x,
                       int hot_y) {
  MouseDriver& mouse = driver();
  mouse.screen_mask = screen_mask;
  mouse.cursor_mask = cursor_mask;
  mouse.hot_x = std::clamp(hot_x, hot_spot_minimum, hot_spot_maximum);
  mouse.hot_y = std::clamp(hot_y, hot_spot_minimum, hot_spot_maximum);
}

// Function 0Fh. A ratio below one mickey would stop the pointer dead; it counts as one.
void mouse_set_ratio(int horizontal, int vertical) {
  MouseDriver& mouse = driver();
  mouse.ratio_x = std::max(horizontal, 1);
  mouse.ratio_y = std::max(vertical, 1);
  mouse.mickey_rest_x = 0;
  mouse.mickey_rest_y = 0;
}

namespace input {

// The pixel is brought onto the screen before it is doubled, so no value overflows.
void pointer_moved_to(int pixel_x, int pixel_y) {
  MouseDriver& mouse = driver();
  mouse.x = std::clamp(pixel_x, 0, screen_width - 1) * 2;
  mouse.y = std::clamp(pixel_y, 0, screen_height - 1);
  clamp_to_limits(mouse);
}

void pointer_moved_by(int mickeys_x, int mickeys_y) {
  MouseDriver& mouse = driver();
  const std::int64_t units_x =
      mickeys_to_units(mickeys_x, std::max(mouse.ratio_x, 1), mouse.mickey_rest_x);
  const std::int64_t units_y =
      mickeys_to_units(mickeys_y, std::max(mouse.ratio_y, 1), mouse.mickey_rest_y);
  mouse.x = moved(mouse.x, units_x, mouse.min_x, mouse.max_x);
  mouse.y = moved(mouse.y, units_y, mouse.min_y, mouse.max_y);
}

void buttons_changed(std::uint8_t buttons) {
  driver().buttons = buttons & (button_left | button_right);
}

}  // namespace input

}  // namespace platform
