// Shared set-up of the picture tests: objects of any size in the buffer, a picture and
// its palette in a PCX file, the keys played through the whole program, and ImageMagick
// where it is installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "files/files_fixture.h"
#include "files/foreign_pcx.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support/harness.h"

namespace files_testing {

// count objects of the size index, object k filled with colour_of(k), as the buffer
// operations would leave them.
inline void store_objects(int count, int size_index,
                          const std::function<std::uint8_t(int)>& colour_of) {
  auto& buffer = core::storage().object_buffer;
  buffer.fill(0);
  const core::ObjectSize size = core::object_size(size_index);
  std::size_t at = 1;
  for (int k = 0; k < count; ++k) {
    buffer[at++] = core::object_separator;
    buffer[at++] = static_cast<std::uint8_t>(size_index);
    for (int i = 0; i < size.width * size.height; ++i) buffer[at++] = colour_of(k);
  }
  buffer[at] = core::buffer_terminator;
  core::state().object_count = static_cast<std::uint8_t>(count);
  core::set_bytes_used(static_cast<std::uint16_t>(at - 1));
  core::state().highlighted_object = 0;
}

// The pixels of record k of the object buffer, row by row.
inline Bytes record_pixels(int k) {
  const auto& buffer = core::storage().object_buffer;
  int found = -1;
  for (std::size_t at = 0; at < buffer.size(); ++at) {
    if (buffer[at] != core::object_separator || ++found != k) continue;
    const core::ObjectSize size = core::object_size(buffer[at + 1]);
    return Bytes(buffer.begin() + static_cast<std::ptrdiff_t>(at) + 2,
                 buffer.begin() + static_cast<std::ptrdiff_t>(at) + 2 + size.width * size.height);
  }
  return {};
}

// A message box stands for three pauses; this lets it go.
constexpr int message_ms = 700;

inline bool image_magick_installed() {
  return std::system("command -v convert >/dev/null 2>&1") == 0;
}

// Plays keys and checks through the whole program.
class PictureScript : public ::testing::Test {
 protected:
  host::Timeline& script() { return harness.script(); }
  // The program runs a few passes first, so that the editor screen stands.
  void at_start(std::function<void()> set_up) { script().frames(1).call(std::move(set_up)); }
  void keys(const std::vector<std::string>& tokens) { play_keys(script(), tokens); }
  void check(std::function<void()> what) { checks.add(script(), std::move(what)); }
  void run() {
    script().frames(3).end();
    ASSERT_EQ(harness.run(), 0);
    EXPECT_EQ(platform::machine().mouse.show_counter, 0) << "every hide has its show";
  }

  ScriptChecks checks;
  testing_support::Harness harness;
};

}  // namespace files_testing
