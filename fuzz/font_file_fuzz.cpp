// Feeds arbitrary bytes to the readers of char.chr: the command line's font reader, its
// conversion to a PNG of glyphs and back, and `info`.
//
// A file shorter than the font table is refused with a Failure; any other is the table
// of its first 2,048 bytes. The glyph picture of that table reads back as the same
// table, through the bytes and through files converted on the disk, and `info` names
// the file as a font in lines that end in a newline.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "cli/convert.h"
#include "cli/file_info.h"
#include "cli/font_image.h"
#include "cli/png_file.h"
#include "cli/tool_files.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::check;

const std::filesystem::path name = "fuzz.chr";

void write_file(const std::filesystem::path& path, const cli::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

void remove_file(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
}

void check_reader(const cli::Bytes& bytes, cli::FontTable& font, bool& taken) {
  taken = false;
  try {
    font = cli::read_font_file(bytes, name);
    taken = true;
  } catch (const cli::Failure& failure) {
    check(failure.file() == name, "the failure names the file");
  }
  check(taken == (bytes.size() >= font.size()), "only a short file is refused");
  if (!taken) return;
  check(std::equal(font.begin(), font.end(), bytes.begin()), "the table is the first 2048 bytes");

  const cli::Bytes png = cli::font_png(font);
  const cli::PngImage image = cli::decode_png(png, "font.png");
  check(image.width == cli::font_image_side && image.height == cli::font_image_side,
        "the glyph picture is 128 x 128");
  check(cli::font_from_png(png, "font.png") == font, "the glyph picture reads back");
}

void check_info(const cli::Bytes& bytes, bool taken) {
  write_file(name, bytes);
  std::string text;
  bool described = false;
  try {
    text = cli::describe_file(name);
    described = true;
  } catch (const cli::Failure& failure) {
    check(failure.file() == name, "info names the file it refuses");
  }
  // A file that is a PNG is described as a picture, whatever its name.
  if (cli::is_png(bytes)) return;
  check(described == taken, "info refuses only what the reader refuses");
  if (!described) return;
  check(text.rfind("fuzz.chr: font table", 0) == 0, "info names a font");
  check(!text.empty() && text.back() == '\n', "info ends its lines");
}

void check_convert(const cli::FontTable& font, bool taken) {
  const std::filesystem::path png = "fuzz.png";
  const std::filesystem::path again = "again.chr";
  remove_file(png);
  remove_file(again);
  bool converted = false;
  try {
    cli::convert_file(name, png, {});
    converted = true;
  } catch (const cli::Failure&) {
  }
  check(converted == taken, "convert takes what the reader takes");
  check(converted == std::filesystem::exists(png), "a refused file leaves no picture");
  if (!converted) return;
  cli::convert_file(png, again, {});
  const cli::Bytes back = cli::read_input(again);
  check(back.size() == font.size() && std::equal(back.begin(), back.end(), font.begin()),
        "char.chr -> PNG -> char.chr keeps the table");
}

}  // namespace

// Once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_private_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cli::Bytes bytes(data, data + size);
  cli::FontTable font{};
  bool taken = false;
  check_reader(bytes, font, taken);
  check_info(bytes, taken);
  // convert commits its output to the disk, which takes long: one input in 32, told by
  // its length, goes through it (among them every file of exactly the table's length).
  if (size % 32 == 0) check_convert(font, taken);
  return 0;
}
