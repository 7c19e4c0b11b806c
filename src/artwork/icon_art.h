// The program's icon: a small sprite of 16 x 16 pixels, as PNGs of whole-number sizes
// and as an SVG of one square a pixel.
#pragma once

#include <string>

#include "cli/tool_files.h"

namespace artwork {

constexpr int icon_pixels = 16;

// side is a multiple of 16.
cli::Bytes icon_png(int side);
std::string icon_svg();

}  // namespace artwork
