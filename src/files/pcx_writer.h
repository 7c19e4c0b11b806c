// Our writer of 320 x 200 PCX pictures: version 5, one plane of 8 bits, run-length
// encoded scan lines, the 256-colour palette at the end. Pure functions over bytes, for
// the export of key S and for the command line.
//
// A file is the 128-byte header, the pixels row by row, each scan line of 320 pixels
// coded on its own, then the byte 12 and 768 palette bytes (R, G, B, 0..255).
//
// Run-length codes of one scan line: a run of 1 to 63 equal pixels of value v is
//   v          a run of 1 with v below 192
//   193, v     a run of 1 with v of 192 or more
//   192+n, v   a run of n = 2..63, whatever v is
// and a run never continues into the next scan line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace files {

constexpr int pcx_width = 320;
constexpr int pcx_height = 200;
constexpr std::size_t pcx_pixel_count = 64000;
constexpr std::size_t pcx_header_bytes = 128;
constexpr std::size_t pcx_palette_bytes = 768;
constexpr std::uint8_t pcx_palette_mark = 12;
constexpr int pcx_longest_run = 63;
// Two bytes a pixel at the worst, so no picture takes more than this.
constexpr std::size_t pcx_largest_image_data = 2 * pcx_pixel_count;
constexpr std::size_t pcx_largest_file =
    pcx_header_bytes + pcx_largest_image_data + 1 + pcx_palette_bytes;

using PcxHeader = std::array<std::uint8_t, pcx_header_bytes>;
using PcxPixels = std::span<const std::uint8_t, pcx_pixel_count>;
using PcxPalette = std::span<const std::uint8_t, pcx_palette_bytes>;

// The header of every picture we write.
PcxHeader pcx_header();

// Calls put(byte) for each byte of the run-length codes of the scan line, in order.
template <class Put>
void encode_pcx_scan_line(std::span<const std::uint8_t, pcx_width> line, Put&& put) {
  std::size_t at = 0;
  while (at < line.size()) {
    const std::uint8_t value = line[at];
    std::size_t run = 1;
    while (at + run < line.size() && run < pcx_longest_run && line[at + run] == value) ++run;
    if (run == 1 && value < 192) {
      put(value);
    } else {
      put(static_cast<std::uint8_t>(192 + run));
      put(value);
    }
    at += run;
  }
}

// The codes of all 200 scan lines, top first.
template <class Put>
void encode_pcx_pixels(PcxPixels pixels, Put&& put) {
  for (std::size_t row = 0; row < pcx_height; ++row) {
    encode_pcx_scan_line(pixels.subspan(row * pcx_width).first<pcx_width>(), put);
  }
}

// A whole file: header, codes, the mark 12 and the palette as given (8-bit values).
std::vector<std::uint8_t> encode_pcx_file(PcxPixels pixels, PcxPalette palette);

}  // namespace files
