// Feeds arbitrary bytes to the reader of pal.pal, alone and through start-up.
// (Bytes that begin with the JASC-PAL header are text, read by its own reader: here only
// the start-up with them must run to its end.)
//
// Every input is written as pal.pal into a private temporary directory. Read alone, the
// file must fill the palette buffer as far as it reaches (at most 768 bytes) and leave
// the rest as it was. Then the program starts with it headless: start-up must run to
// the end of the script without a beep, and the display must show the file's colours,
// six bits a value, in every register but the two the editor keeps for itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>

#include "core/state.h"
#include "core/storage.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"
#include "palette/jasc_palette.h"
#include "palette/palette_file.h"
#include "pictures/exit_picture.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "program/main_loop.h"
#include "support/temporary_directory.h"

namespace {

using fuzz_support::check;
using fuzz_support::write_platform_file;

constexpr std::size_t palette_bytes = 768;

std::uint8_t sentinel(std::size_t i) {
  return static_cast<std::uint8_t>(0xA5 ^ i);
}

void check_read_alone(const std::uint8_t* data, std::size_t size) {
  auto& palette = core::storage().palette;
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = sentinel(i);
  check(palette::load_palette_file(), "a pal.pal that is there is read");
  const std::size_t read = std::min(size, palette_bytes);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    check(palette[i] == (i < read ? data[i] : sentinel(i)),
          "the file fills the buffer as far as it reaches");
  }
}

void check_start_up(const std::uint8_t* data, std::size_t size) {
  platform::reset_machine();
  host::Timeline timeline;
  timeline.key("Enter");  // closes the title picture, which shows its own colours
  timeline.frames(2).end();
  host::HeadlessHost host(std::move(timeline));
  platform::set_host(&host);
  const int status = program::run_program();
  platform::set_host(nullptr);
  check(status == 0, "the program starts and runs to the end of the script");
  check(platform::machine().beeps == 0, "start-up with pal.pal does not beep");
  const auto& dac = platform::machine().vga.dac;
  for (std::size_t i = 0; i < palette_bytes; ++i) {
    const std::size_t colour = i / 3;
    if (colour == core::highlight_color || colour == core::frame_color) continue;
    const std::uint8_t expected = i < size ? data[i] & 0x3F : 0;
    check(dac[i] == expected, "the display shows the file's colours");
  }
}

}  // namespace

// Once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_private_directory();
  platform::reset_machine();
  const std::array<std::uint8_t, 2> mark = {
      static_cast<std::uint8_t>(pictures::exit_picture_mark & 0xFF),
      static_cast<std::uint8_t>(pictures::exit_picture_mark >> 8)};
  if (!write_platform_file("dorn.pcp", mark.data(), mark.size())) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!write_platform_file("pal.pal", data, size)) std::abort();
  if (palette::begins_with_jasc_header(std::span<const std::uint8_t>(data, size))) {
    palette::load_palette_file();
    return 0;
  }
  check_read_alone(data, size);
  check_start_up(data, size);
  return 0;
}
