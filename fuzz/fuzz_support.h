// What every fuzz target shares: a broken invariant stops the run with its reason, the
// target works in a private directory, and files go through the emulated DOS.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "core/storage.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "program/main_loop.h"
#include "support/temporary_directory.h"

namespace fuzz_support {

// libFuzzer keeps the input of an abort as the artifact.
inline void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// A private directory under TMPDIR (or /tmp), made the current directory for the whole
// run and removed again at exit.
inline void enter_private_directory() {
  static const testing_support::TemporaryDirectory directory("vgasprite-fuzz");
  std::filesystem::current_path(directory.path());
}

// A fresh machine and program in the editor's video mode with its font, as start-up
// leaves them, for targets that call the editor's routines without running it.
inline void start_machine() {
  platform::reset_machine();
  program::reset_program();
  platform::set_video_mode(platform::mode_13h);
  platform::install_font(std::span<const std::uint8_t, 2048>(core::storage().font_table));
}

inline bool write_platform_file(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const auto file = platform::file_create(name);
  if (!file) return false;
  const auto written = platform::file_write(*file, data, static_cast<std::uint32_t>(size));
  platform::file_close(*file);
  return written && *written == size;
}

// At most limit bytes of the file; none when it cannot be opened.
inline std::vector<std::uint8_t> read_platform_file(std::string_view name, std::size_t limit) {
  std::vector<std::uint8_t> bytes(limit);
  const auto file = platform::file_open(name, platform::Access::read);
  if (!file) return {};
  const auto n = platform::file_read(*file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  platform::file_close(*file);
  bytes.resize(n ? *n : 0);
  return bytes;
}

}  // namespace fuzz_support
