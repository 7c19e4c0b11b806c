/*
 * Recognises a palette by its bytes, turns it into 8-bit colours with a count, and writes such
 * colours back out in a chosen form. read_palette is the hub: it tries the signatures in a fixed
 * order, then the extension, and hands the bytes to one reader, which returns a PaletteReading or
 * throws a Failure naming the file. The variants that take a path are thin layers over it. In the
 * other direction palette_output_format picks a format from an extension and write_palette passes
 * the colours to the matching writer. Nothing is kept between calls.
 */
#include "cli/palette_formats.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/png_file.h"
#include "palette/jasc_palette.h"

namespace cli {

namespace {

constexpr std::size_t raw_bytes = 768;
constexpr std::size_t most_colours = 256;
constexpr std::string_view gimp_header = "GIMP Palette";
constexpr std::string_view riff_mark = "RIFF";
constexpr std::string_view riff_palette_mark = "PAL ";
constexpr std::string_view riff_data_mark = "data";
constexpr std::uint16_t riff_palette_version = 0x0300;

// The length is tested before the comparison, so a file shorter than the mark gives false instead
// of a read past its end.
bool begins_with(const Bytes& bytes, std::string_view text, std::size_t at = 0) {
  return bytes.size() >= at + text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Blank lines are kept so that an index plus 1 is the line number in a message. Carriage returns
// are dropped wherever they stand, and a last line without a newline still counts: "a\r\n\nb"
// gives "a", "" and "b".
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

// Takes the line number counted from 1; the readers hold an index from 0 and pass line + 1.
Failure line_failure(const std::filesystem::path& name, std::size_t line, const std::string& what) {
  return Failure(name, "line " + std::to_string(line) + ": " + what);
}

// Raw bytes: the program reads pal.pal as far as it reaches and keeps the low six bits
// of a value; 8-bit bytes are the colours as they are.
PaletteReading read_raw(const Bytes& bytes, RawDepth depth, const std::filesystem::path& name) {
  if (bytes.empty()) throw Failure(name, "an empty palette file");
  // A longer file is cut at 768 bytes and a shorter one is filled up with zeros in values. 300
  // bytes give 100 entries from the file and 156 of zeros, and the count stays at its default of
  // 256.
  const std::size_t count = std::min(bytes.size(), raw_bytes);
  const auto first = bytes.begin();
  const auto last = first + static_cast<std::ptrdiff_t>(count);
  // By content, a single value of 64 or more makes the whole palette 8-bit. A very dark 8-bit
  // palette with no value above 63 is therefore taken as 6-bit unless the caller gives the depth.
  const bool six = depth == RawDepth::six ||
                   (depth == RawDepth::by_content &&
                    std::all_of(first, last, [](std::uint8_t value) { return value <= 63; }));
  Bytes values(raw_bytes, 0);
  std::copy(first, last, values.begin());
  PaletteReading reading;
  reading.format = six ? PaletteFormat::raw6 : PaletteFormat::raw8;
  for (std::size_t k = 0; k < most_colours; ++k) {
    const auto value = [&](std::size_t c) {
      const std::uint8_t byte = values[3 * k + c];
      // The mask matters when 6 bits are asked for by the caller: 200 becomes 8 before it is
      // widened. By content the values are at most 63 already.
      return six ? to_8_bits(byte & 63) : byte;
    };
    reading.palette.colours[k] = {value(0), value(1), value(2)};
  }
  return reading;
}

// The line number of the reading is used for bad_colour alone; the other texts name a fixed line
// or none.
std::string jasc_fault_text(const palette::JascReading& reading) {
  using palette::JascFault;
  switch (reading.fault) {
    case JascFault::none:
      break;
    case JascFault::not_jasc:
      return "not a JASC-PAL palette";
    case JascFault::not_version_0100:
      return "line 2: not version 0100 of JASC-PAL";
    case JascFault::bad_count:
      return "line 3: the number of colours is not 1..256";
    case JascFault::too_few_colours:
      return "holds fewer colours than its header says";
    case JascFault::bad_colour:
      return "line " + std::to_string(reading.line) + ": not three values 0..255";
  }
  return {};
}

PaletteReading read_jasc(const Bytes& bytes, const std::filesystem::path& name) {
  const palette::JascReading jasc = palette::read_jasc_palette(bytes);
  if (jasc.fault != palette::JascFault::none) throw Failure(name, jasc_fault_text(jasc));
  PaletteReading reading;
  reading.format = PaletteFormat::jasc;
  reading.palette.count = jasc.count;
  reading.palette.colours = jasc.colours;
  return reading;
}

PaletteReading read_gimp(const Bytes& bytes, const std::filesystem::path& name) {
  const std::vector<std::string> lines = lines_of(bytes);
  // A file gets here when it merely begins with the header or is named .gpl, so the whole first
  // line is compared again.
  if (lines.empty() || palette::trimmed_line(lines[0]) != gimp_header) {
    throw Failure(name, "not a GIMP palette");
  }
  PaletteReading reading;
  reading.format = PaletteFormat::gimp;
  std::size_t entries = 0;
  for (std::size_t line = 1; line < lines.size(); ++line) {
    const std::string_view text = palette::trimmed_line(lines[line]);
    // These lines are skipped wherever they stand, not just at the top; any other line has to be a
    // colour.
    if (text.empty() || text[0] == '#' || text.starts_with("Name:") ||
        text.starts_with("Columns:")) {
      continue;
    }
    Rgb colour;
    if (!palette::read_colour_line(text, colour)) {
      throw line_failure(name, line + 1, "not three values 0..255");
    }
    // Tested before the store, so 256 colours pass and the 257th is refused instead of being
    // written past the end of the table.
    if (entries == most_colours) throw line_failure(name, line + 1, "more than 256 colours");
    reading.palette.colours[entries++] = colour;
  }
  if (entries == 0) throw Failure(name, "holds no colours");
  reading.palette.count = entries;
  return reading;
}

// The -1 marks a character that is no digit. hex_colour_digits tests for it first, so the
// arithmetic in read_hex does not meet it.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// RRGGBB or RRGGBBAA, with or without a leading '#'; the digits alone.
bool hex_colour_digits(std::string_view& text) {
  // The '#' is taken off the caller's own view, so after a true result position 0 is the first
  // digit. The view may be shortened after a false result too.
  if (text.starts_with('#')) text.remove_prefix(1);
  return (text.size() == 6 || text.size() == 8) &&
         std::all_of(text.begin(), text.end(), [](char c) { return hex_digit(c) >= 0; });
}

// One bad line makes the whole file not hex, and so does a file of blank lines alone. read_palette
// then goes by the extension, and for a .hex file read_hex names the line at fault.
bool looks_like_hex(const Bytes& bytes) {
  bool any = false;
  for (const std::string& line : lines_of(bytes)) {
    std::string_view text = palette::trimmed_line(line);
    if (text.empty()) continue;
    if (!hex_colour_digits(text)) return false;
    any = true;
  }
  return any;
}

// The alpha of RRGGBBAA is left aside: the DAC has none.
PaletteReading read_hex(const Bytes& bytes, const std::filesystem::path& name) {
  const std::vector<std::string> lines = lines_of(bytes);
  PaletteReading reading;
  reading.format = PaletteFormat::hex;
  std::size_t entries = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    std::string_view text = palette::trimmed_line(lines[line]);
    if (text.empty()) continue;
    if (!hex_colour_digits(text)) {
      throw line_failure(name, line + 1, "not a colour RRGGBB or RRGGBBAA");
    }
    if (entries == most_colours) throw line_failure(name, line + 1, "more than 256 colours");
    // Two neighbouring digits make one value: in ff8000, component(2) reads 8 and 0 and gives 8 *
    // 16 + 0 = 128.
    const auto component = [&](std::size_t at) {
      return static_cast<std::uint8_t>(hex_digit(text[at]) * 16 + hex_digit(text[at + 1]));
    };
    reading.palette.colours[entries++] = {component(0), component(2), component(4)};
  }
  if (entries == 0) throw Failure(name, "holds no colours");
  reading.palette.count = entries;
  return reading;
}

// Lowest byte first. The top byte is made unsigned before its shift, because 128 or more moved up
// by 24 does not fit a signed int. Bounds are the caller's duty: at + 3 must lie inside the bytes.
std::uint32_t dword_at(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t word_at(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The Microsoft RIFF palette: "RIFF", its size, "PAL ", then chunks of a four-letter
// name and a size, padded to an even length. The "data" chunk holds the version 0x0300,
// the number of entries and each entry as red, green, blue and a flag byte.
PaletteReading read_riff(const Bytes& bytes, const std::filesystem::path& name) {
  if (bytes.size() < 12 || !begins_with(bytes, riff_palette_mark, 8)) {
    throw Failure(name, "a RIFF file that is not a palette");
  }
  // The stated size counts from byte 8. The smaller of that end and the real length bounds the
  // walk, so trailing bytes are ignored and too large a size cannot lead past the buffer.
  const std::size_t end = std::min<std::size_t>(bytes.size(), 8 + std::size_t{dword_at(bytes, 4)});
  std::size_t at = 12;
  while (at + 8 <= end) {
    const std::size_t size = dword_at(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body at or below end, so the subtraction cannot wrap, and size is
    // compared with what is left before it is added to a position.
    if (size > end - body) throw Failure(name, "damaged RIFF palette: a chunk runs past its end");
    if (!begins_with(bytes, riff_data_mark, at)) {
      // The pad byte is not part of the stated size: a chunk of 5 bytes moves on by 6.
      at = body + size + (size & 1);
      continue;
    }
    // The version and the count take four bytes, which must be there before word_at reads the
    // count at body + 2.
    if (size < 4)
      throw Failure(name,
                    "damaged RIFF palette: a data chunk of " + std::to_string(size) + " bytes");
    const std::size_t count = word_at(bytes, body + 2);
    if (count == 0) throw Failure(name, "holds no colours");
    if (count > most_colours) {
      throw Failure(name, "holds " + std::to_string(count) + " colours; at most 256 are read");
    }
    // 256 entries need 4 + 4 * 256 = 1028 bytes. A larger chunk is accepted and its surplus left
    // unread; with a smaller one the loop below would run beyond the chunk.
    if (4 + 4 * count > size) {
      throw Failure(name, "damaged RIFF palette: " + std::to_string(count) +
                              " entries in a data chunk of " + std::to_string(size) + " bytes");
    }
    PaletteReading reading;
    reading.format = PaletteFormat::riff;
    reading.palette.count = count;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t entry = body + 4 + 4 * k;
      reading.palette.colours[k] = {bytes[entry], bytes[entry + 1], bytes[entry + 2]};
    }
    return reading;
  }
  throw Failure(name, "a RIFF palette without its data chunk");
}

// Each of the 16 x 16 cells gives its centre pixel's colour.
PaletteReading read_swatch(const Bytes& bytes, const std::filesystem::path& name) {
  const PngImage image = decode_png(bytes, name);
  if (image.width != image.height || image.width % 16 != 0) {
    throw Failure(name, "not a palette swatch: a square PNG of 16 x 16 cells");
  }
  const int cell = image.width / 16;
  PaletteReading reading;
  reading.format = PaletteFormat::swatch;
  for (int k = 0; k < 256; ++k) {
    // k runs along each row of cells. In a 128 x 128 picture a cell is 8 wide, so k = 17 is column
    // 1, row 1 and reads x = 12, y = 12.
    const int x = (k % 16) * cell + cell / 2;
    const int y = (k / 16) * cell + cell / 2;
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x);
    Rgb& colour = reading.palette.colours[static_cast<std::size_t>(k)];
    // decode_png has refused any index beyond the palette, so the lookup needs no test of its own.
    if (image.indexed) {
      colour = image.palette[image.indices[at]];
    } else {
      const PngImage::Rgba& pixel = image.rgba[at];
      colour = {pixel.red, pixel.green, pixel.blue};
    }
  }
  return reading;
}

Bytes text_bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// The raw form has no place for a count, so the whole table is written whatever count says. The
// same holds for write_raw8.
Bytes write_raw6(const PaletteColours& palette) {
  const DacPalette dac = dac_from_palette(palette.colours);
  return Bytes(dac.begin(), dac.end());
}

Bytes write_raw8(const PaletteColours& palette) {
  Bytes bytes;
  for (const Rgb& c : palette.colours) bytes.insert(bytes.end(), {c.red, c.green, c.blue});
  return bytes;
}

// The third line must agree with the number of colour lines after it; both come from count.
Bytes write_jasc(const PaletteColours& palette) {
  std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(palette.count) + "\r\n";
  for (std::size_t k = 0; k < palette.count; ++k) {
    const Rgb& c = palette.colours[k];
    text += std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) +
            "\r\n";
  }
  return text_bytes(text);
}

Bytes write_gimp(const PaletteColours& palette, const std::string& name) {
  std::string clean;
  // A line break inside the name would start a new line, which read_gimp could take for a bad
  // colour, so it becomes a space.
  for (const char c : name) clean.push_back(c == '\n' || c == '\r' ? ' ' : c);
  std::string text = "GIMP Palette\nName: " + clean + "\nColumns: 16\n#\n";
  char line[40];
  for (std::size_t k = 0; k < palette.count; ++k) {
    const Rgb& c = palette.colours[k];
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", c.red, c.green, c.blue, k);
    text += line;
  }
  return text_bytes(text);
}

Bytes write_hex(const PaletteColours& palette) {
  std::string text;
  // Exactly enough for six digits, the newline and the terminating zero.
  char line[8];
  for (std::size_t k = 0; k < palette.count; ++k) {
    const Rgb& c = palette.colours[k];
    std::snprintf(line, sizeof line, "%02x%02x%02x\n", c.red, c.green, c.blue);
    text += line;
  }
  return text_bytes(text);
}

// The counterpart of dword_at, lowest byte first: 1028 goes out as 04 04 00 00.
void put_dword(Bytes& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void put_word(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

Bytes write_riff(const PaletteColours& palette) {
  // Four bytes for version and count, then four an entry. The sum is a multiple of four, so the
  // chunk needs no pad byte.
  const auto data_size = static_cast<std::uint32_t>(4 + 4 * palette.count);
  Bytes bytes(riff_mark.begin(), riff_mark.end());
  // Counts what follows this field: the form name (4), the chunk's name and size (8) and its body.
  // For 256 colours that is 1040, in a file of 1048 bytes.
  put_dword(bytes, 4 + 8 + data_size);
  bytes.insert(bytes.end(), riff_palette_mark.begin(), riff_palette_mark.end());
  bytes.insert(bytes.end(), riff_data_mark.begin(), riff_data_mark.end());
  put_dword(bytes, data_size);
  put_word(bytes, riff_palette_version);
  put_word(bytes, static_cast<std::uint16_t>(palette.count));
  for (std::size_t k = 0; k < palette.count; ++k) {
    const Rgb& c = palette.colours[k];
    bytes.insert(bytes.end(), {c.red, c.green, c.blue, 0});
  }
  return bytes;
}

Bytes write_swatch(const PaletteColours& palette) {
  IndexedImage image;
  image.width = 16 * swatch_cell;
  image.height = 16 * swatch_cell;
  // The table goes in whole, regardless of count, since the pixels below use each index from 0 to
  // 255.
  image.palette.assign(palette.colours.begin(), palette.colours.end());
  image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The inverse of read_swatch: pixel (12, 12) lies in cell (1, 1) and gets 1 * 16 + 1 = 17.
      image.pixels[static_cast<std::size_t>(y * image.width + x)] =
          static_cast<std::uint8_t>((y / swatch_cell) * 16 + x / swatch_cell);
    }
  }
  return encode_png(image);
}

}  // namespace

// These are the five tests that read_palette makes before it looks at the extension, so the two
// must change together. RIFF is matched by its first mark alone; read_riff may still refuse the
// file.
bool has_palette_signature(const Bytes& bytes) {
  return is_png(bytes) || begins_with(bytes, riff_mark) ||
         palette::begins_with_jasc_header(bytes) || begins_with(bytes, gimp_header) ||
         looks_like_hex(bytes);
}

bool is_palette_extension(const std::string& extension) {
  return extension == "pal" || extension == "gpl" || extension == "hex";
}

// Content goes before the name, so JASC text in a .pal file is not read as raw bytes. The raw form
// comes last because read_raw takes anything but an empty file. The depth matters to that reader
// alone.
PaletteReading read_palette(const Bytes& bytes, const std::filesystem::path& name, RawDepth depth) {
  if (is_png(bytes)) return read_swatch(bytes, name);
  if (begins_with(bytes, riff_mark)) return read_riff(bytes, name);
  if (palette::begins_with_jasc_header(bytes)) return read_jasc(bytes, name);
  if (begins_with(bytes, gimp_header)) return read_gimp(bytes, name);
  if (looks_like_hex(bytes)) return read_hex(bytes, name);
  const std::string extension = extension_of(name);
  if (extension == "gpl") return read_gimp(bytes, name);
  if (extension == "hex") return read_hex(bytes, name);
  if (extension == "pal" || bytes.size() == raw_bytes) return read_raw(bytes, depth, name);
  throw Failure(name,
                "not a palette (JASC-PAL, GIMP, hex, RIFF, a swatch PNG or 768 bytes of R, G, B)");
}

PaletteReading read_palette_colours(const std::filesystem::path& path, RawDepth depth) {
  return read_palette(read_input(path), path, depth);
}

// Goes through 8-bit colours even for a 6-bit file, and drops the format and the count.
DacPalette read_palette_file(const std::filesystem::path& path, RawDepth depth) {
  return dac_from_palette(read_palette_colours(path, depth).palette.colours);
}

// No extension leads to raw8, jasc or riff; a caller has to name those to write_palette itself.
// When the result is false, format is left as it was.
bool palette_output_format(const std::filesystem::path& path, PaletteFormat& format) {
  const std::string extension = extension_of(path);
  if (extension == "pal")
    format = PaletteFormat::raw6;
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

// The name is used by the GIMP writer alone. The empty result after the switch is for a value
// outside the enumeration.
Bytes write_palette(const PaletteColours& palette, PaletteFormat format, const std::string& name) {
  switch (format) {
    case PaletteFormat::raw6:
      return write_raw6(palette);
    case PaletteFormat::raw8:
      return write_raw8(palette);
    case PaletteFormat::jasc:
      return write_jasc(palette);
    case PaletteFormat::gimp:
      return write_gimp(palette, name);
    case PaletteFormat::hex:
      return write_hex(palette);
    case PaletteFormat::riff:
      return write_riff(palette);
    case PaletteFormat::swatch:
      return write_swatch(palette);
  }
  return {};
}

std::string palette_format_name(PaletteFormat format) {
  switch (format) {
    case PaletteFormat::raw6:
      return "palette of the program (raw 6-bit R, G, B)";
    case PaletteFormat::raw8:
      return "raw palette of 8-bit R, G, B";
    case PaletteFormat::jasc:
      return "JASC-PAL palette";
    case PaletteFormat::gimp:
      return "GIMP palette";
    case PaletteFormat::hex:
      return "hex palette";
    case PaletteFormat::riff:
      return "RIFF palette";
    case PaletteFormat::swatch:
      return "swatch palette";
  }
  return {};
}

}  // namespace cli
