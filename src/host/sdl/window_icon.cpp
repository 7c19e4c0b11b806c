/*
 * Enlarges the icon table by a whole factor into a new 32-bit surface, repeating each table pixel
 * across a square block.
 */
#include "host/sdl/window_icon.h"

namespace host::sdl {

SDL_Surface* window_icon_surface(int scale) {
  const int side = window_icon_side * scale;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  for (int y = 0; y < side; ++y) {
    // Rows are stepped by pitch, in bytes, since SDL may make a row longer than side * 4.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 y * surface->pitch);
    for (int x = 0; x < side; ++x) {
      // Integer division picks the source pixel: at scale 3, x = 6, 7 and 8 all read column 2.
      row[x] = window_icon_pixels[(y / scale) * window_icon_side + x / scale];
    }
  }
  return surface;
}

}  // namespace host::sdl
