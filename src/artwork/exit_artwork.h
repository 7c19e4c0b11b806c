// The artwork of our exit picture: 320 x 200 pixels and an 8-bit palette.
#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

// 64,768 bytes: the pixels row by row, then 256 entries of red, green, blue (0..255).
std::vector<std::uint8_t> exit_picture_artwork();

}  // namespace artwork
