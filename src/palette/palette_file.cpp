// pal.pal, read once at start-up and written by the palette editor.
#include "palette/palette_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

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

// The palette goes to a temporary file of the current directory first and replaces
// pal.pal only once all of it is on the disk, so a failed save leaves the old file as it
// was; whatever fails, the temporary file is removed again. A short count means the disk
// is full, which is a failure too.
bool save_palette_file() {
  const std::optional<platform::FileHandle> file = platform::file_create(temporary_name);
  if (!file) return false;
  const std::optional<std::uint32_t> written =
      platform::file_write(*file, core::storage().palette.data(), palette_bytes);
  bool complete = written && *written == palette_bytes && platform::file_commit(*file);
  complete = platform::file_close(*file) && complete;
  complete = complete && platform::file_rename(temporary_name, palette_file_name);
  if (!complete) platform::file_delete(temporary_name);
  return complete;
}

}  // namespace palette
