// The PCX header and the whole file of a 320 x 200 picture.
#include "files/pcx_writer.h"

namespace files {

namespace {

void put_word(PcxHeader& header, std::size_t offset, std::uint16_t value) {
  header[offset] = static_cast<std::uint8_t>(value & 0xFF);
  header[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

// Offsets: 0 manufacturer, 1 version, 2 encoding, 3 bits per pixel, 4..11 the window
// x min, y min, x max, y max, 12..15 the resolution, 16..63 the 16-colour palette (zero),
// 64 reserved, 65 planes, 66 bytes per line, 68 palette interpretation, 70..127 zero.
PcxHeader pcx_header() {
  PcxHeader header{};
  header[0] = 10;
  header[1] = 5;
  header[2] = 1;
  header[3] = 8;
  put_word(header, 8, pcx_width - 1);
  put_word(header, 10, pcx_height - 1);
  put_word(header, 12, pcx_width);
  put_word(header, 14, pcx_height);
  header[65] = 1;
  put_word(header, 66, pcx_width);
  put_word(header, 68, 1);
  return header;
}

std::vector<std::uint8_t> encode_pcx_file(PcxPixels pixels, PcxPalette palette) {
  const PcxHeader header = pcx_header();
  std::vector<std::uint8_t> file(header.begin(), header.end());
  file.reserve(pcx_largest_file);
  encode_pcx_pixels(pixels, [&file](std::uint8_t byte) { file.push_back(byte); });
  file.push_back(pcx_palette_mark);
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}

}  // namespace files
