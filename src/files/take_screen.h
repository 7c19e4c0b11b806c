// The take screen: the picture full-screen with a frame of inverted pixels that follows
// the mouse; each left click inserts the pixels inside the frame as a new object before
// the highlighted one. Also the removal of the reserved colours from the picture.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace files {

// Kept from one opening to the next (all 0 at start).
struct TakeScreenState {
  std::uint16_t frame_position = 0;  // y * 320 + x of the rectangle's top-left pixel
  std::uint16_t previous_frame_position = 0;
  int last_mouse_x = 0;  // pixel column
  int last_mouse_y = 0;
  std::uint8_t width = 0;
  std::uint8_t height = 0;
  std::uint16_t row_step = 0;  // 320 - width
  std::uint8_t size_index = 0;
};
TakeScreenState& take_screen_state();

// Runs until a key is pressed; the picture and the frame stay on the screen and the
// mouse limits of the editor are set again.
void take_objects(int size_index);

// The register that stands in for c (170 or 171) in pixels shown with the palette (768
// bytes of 6-bit red, green, blue): among the registers 0..254 other than 170 and 171,
// the one with the smallest sum of the signed differences to c's colour, taken modulo
// 256, below 255; the lowest among equals; 0 when none is below 255. Leaving both
// reserved registers out means neither can come back through the other.
std::uint8_t nearest_other_colour(const std::array<std::uint8_t, 768>& palette, std::uint8_t c);

// Replaces every byte c (170 or 171) in the picture by the nearest other colour of the
// display registers.
void remove_reserved_color(std::uint8_t c);
// Both, so that neither value is left in the picture.
void remove_reserved_colors();
// Both in pixels of another picture with its own palette, as the picture's are replaced.
void remove_reserved_colors(std::span<std::uint8_t> pixels,
                            const std::array<std::uint8_t, 768>& palette);

// Esc and F9 on the editor screen: the take screen over the saved editor screen, which
// comes back afterwards with the strip redrawn.
void take_from_picture();

void reset_take_screen_state();

}  // namespace files
