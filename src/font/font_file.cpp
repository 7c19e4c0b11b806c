// char.chr, written by the font editor.
#include "font/font_file.h"

#include <cstdint>
#include <optional>

#include "core/storage.h"
#include "platform/platform.h"

namespace font {

namespace {

constexpr const char* font_file_name = "char.chr";

// An existing file is left as it is, not truncated.
void create_font_file_if_missing() {
  const std::optional<platform::FileHandle> file = platform::file_create_new(font_file_name);
  if (file) platform::file_close(*file);
}

bool fail_save() {
  platform::beep();
  return false;
}

}  // namespace

bool save_font_file() {
  create_font_file_if_missing();
  const std::optional<platform::FileHandle> file =
      platform::file_open(font_file_name, platform::Access::write);
  if (!file) return fail_save();
  const std::array<std::uint8_t, 2048>& table = core::storage().font_table;
  const std::optional<std::uint32_t> written =
      platform::file_write(*file, table.data(), static_cast<std::uint32_t>(table.size()));
  // A short count means the disk is full: the file does not hold the font.
  if (!written || *written != table.size()) {
    platform::file_close(*file);
    return fail_save();
  }
  platform::file_close(*file);
  return true;
}

}  // namespace font
