// The mouse driver. Positions are driver coordinates: x 0..639 (twice the pixel
// column in mode 13h), y 0..199.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr std::uint8_t button_left = 1;
constexpr std::uint8_t button_right = 2;

struct MouseState {
  std::uint8_t buttons;  // bit 0 left, bit 1 right
  int x;                 // 0..639
  int y;                 // 0..199
};

// Zero when no driver is installed.
std::uint16_t mouse_reset();
void mouse_show();
void mouse_hide();
MouseState mouse_state();
void mouse_move_to(int x, int y);
void mouse_limit_x(int minimum, int maximum);
void mouse_limit_y(int minimum, int maximum);
using PointerMask = std::array<std::uint16_t, 16>;
void mouse_set_pointer(const PointerMask& screen_mask, const PointerMask& cursor_mask, int hot_x,
                       int hot_y);
// Mickeys per 8 pixels, horizontally and vertically.
void mouse_set_ratio(int horizontal, int vertical);

}  // namespace platform
