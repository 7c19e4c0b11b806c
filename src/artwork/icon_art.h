// The program's icon: a small sprite of 16 x 16 pixels, as PNGs of whole-number sizes,
// as an SVG of one square a pixel, and as the table of pixels that the window shows.
#pragma once

#include <string>

#include "cli/tool_files.h"

namespace artwork {

constexpr int icon_pixels = 16;

// side is a multiple of 16.
cli::Bytes icon_png(int side);
std::string icon_svg();
// C++ source of host::sdl's window icon table (host/sdl/window_icon.h): the 16 x 16
// pixels as 0xAARRGGBB words, row by row, the transparent ones 0.
std::string icon_table_source();

}  // namespace artwork
