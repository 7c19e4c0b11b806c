// The program's icon on its window. The pixels come from our icon artwork, written as a
// table by vgasprite_pack when the program is built (the program does not link the
// artwork).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

namespace host::sdl {

constexpr int window_icon_side = 16;
// 0xAARRGGBB, row by row; transparent pixels are 0.
extern const std::array<std::uint32_t, window_icon_side * window_icon_side> window_icon_pixels;

// The icon with each pixel scale x scale, as a surface for SDL_SetWindowIcon; the caller
// frees it. Null when SDL cannot make one.
SDL_Surface* window_icon_surface(int scale);

}  // namespace host::sdl
