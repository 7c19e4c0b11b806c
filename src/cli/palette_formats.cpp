#include "cli/palette_formats.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <vector>

#include "cli/png_file.h"

namespace cli {

namespace {

constexpr std::size_t raw_bytes = 768;
constexpr std::string_view jasc_header = "JASC-PAL";

std::vector<std::string> lines_of(const Bytes& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::uint8_t byte : bytes) {
    if (byte == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (byte != '\r') {
      line.push_back(static_cast<char>(byte));
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Three whole numbers 0..255 at the start of the text, separated by blanks.
bool three_components(std::string_view text, Rgb& colour) {
  int values[3] = {0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int& value : values) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    const auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc{} || value < 0 || value > 255) return false;
    p = next;
  }
  if (p < end && *p != ' ' && *p != '\t') return false;
  colour = {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
            static_cast<std::uint8_t>(values[2])};
  return true;
}

void put_colour(DacPalette& palette, std::size_t entry, const Rgb& colour) {
  palette[3 * entry] = to_6_bits(colour.red);
  palette[3 * entry + 1] = to_6_bits(colour.green);
  palette[3 * entry + 2] = to_6_bits(colour.blue);
}

Failure line_failure(const std::filesystem::path& name, std::size_t line, const std::string& what) {
  return Failure(name, "line " + std::to_string(line + 1) + ": " + what);
}

// The program reads pal.pal as far as it reaches and keeps the low six bits of a value.
DacPalette read_raw(const Bytes& bytes, const std::filesystem::path& name) {
  if (bytes.empty()) throw Failure(name, "an empty palette file");
  DacPalette palette{};
  const std::size_t count = std::min(bytes.size(), raw_bytes);
  for (std::size_t i = 0; i < count; ++i) palette[i] = bytes[i] & 63;
  return palette;
}

DacPalette read_jasc(const Bytes& bytes, const std::filesystem::path& name) {
  const std::vector<std::string> lines = lines_of(bytes);
  if (lines.size() < 3 || trimmed(lines[0]) != jasc_header) {
    throw Failure(name, "not a JASC-PAL palette");
  }
  if (trimmed(lines[1]) != "0100") throw line_failure(name, 1, "not version 0100 of JASC-PAL");
  int count = 0;
  const std::string_view count_text = trimmed(lines[2]);
  const auto [end, error] =
      std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  if (error != std::errc{} || end != count_text.data() + count_text.size() || count < 1 ||
      count > 256) {
    throw line_failure(name, 2, "the number of colours is not 1..256");
  }
  if (lines.size() < 3 + static_cast<std::size_t>(count)) {
    throw Failure(name, "holds fewer colours than its header says");
  }
  DacPalette palette{};
  for (int k = 0; k < count; ++k) {
    Rgb colour;
    const std::size_t line = 3 + static_cast<std::size_t>(k);
    if (!three_components(trimmed(lines[line]), colour)) {
      throw line_failure(name, line, "not three values 0..255");
    }
    put_colour(palette, static_cast<std::size_t>(k), colour);
  }
  return palette;
}

DacPalette read_gimp(const Bytes& bytes, const std::filesystem::path& name) {
  const std::vector<std::string> lines = lines_of(bytes);
  if (lines.empty() || trimmed(lines[0]) != "GIMP Palette") {
    throw Failure(name, "not a GIMP palette");
  }
  DacPalette palette{};
  std::size_t entries = 0;
  for (std::size_t line = 1; line < lines.size(); ++line) {
    const std::string_view text = trimmed(lines[line]);
    if (text.empty() || text[0] == '#' || text.starts_with("Name:") ||
        text.starts_with("Columns:")) {
      continue;
    }
    Rgb colour;
    if (!three_components(text, colour)) throw line_failure(name, line, "not three values 0..255");
    if (entries == 256) throw line_failure(name, line, "more than 256 colours");
    put_colour(palette, entries++, colour);
  }
  return palette;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

DacPalette read_hex(const Bytes& bytes, const std::filesystem::path& name) {
  const std::vector<std::string> lines = lines_of(bytes);
  DacPalette palette{};
  std::size_t entries = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    std::string_view text = trimmed(lines[line]);
    if (text.empty()) continue;
    if (text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return hex_digit(c) >= 0; })) {
      throw line_failure(name, line, "not a colour RRGGBB");
    }
    if (entries == 256) throw line_failure(name, line, "more than 256 colours");
    const auto component = [&](int at) {
      return static_cast<std::uint8_t>(hex_digit(text[at]) * 16 + hex_digit(text[at + 1]));
    };
    put_colour(palette, entries++, {component(0), component(2), component(4)});
  }
  if (entries == 0) throw Failure(name, "holds no colours");
  return palette;
}

// Each of the 16 x 16 cells gives its centre pixel's colour.
DacPalette read_swatch(const Bytes& bytes, const std::filesystem::path& name) {
  const PngImage image = decode_png(bytes, name);
  if (image.width != image.height || image.width % 16 != 0) {
    throw Failure(name, "not a palette swatch: a square PNG of 16 x 16 cells");
  }
  const int cell = image.width / 16;
  DacPalette palette{};
  for (int k = 0; k < 256; ++k) {
    const int x = (k % 16) * cell + cell / 2;
    const int y = (k / 16) * cell + cell / 2;
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x);
    if (image.indexed) {
      put_colour(palette, static_cast<std::size_t>(k), image.palette[image.indices[at]]);
    } else {
      const PngImage::Rgba& pixel = image.rgba[at];
      put_colour(palette, static_cast<std::size_t>(k), {pixel.red, pixel.green, pixel.blue});
    }
  }
  return palette;
}

Rgb colour_at(const DacPalette& palette, int k) {
  const auto entry = static_cast<std::size_t>(k) * 3;
  return {to_8_bits(palette[entry]), to_8_bits(palette[entry + 1]), to_8_bits(palette[entry + 2])};
}

Bytes text_bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes write_jasc(const DacPalette& palette) {
  std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
  for (int k = 0; k < 256; ++k) {
    const Rgb c = colour_at(palette, k);
    text += std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) +
            "\r\n";
  }
  return text_bytes(text);
}

Bytes write_gimp(const DacPalette& palette, const std::string& name) {
  std::string clean;
  for (const char c : name) clean.push_back(c == '\n' || c == '\r' ? ' ' : c);
  std::string text = "GIMP Palette\nName: " + clean + "\nColumns: 16\n#\n";
  char line[40];
  for (int k = 0; k < 256; ++k) {
    const Rgb c = colour_at(palette, k);
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", c.red, c.green, c.blue, k);
    text += line;
  }
  return text_bytes(text);
}

Bytes write_hex(const DacPalette& palette) {
  std::string text;
  char line[8];
  for (int k = 0; k < 256; ++k) {
    const Rgb c = colour_at(palette, k);
    std::snprintf(line, sizeof line, "%02x%02x%02x\n", c.red, c.green, c.blue);
    text += line;
  }
  return text_bytes(text);
}

Bytes write_swatch(const DacPalette& palette) {
  IndexedImage image;
  image.width = 16 * swatch_cell;
  image.height = 16 * swatch_cell;
  image.palette = palette_vector(palette);
  image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      image.pixels[static_cast<std::size_t>(y * image.width + x)] =
          static_cast<std::uint8_t>((y / swatch_cell) * 16 + x / swatch_cell);
    }
  }
  return encode_png(image);
}

}  // namespace

bool is_jasc(const Bytes& bytes) {
  return bytes.size() >= jasc_header.size() &&
         std::equal(jasc_header.begin(), jasc_header.end(), bytes.begin());
}

bool palette_format_of(const std::filesystem::path& path, PaletteFormat& format) {
  const std::string extension = extension_of(path);
  if (extension == "pal")
    format = PaletteFormat::raw;
  else if (extension == "gpl")
    format = PaletteFormat::gimp;
  else if (extension == "hex")
    format = PaletteFormat::hex;
  else if (extension == "png")
    format = PaletteFormat::swatch;
  else
    return false;
  return true;
}

DacPalette read_palette(const Bytes& bytes, PaletteFormat format,
                        const std::filesystem::path& name) {
  switch (format) {
    case PaletteFormat::raw:
      return is_jasc(bytes) ? read_jasc(bytes, name) : read_raw(bytes, name);
    case PaletteFormat::jasc:
      return read_jasc(bytes, name);
    case PaletteFormat::gimp:
      return read_gimp(bytes, name);
    case PaletteFormat::hex:
      return read_hex(bytes, name);
    case PaletteFormat::swatch:
      return read_swatch(bytes, name);
  }
  return {};
}

DacPalette read_palette_file(const std::filesystem::path& path) {
  PaletteFormat format;
  if (!palette_format_of(path, format)) {
    throw Failure(path, "not a palette file (.pal, .gpl, .hex or a swatch .png)");
  }
  return read_palette(read_input(path), format, path);
}

Bytes write_palette(const DacPalette& palette, PaletteFormat format, const std::string& name) {
  switch (format) {
    case PaletteFormat::raw:
      return Bytes(palette.begin(), palette.end());
    case PaletteFormat::jasc:
      return write_jasc(palette);
    case PaletteFormat::gimp:
      return write_gimp(palette, name);
    case PaletteFormat::hex:
      return write_hex(palette);
    case PaletteFormat::swatch:
      return write_swatch(palette);
  }
  return {};
}

}  // namespace cli
