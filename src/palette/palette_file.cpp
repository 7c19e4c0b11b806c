// pal.pal, read once at start-up and written by the palette editor.
#include "palette/palette_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/file_save.h"
#include "core/storage.h"
#include "platform/platform.h"

namespace palette {

namespace {

constexpr const char* palette_file_name = "pal.pal";
constexpr const char* temporary_name = "PALSAVE.$$$";
constexpr std::uint32_t palette_bytes = 768;

}  // namespace

bool load_palette_file() {
  const std::optional<platform::FileHandle> file =
      platform::file_open(palette_file_name, platform::Access::read);
  if (!file) return false;
  // The bytes go through a buffer of our own, so that a read that fails half-way
  // cannot leave a half-written palette buffer behind.
  std::array<std::uint8_t, palette_bytes> bytes{};
  const std::optional<std::uint32_t> count =
      platform::file_read(*file, bytes.data(), palette_bytes);
  platform::file_close(*file);
  if (!count) return false;
  const std::uint32_t read = std::min(*count, palette_bytes);
  std::copy_n(bytes.begin(), read, core::storage().palette.begin());
  return true;
}

// Through core::write_file_atomically, so a failed save leaves the old file as it was.
bool save_palette_file() {
  return core::write_file_atomically(palette_file_name, temporary_name, core::storage().palette);
}

}  // namespace palette
