/*
 * Describes a file in a few lines of text for the info subcommand. describe_file reads the bytes
 * once, settles the kind by signature or extension and passes them to one describe function, which
 * decodes them with the readers the converters use and reports what came out. A file that fails
 * its checks ends in a Failure instead of a description. The small helpers at the top format
 * sizes, counts and palettes, so that the kinds share their wording.
 */
#include "cli/file_info.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "cli/aseprite_file.h"
#include "cli/font_image.h"
#include "cli/object_sheet.h"
#include "cli/palette_formats.h"
#include "cli/picture_files.h"
#include "cli/png_file.h"
#include "core/sizes.h"
#include "core/state.h"
#include "pictures/exit_picture.h"

namespace cli {

namespace {

std::string size_text(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Zero takes the plural too, as in "0 objects". The third argument is for words that do not just
// add an s, such as "entry" and "entries"; left empty, the s is added.
std::string plural(std::size_t count, const std::string& word, const std::string& words = {}) {
  if (count == 1) return "1 " + word;
  return std::to_string(count) + " " + (words.empty() ? word + "s" : words);
}

// "0-9 16x16, 10 32x32": runs of objects of one size.
std::string object_sizes(const std::vector<SpriteObject>& objects) {
  // Each pass of the outer loop prints one run. With ten 16x16 objects and then a 32x32 one, last
  // moves from 0 to 9 and gives "0-9 16x16"; the next run starts at 10, where last stays equal to
  // first and no dash is written. Numbers count from 0.
  std::string text;
  std::size_t first = 0;
  while (first < objects.size()) {
    std::size_t last = first;
    while (last + 1 < objects.size() && objects[last + 1].size_index == objects[first].size_index) {
      ++last;
    }
    if (!text.empty()) text += ", ";
    text += std::to_string(first);
    if (last > first) text.append("-").append(std::to_string(last));
    text.append(" ").append(size_text(objects[first].width, objects[first].height));
    first = last + 1;
  }
  return text;
}

std::size_t distinct_colours(const DacPalette& palette) {
  std::set<std::uint32_t> colours;
  for (std::size_t k = 0; k < 256; ++k) {
    // The three components are packed into one number, eight bits apart so that they cannot
    // overlap: 63, 0, 0 becomes 0x3F0000. The set then drops the repeats.
    colours.insert((palette[3 * k] << 16) | (palette[3 * k + 1] << 8) | palette[3 * k + 2]);
  }
  return colours.size();
}

std::string palette_line(const DacPalette& palette) {
  return "  palette: 256 entries of 6 bits, " +
         plural(distinct_colours(palette), "distinct colour") + "\n";
}

std::string describe_object_file(const std::filesystem::path& path, const Bytes& bytes) {
  const ObjectFile file = read_object_file(bytes, path);
  std::string text = path.string() + ": Z4 object file, " + plural(file.objects.size(), "object") +
                     ", highlighted " + std::to_string(file.highlighted) + ", " +
                     std::to_string(file.bytes_used) + " bytes used\n";
  if (!file.objects.empty())
    text.append("  objects: ").append(object_sizes(file.objects)).append("\n");
  // A spare word of 0 is what object_file_bytes writes, so the line appears only for a file that
  // holds something else there.
  if (file.spare_word != 0) {
    text.append("  spare word: ").append(std::to_string(file.spare_word)).append("\n");
  }
  return text + palette_line(file.palette);
}

std::string describe_pcp(const std::filesystem::path& path, const Bytes& bytes) {
  // The check comes first because the text below promises that the picture unpacks in place; an
  // empty fault text means that nothing was found wrong.
  const PcpCheck check = check_pcp(bytes);
  const std::string fault = pcp_fault_text(check, bytes.size());
  if (!fault.empty()) throw Failure(path, fault);
  // The first two bytes as a word, low byte first: 0x34 then 0x12 gives 0x1234. It is at most
  // 0xFFFF, so the text takes six characters and its closing zero, which fit in mark_text.
  const auto mark = bytes.size() < 2 ? 0 : bytes[0] | (bytes[1] << 8);
  char mark_text[8];
  std::snprintf(mark_text, sizeof mark_text, "0x%04X", mark);
  std::string text = path.string() + ": PCP packed picture, 320x200 with a palette of 8 bits, " +
                     std::to_string(bytes.size()) + " bytes, unpacks in place\n";
  text += std::string("  first word ") + mark_text +
          (mark == pictures::exit_picture_mark ? ": start-up takes it as dorn.pcp\n"
                                               : ": start-up would not take it as dorn.pcp\n");
  return text;
}

std::string describe_pcx(const std::filesystem::path& path, const Bytes& bytes) {
  const IndexedImage image = picture_of_pcx(bytes, path);
  // The decoded picture is encoded again and compared byte for byte, so a file with the same
  // pixels but packed differently does not count as written by the export.
  const bool ours = pcx_of_picture(image) == bytes;
  DacPalette palette{};
  // The palette is reduced to 6 bits before its colours are counted, so shades that differ only in
  // their lowest two bits merge: 252 and 255 both become 63. The count can therefore be lower than
  // the number of colours in the file.
  for (std::size_t k = 0; k < 256; ++k) {
    palette[3 * k] = image.palette[k].red >> 2;
    palette[3 * k + 1] = image.palette[k].green >> 2;
    palette[3 * k + 2] = image.palette[k].blue >> 2;
  }
  std::string text = path.string() + ": PCX picture, 320x200 in 256 colours, " +
                     std::to_string(bytes.size()) + " bytes, F8 loads it\n";
  if (ours) text += "  written as the editor's export writes it\n";
  // Byte 2 of a PCX header is its encoding, where 0 means no run-length packing. It is read only
  // after picture_of_pcx has accepted the file.
  if (bytes[2] == 0) text += "  uncompressed: the pixels stored as they are\n";
  const auto reserved = std::count_if(image.pixels.begin(), image.pixels.end(), [](auto pixel) {
    return pixel == core::highlight_color || pixel == core::frame_color;
  });
  if (reserved > 0) {
    text.append("  ").append(plural(static_cast<std::size_t>(reserved), "pixel"));
    text.append(" of the reserved colours 170 and 171, replaced when it is loaded\n");
  }
  return text + "  palette: 256 entries as the display takes them (8 bits divided by 4), " +
         plural(distinct_colours(palette), "distinct colour") + "\n";
}

// The counterpart for 8-bit palettes, which may hold fewer than 256 entries; the loop stops at
// count so that unused entries add no colour.
std::size_t distinct_colours(const PaletteColours& palette) {
  std::set<std::uint32_t> colours;
  for (std::size_t k = 0; k < palette.count; ++k) {
    const Rgb& c = palette.colours[k];
    colours.insert(static_cast<std::uint32_t>(c.red << 16 | c.green << 8 | c.blue));
  }
  return colours.size();
}

// Which depth a raw palette was read at, and why.
std::string raw_reading(PaletteFormat format, RawDepth depth) {
  // With a depth flag the flag is the reason given. Otherwise the content decided, and 63 is the
  // highest value that 6 bits can hold.
  const bool six = format == PaletteFormat::raw6;
  if (depth != RawDepth::by_content)
    return six ? ", read as 6-bit (--raw6)" : ", read as 8-bit (--raw8)";
  return six ? ", read as 6-bit: no byte is above 63" : ", read as 8-bit: a byte is above 63";
}

std::string describe_palette(const std::filesystem::path& path, const Bytes& bytes,
                             RawDepth depth) {
  const PaletteReading reading = read_palette(bytes, path, depth);
  std::string kind = palette_format_name(reading.format);
  const bool raw = reading.format == PaletteFormat::raw6 || reading.format == PaletteFormat::raw8;
  if (raw) {
    kind += raw_reading(reading.format, depth);
    // An entry takes three bytes, so a raw file of 300 bytes fills entries 0 to 99 and the text
    // says that those from 100 on are black. These notes are for raw palettes alone, as the other
    // formats have no fixed length of 768.
    if (bytes.size() < 768) {
      kind += ", " + std::to_string(bytes.size()) + " bytes: entries from " +
              std::to_string(bytes.size() / 3) + " on are black";
    } else if (bytes.size() > 768) {
      kind += ", " + std::to_string(bytes.size()) + " bytes: the first 768 count";
    }
  }
  // A raw6 palette is converted back to 6-bit values so that it is reported in the same words as
  // the palette of an object file; the other formats are reported with their own entry count, at 8
  // bits.
  if (reading.format == PaletteFormat::raw6) {
    return path.string() + ": " + kind + "\n" +
           palette_line(dac_from_palette(reading.palette.colours));
  }
  return path.string() + ": " + kind +
         "\n  palette: " + plural(reading.palette.count, "entry", "entries") + " of 8 bits, " +
         plural(distinct_colours(reading.palette), "distinct colour") + "\n";
}

std::string describe_font(const std::filesystem::path& path, const Bytes& bytes) {
  // Called only for its Failure on a file under 2048 bytes; the table it returns is not needed.
  read_font_file(bytes, path);
  std::string text = path.string() + ": font table, 256 characters of 8x8";
  if (bytes.size() > 2048) {
    text += " (" + std::to_string(bytes.size()) + " bytes: the first 2048 are the font)";
  }
  return text + "\n";
}

// Alpha is left out, so pixels that differ only in transparency count as one colour.
std::size_t true_colours(const PngImage& image) {
  std::set<std::uint32_t> colours;
  for (const PngImage::Rgba& pixel : image.rgba) {
    colours.insert(static_cast<std::uint32_t>(pixel.red << 16 | pixel.green << 8 | pixel.blue));
  }
  return colours.size();
}

std::string describe_png(const std::filesystem::path& path, const Bytes& bytes) {
  const PngImage image = decode_png(bytes, path);
  std::string text = path.string() + ": PNG picture, " + size_text(image.width, image.height) +
                     (image.indexed ? ", indexed with " + plural(image.palette.size(),
                                                                 "palette entry", "palette entries")
                                    : ", true colour") +
                     "\n";
  std::vector<std::string> uses;
  // The colours are counted only for a true-colour image of the right size, since the earlier
  // tests cut the condition short. More than 256 would not fit the palette of a PCX or PCP.
  if (image.width == 320 && image.height == 200 && (image.indexed || true_colours(image) <= 256)) {
    uses.push_back("a PCX or PCP picture");
  }
  if (image.width == font_image_side && image.height == font_image_side) uses.push_back("a font");
  // The uses do not exclude each other: a picture of 128 by 128 is listed as a font and also as a
  // palette, since 128 is a multiple of 16.
  if (image.width == image.height && image.width % 16 == 0) uses.push_back("a palette");
  bool cells = false;
  for (int index = 1; index <= 9; ++index) {
    // One object size that divides both sides without remainder is enough, as the picture can then
    // be cut into whole cells.
    const core::ObjectSize size = core::object_size(index);
    cells = cells || (image.width % size.width == 0 && image.height % size.height == 0);
  }
  if (cells) uses.push_back("a sheet of objects");
  if (!uses.empty()) {
    text += "  converts to";
    for (std::size_t k = 0; k < uses.size(); ++k) {
      // Joins the uses as a sentence: "a font, a palette or a sheet of objects" for three, "a font
      // or a palette" for two. The first is tested before the last, so that a single use gets no
      // "or".
      text += (k == 0 ? " " : k + 1 == uses.size() ? " or " : ", ") + uses[k];
    }
    text += "\n";
  }
  return text;
}

std::string describe_aseprite(const std::filesystem::path& path, const Bytes& bytes) {
  const AsepriteSprite sprite = read_aseprite(bytes, path);
  // The frames lie in one of two lists, depending on whether the sprite is indexed, so the count
  // must come from the matching one.
  const std::size_t frames =
      sprite.indexed ? sprite.indexed_frames.size() : sprite.rgba_frames.size();
  std::string text = path.string() + ": Aseprite file, " + plural(frames, "frame") + " of " +
                     size_text(sprite.width, sprite.height) + ", ";
  if (sprite.indexed) {
    text += "indexed with " + plural(sprite.palette.size(), "palette entry", "palette entries") +
            ", transparent index " + std::to_string(sprite.transparent) + "\n";
  } else {
    text += "true colour\n";
  }
  // size_index_of gives 0 when the frame is none of the nine object sizes; such a frame has to be
  // cut up.
  if (size_index_of(sprite.width, sprite.height) != 0) {
    text += "  imports as " + plural(frames, "object") + ", one a frame\n";
  } else {
    text += "  imports with --size, each frame cut into objects\n";
  }
  return text;
}

}  // namespace

std::string describe_file(const std::filesystem::path& path, RawDepth depth) {
  const Bytes bytes = read_input(path);
  const std::string extension = extension_of(path);
  // The order decides the answer. The PNG signature outranks the extension, so a PNG named .pcx is
  // described as a PNG. Aseprite and palette files are known by either extension or content, while
  // .z4, .pcp, .pcx and .chr go by extension alone.
  if (is_png(bytes)) return describe_png(path, bytes);
  if (extension == "z4") return describe_object_file(path, bytes);
  if (extension == "aseprite" || extension == "ase" || is_aseprite(bytes)) {
    return describe_aseprite(path, bytes);
  }
  if (extension == "pcp") return describe_pcp(path, bytes);
  if (extension == "pcx") return describe_pcx(path, bytes);
  if (extension == "chr") return describe_font(path, bytes);
  if (is_palette_extension(extension) || has_palette_signature(bytes)) {
    return describe_palette(path, bytes, depth);
  }
  throw Failure(path,
                "not a file of the editor (.Z4, .pcx, .pcp, .pal, .gpl, .hex, .chr, .png, "
                ".aseprite)");
}

}  // namespace cli
