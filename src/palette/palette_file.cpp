// pal.pal, read once at start-up and written by the palette editor.
#include "palette/palette_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/file_save.h"
#include "core/storage.h"
#include "palette/colour_depth.h"
#include "palette/jasc_palette.h"
#include "platform/platform.h"

namespace palette {

namespace {

constexpr const char* palette_file_name = "pal.pal";
constexpr const char* temporary_name = "PALSAVE.$$$";
constexpr std::uint32_t palette_bytes = 768;
// Room for the text of 256 colours with blanks to spare; a JASC file that fills it is
// longer than any palette needs and is refused.
constexpr std::uint32_t longest_text = 16384;

std::array<std::uint8_t, longest_text> file_bytes;

// The colours of the text, 6 bits a value, over the first entries of the palette buffer;
// false, with the buffer unchanged, when the text is not a whole JASC palette.
bool load_jasc_palette(std::span<const std::uint8_t> text) {
  if (text.size() == longest_text) return false;
  const JascReading reading = read_jasc_palette(text);
  if (reading.fault != JascFault::none) return false;
  auto& buffer = core::storage().palette;
  for (std::size_t k = 0; k < reading.count; ++k) {
    buffer[3 * k] = to_6_bits(reading.colours[k].red);
    buffer[3 * k + 1] = to_6_bits(reading.colours[k].green);
    buffer[3 * k + 2] = to_6_bits(reading.colours[k].blue);
  }
  return true;
}

}  // namespace

// A pal.pal that begins with the JASC-PAL header is that text (as the command line
// writes it with --jasc); any other is the 768 bytes of the palette.
bool load_palette_file() {
  const std::optional<platform::FileHandle> file =
      platform::file_open(palette_file_name, platform::Access::read);
  if (!file) return false;
  // The bytes go through a buffer of our own, so that a read that fails half-way
  // cannot leave a half-written palette buffer behind.
  const std::optional<std::uint32_t> count =
      platform::file_read(*file, file_bytes.data(), longest_text);
  platform::file_close(*file);
  if (!count) return false;
  const std::span<const std::uint8_t> bytes(file_bytes.data(), *count);
  if (begins_with_jasc_header(bytes)) return load_jasc_palette(bytes);
  const std::uint32_t read = std::min(*count, palette_bytes);
  std::copy_n(bytes.begin(), read, core::storage().palette.begin());
  return true;
}

// Through core::write_file_atomically, so a failed save leaves the old file as it was.
bool save_palette_file() {
  return core::write_file_atomically(palette_file_name, temporary_name, core::storage().palette);
}

}  // namespace palette
