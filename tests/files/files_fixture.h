// Shared set-up of the file tests: the editor screen on a headless machine, scripted
// keys, the name buffer, and files of the test directory looked up as DOS would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/screen.h"
#include "core/state.h"
#include "core/storage.h"
#include "files/buffer_snapshot.h"
#include "files/file_dialogs.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support/harness.h"

namespace files_testing {

// Plays keys: a token in angle brackets is a key name ("<Enter>"), any other token is
// typed character by character.
inline void play_keys(host::Timeline& timeline, const std::vector<std::string>& tokens) {
  for (const std::string& token : tokens) {
    if (token.size() > 2 && token.front() == '<' && token.back() == '>') {
      const bool known = timeline.key(std::string_view(token).substr(1, token.size() - 2));
      EXPECT_TRUE(known) << token;
    } else {
      timeline.type(token);
    }
    timeline.frames(1);
  }
}

// Positions 0..7 of the file name buffer.
inline std::string typed_name() {
  const auto& name = files::file_name_buffer();
  return std::string(name.begin(), name.begin() + 8);
}

inline void set_typed_name(std::string_view name) {
  files::blank_file_name();
  std::copy(name.begin(), name.end(), files::file_name_buffer().begin());
}

inline std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The entry of the directory whose name equals the DOS name in any case.
inline std::optional<std::filesystem::path> find_entry(const std::filesystem::path& directory,
                                                       std::string_view dos_name) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (upper(entry.path().filename().string()) == upper(std::string(dos_name))) {
      return entry.path();
    }
  }
  return std::nullopt;
}

inline std::optional<std::vector<std::uint8_t>> read_entry(const std::filesystem::path& directory,
                                                           std::string_view dos_name) {
  const auto path = find_entry(directory, dos_name);
  if (!path) return std::nullopt;
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(*path));
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  bytes.resize(n);
  return bytes;
}

// Checks that the script runs at its times inside the routines. Each one is counted,
// so that a check whose time never came fails instead of passing unseen.
class ScriptChecks {
 public:
  ScriptChecks() = default;
  ScriptChecks(const ScriptChecks&) = delete;
  ScriptChecks& operator=(const ScriptChecks&) = delete;
  ~ScriptChecks() { EXPECT_EQ(ran_, scheduled_) << "checks of the script that never ran"; }

  void add(host::Timeline& timeline, std::function<void()> check) {
    ++scheduled_;
    timeline.call([this, check = std::move(check)] {
      ++ran_;
      check();
    });
  }

 private:
  int scheduled_ = 0;
  int ran_ = 0;
};

// Installs the host with the script given so far and draws the editor screen in mode
// 13h, for tests that call the routines of this subsystem directly.
inline void attach_editor_screen(testing_support::Harness& harness) {
  harness.attach();
  platform::set_video_mode(platform::mode_13h);
  platform::install_font(std::span<const std::uint8_t, 2048>(core::storage().font_table));
  core::draw_editor_screen();
}

class DirectCall : public ::testing::Test {
 protected:
  host::Timeline& script() { return harness.script(); }
  void start() { attach_editor_screen(harness); }

  ScriptChecks checks;
  testing_support::Harness harness;
};

}  // namespace files_testing
