// char.chr, written by the font editor.
//
// The font table goes over the first 2,048 bytes of the file and whatever a longer file
// holds behind them stays. So that a failure half way never leaves a file that is part
// old and part new, the new bytes and the old tail go to a temporary file first, which
// replaces char.chr only once it is complete on the disk (core::save_file).
#include "font/font_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/file_save.h"
#include "core/storage.h"
#include "platform/platform.h"

namespace font {

namespace {

constexpr std::string_view font_file_name = "char.chr";
constexpr std::string_view temporary_name = "CHRSAVE.$$$";
constexpr std::uint32_t font_table_bytes = 2048;

// The tail of the old file passes through here on its way to the temporary file.
std::array<std::uint8_t, 4096> tail_scratch;

// The bytes of the old file from offset 2,048 on, appended to the new one.
bool copy_tail(platform::FileHandle from, platform::FileHandle to) {
  const std::optional<std::uint32_t> size = platform::file_seek(from, 0, platform::SeekFrom::end);
  if (!size) return false;
  if (*size <= font_table_bytes) return true;
  if (platform::file_seek(from, font_table_bytes, platform::SeekFrom::start) != font_table_bytes) {
    return false;
  }
  std::uint32_t left = *size - font_table_bytes;
  while (left > 0) {
    const std::uint32_t wanted = std::min<std::uint32_t>(left, tail_scratch.size());
    const std::optional<std::uint32_t> read =
        platform::file_read(from, tail_scratch.data(), wanted);
    if (!read || *read != wanted || !core::write_all(to, std::span(tail_scratch).first(wanted))) {
      return false;
    }
    left -= wanted;
  }
  return true;
}

bool fail_save() {
  platform::beep();
  return false;
}

}  // namespace

bool save_font_file() {
  // A file that is there lends its tail; a read-only one is refused by the save itself.
  const std::optional<platform::FileHandle> old_file =
      platform::file_open(font_file_name, platform::Access::read);
  const bool saved =
      core::save_file(font_file_name, temporary_name, [&](platform::FileHandle file) {
        return core::write_all(file, core::storage().font_table) &&
               (!old_file || copy_tail(*old_file, file));
      });
  if (old_file) platform::file_close(*old_file);
  return saved || fail_save();
}

}  // namespace font
