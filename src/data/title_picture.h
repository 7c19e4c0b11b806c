// The title picture: a complete PCX file of 320 x 200 pixels in 256 colours, drawn and
// encoded by vgasprite_pack (src/artwork/title_artwork.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace data {

constexpr int title_picture_bytes = 7546;
constexpr int title_header_bytes = 128;
constexpr int title_data_bytes = 6649;  // the run-length coded pixels
constexpr int title_palette_mark_offset = title_header_bytes + title_data_bytes;
constexpr int title_palette_offset = title_palette_mark_offset + 1;

// The header, the pixels, the byte 12 and 256 entries of 8-bit red, green, blue.
extern const std::array<std::uint8_t, title_picture_bytes> title_picture;

}  // namespace data
