// Shared set-up of the picture tests: objects of any size in the buffer, a picture and
// its palette in a PCX file, the keys played through the whole program, and ImageMagick
// where it is installed.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "buffer/fixture.h"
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
  core::storage().object_buffer.fill(0);
  const core::ObjectSize size = core::object_size(size_index);
  std::vector<buffer_testing::Object> objects;
  for (int k = 0; k < count; ++k) {
    objects.push_back(
        {size_index, std::vector<std::uint8_t>(static_cast<std::size_t>(size.width * size.height),
                                               colour_of(k))});
  }
  buffer_testing::store_objects(objects, 0);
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

// The display's registers hold the palette; entry 170 steps on every pass of the main
// loop and is left out.
inline ::testing::AssertionResult display_shows(const std::array<std::uint8_t, 768>& palette) {
  for (std::size_t k = 0; k < palette.size(); ++k) {
    if (k / 3 == 170) continue;
    if (platform::machine().vga.dac[k] != palette[k]) {
      return ::testing::AssertionFailure()
             << "palette byte " << k << " is " << int(platform::machine().vga.dac[k])
             << ", expected " << int(palette[k]);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace files_testing
