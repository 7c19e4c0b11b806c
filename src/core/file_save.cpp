/*
 * Builds each save from one sequence: create the temporary file, fill it through a callback,
 * commit it, then close it over the target.
 */
#include "core/file_save.h"

#include <optional>

namespace core {

bool write_all(platform::FileHandle file, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  const auto count = static_cast<std::uint32_t>(bytes.size());
  const std::optional<std::uint32_t> written = platform::file_write(file, bytes.data(), count);
  return written && *written == count;
}

bool save_file(std::string_view name, std::string_view temporary_name,
               const std::function<bool(platform::FileHandle)>& write) {
  // Once this succeeds, each path below closes the handle exactly once, so the callback must not
  // close it. The commit comes before the replacing, so the old file gives way only to committed
  // bytes.
  const std::optional<platform::FileHandle> file =
      platform::file_create_replacement(name, temporary_name);
  if (!file) return false;
  if (!write(*file) || !platform::file_commit(*file)) {
    platform::file_close_abandoning(*file);
    return false;
  }
  return platform::file_close_replacing(*file);
}

bool write_file_atomically(std::string_view name, std::string_view temporary_name,
                           std::span<const std::uint8_t> bytes) {
  return save_file(name, temporary_name,
                   [bytes](platform::FileHandle file) { return write_all(file, bytes); });
}

}  // namespace core
