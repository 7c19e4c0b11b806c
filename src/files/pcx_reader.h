// Reading PCX pictures: the run-length decoder, the check that F8 makes of a file before
// it takes it, and read_pcx, the reader of the picture view's palette and image.
//
// The decoder takes the bytes 193..255 as counts of 1..63 followed by the value, and
// every other byte, 192 included, as one pixel; our writer never writes 192 as a count,
// and other writers write a pixel of 192 as 193, 192. Nothing decodes to more than the
// 64,000 pixels of a 320 x 200 picture: a stream that would yield more stops there.
//
// The image data of a file of s bytes is the s - 897 bytes between the 128-byte header
// and the mark 12 that stands before the 768 palette bytes. F8 and the command line also
// take the uncompressed form that some programs write by default (encoding byte 0): the
// 64,000 pixels as they are, one byte each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "files/pcx_writer.h"
#include "platform/dos.h"

namespace files {

using PcxPixelArea = std::span<std::uint8_t, pcx_pixel_count>;

struct PcxDecoding {
  std::size_t pixels;  // pixels written, at most 64,000
  bool overran;        // the data asked for pixels beyond the 64,000th
};

// Decodes image data into the picture, stopping after its last pixel.
PcxDecoding decode_pcx_image(std::span<const std::uint8_t> data, PcxPixelArea picture);
// What decode_pcx_image would report, without writing anything.
PcxDecoding count_pcx_pixels(std::span<const std::uint8_t> data);

// Why a file is not a picture that F8 takes, in the order they are looked for.
enum class PcxProblem {
  none,
  not_pcx,      // shorter than a header, or not a PCX header of encoding 0 or 1
  not_320x200,  // not 320 x 200 pixels in one plane of 8 bits, 320 bytes a line
  no_palette,   // no mark 12 before a 768-byte palette at the end
  damaged,      // the image data does not give exactly 64,000 pixels, or is too long
};

PcxProblem check_pcx_file(std::span<const std::uint8_t> file);
// The problems that the header alone shows (not_pcx, not_320x200); the first 128 bytes
// of a file are enough.
PcxProblem check_pcx_header(std::span<const std::uint8_t> file);
// The image data of a file whose layout passed the check, decoded by the encoding of its
// header into the destination (only counted when it is null).
PcxDecoding decode_pcx_pixels(std::span<const std::uint8_t> file, std::uint8_t* destination);
// The image data of a file that passed the check, and its palette as stored.
std::span<const std::uint8_t> pcx_image_data(std::span<const std::uint8_t> file);
std::span<const std::uint8_t, pcx_palette_bytes> pcx_file_palette(
    std::span<const std::uint8_t> file);

// A picture and its palette as the file stores them (8-bit values); for the command line.
struct PcxPicture {
  std::array<std::uint8_t, pcx_pixel_count> pixels{};
  std::array<std::uint8_t, pcx_palette_bytes> palette{};
};
// Checks the file, then decodes it; the picture is written only when there is no problem.
PcxProblem decode_pcx_file(std::span<const std::uint8_t> file, PcxPicture& picture);

// read_pcx modes: what is read of the file.
//   0          the image into the destination; the palette is not read
//   1, 5..255  the palette, divided by 4, onto all 256 display registers, then the image
//   2          the palette as stored into the reader buffer (pcx_reader_palette)
//   3          the palette divided by 4 into the reader buffer
//   4          the palette divided by 4 onto the display registers
enum class ReadPcx : std::uint16_t {
  done = 0,
  too_short = 1,  // shorter than its header and palette: nothing read
  open_failed = 1000,
};

// Reads the file of the zero-ended name template (the current directory only).
ReadPcx read_pcx(std::uint8_t mode, std::string_view file_name, PcxPixelArea destination);
// The same of a file opened already (it is closed when the reader returns); nothing
// stands for a file that could not be opened.
ReadPcx read_pcx(std::uint8_t mode, std::optional<platform::FileHandle> file,
                 PcxPixelArea destination);

// The first 768 bytes of the reader buffer: the palette that modes 2 and 3 read.
std::span<const std::uint8_t, pcx_palette_bytes> pcx_reader_palette();

void reset_pcx_reader_state();

}  // namespace files
