// The artwork of our title picture: 320 x 200 pixels and an 8-bit palette.
#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

constexpr int title_artwork_pixels = 320 * 200;
constexpr int title_artwork_bytes = title_artwork_pixels + 768;

// The pixels row by row, then 256 entries of red, green, blue (0..255). The title card
// stands at x 0..156, y 0..112 and the help hint at x 160..189, y 0..5; colour 255 is
// transparent in both, and the title's pulsing colour is entry 47.
std::vector<std::uint8_t> title_picture_artwork();

}  // namespace artwork
