// PCX files as other programs write and read them, made without our own coder: a
// writer with the header fields and run-length choices of common image editors and
// libraries, and a reader that decodes scan line by scan line as the strict ones do.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace files_testing {

using Bytes = std::vector<std::uint8_t>;
using Palette8 = std::array<std::uint8_t, 768>;

struct ForeignPcx {
  std::uint8_t manufacturer = 10;
  std::uint8_t version = 5;
  std::uint8_t encoding = 1;
  std::uint8_t bits_per_pixel = 8;
  std::uint16_t x_min = 0;
  std::uint16_t y_min = 0;
  std::uint16_t width = 320;
  std::uint16_t height = 200;
  std::uint16_t dpi = 72;  // editors write 72, 96 or 300 here
  std::uint8_t planes = 1;
  std::uint16_t bytes_per_line = 320;
  std::uint16_t palette_info = 1;
  // Some writers keep the first 16 colours in the header's EGA palette too.
  bool ega_palette_filled = false;
  // Some code the picture as one stream, so that a run goes on into the next line.
  bool runs_across_lines = false;
  // Some write two equal pixels below 192 as two bytes rather than a count.
  bool pairs_as_two_bytes = false;
  bool palette_at_end = true;
};

// A PCX file's palette of 8 bits a value as the VGA's 6 bits take it.
inline Palette8 divided_by_4(const Palette8& palette) {
  Palette8 out{};
  std::transform(palette.begin(), palette.end(), out.begin(),
                 [](std::uint8_t v) { return static_cast<std::uint8_t>(v >> 2); });
  return out;
}

inline void put_word(Bytes& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Codes the values; a count byte is 0xC0 | n for n = 1..63.
inline void code_runs(Bytes& out, const std::uint8_t* values, std::size_t count,
                      const ForeignPcx& how) {
  std::size_t i = 0;
  while (i < count) {
    std::size_t n = 1;
    while (i + n < count && n < 63 && values[i + n] == values[i]) ++n;
    const std::uint8_t v = values[i];
    if (n == 1 && v < 0xC0) {
      out.push_back(v);
    } else if (n == 2 && v < 0xC0 && how.pairs_as_two_bytes) {
      out.push_back(v);
      out.push_back(v);
    } else {
      out.push_back(static_cast<std::uint8_t>(0xC0 | n));
      out.push_back(v);
    }
    i += n;
  }
}

// pixels: bytes_per_line x height bytes, row by row.
inline Bytes write_foreign_pcx(const Bytes& pixels, const Palette8& palette,
                               const ForeignPcx& how = {}) {
  Bytes out(128, 0);
  out[0] = how.manufacturer;
  out[1] = how.version;
  out[2] = how.encoding;
  out[3] = how.bits_per_pixel;
  put_word(out, 4, how.x_min);
  put_word(out, 6, how.y_min);
  put_word(out, 8, static_cast<std::uint16_t>(how.x_min + how.width - 1));
  put_word(out, 10, static_cast<std::uint16_t>(how.y_min + how.height - 1));
  put_word(out, 12, how.dpi);
  put_word(out, 14, how.dpi);
  if (how.ega_palette_filled) {
    for (int i = 0; i < 48; ++i) out[16 + i] = palette[i];
  }
  out[65] = how.planes;
  put_word(out, 66, how.bytes_per_line);
  put_word(out, 68, how.palette_info);
  const std::size_t line = static_cast<std::size_t>(how.bytes_per_line) * how.planes;
  if (how.runs_across_lines) {
    code_runs(out, pixels.data(), pixels.size(), how);
  } else {
    for (std::size_t at = 0; at + line <= pixels.size(); at += line) {
      code_runs(out, pixels.data() + at, line, how);
    }
  }
  if (how.palette_at_end) {
    out.push_back(12);
    out.insert(out.end(), palette.begin(), palette.end());
  }
  return out;
}

// Reads a 320 x 200 file of one 8-bit plane as the strict readers do: every scan line
// decoded on its own, a count byte 0xC0 | n giving n, a run that would cross the end of
// its line refused, the palette taken only behind the mark 12.
struct ForeignReading {
  Bytes pixels;
  Palette8 palette;
};

inline std::optional<ForeignReading> read_foreign_pcx(const Bytes& file) {
  if (file.size() < 128 + 769 || file[0] != 10 || file[2] != 1 || file[3] != 8 || file[65] != 1) {
    return std::nullopt;
  }
  const int width = (file[8] | file[9] << 8) - (file[4] | file[5] << 8) + 1;
  const int height = (file[10] | file[11] << 8) - (file[6] | file[7] << 8) + 1;
  const int bytes_per_line = file[66] | file[67] << 8;
  if (width != 320 || height != 200 || bytes_per_line != 320) return std::nullopt;
  const std::size_t palette_mark = file.size() - 769;
  if (file[palette_mark] != 12) return std::nullopt;
  ForeignReading reading;
  std::size_t at = 128;
  for (int row = 0; row < height; ++row) {
    Bytes line;
    while (line.size() < static_cast<std::size_t>(bytes_per_line)) {
      if (at >= palette_mark) return std::nullopt;
      std::uint8_t byte = file[at++];
      std::size_t n = 1;
      if ((byte & 0xC0) == 0xC0) {
        n = byte & 0x3F;
        if (at >= palette_mark) return std::nullopt;
        byte = file[at++];
      }
      if (line.size() + n > static_cast<std::size_t>(bytes_per_line)) return std::nullopt;
      line.insert(line.end(), n, byte);
    }
    reading.pixels.insert(reading.pixels.end(), line.begin(), line.end());
  }
  if (at != palette_mark) return std::nullopt;
  std::copy(file.begin() + static_cast<std::ptrdiff_t>(palette_mark) + 1, file.end(),
            reading.palette.begin());
  return reading;
}

}  // namespace files_testing
