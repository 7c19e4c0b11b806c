// Feeds arbitrary bytes to the PCX reader as a file.
//
// Every input is written as FUZZ.PCX into a private temporary directory. read_pcx runs
// in each of its kinds of mode over a picture buffer filled with a sentinel: it must
// never write beyond the 64,000 pixels, must leave the picture alone in the palette
// modes and the display alone in mode 0, and must refuse a file shorter than its header
// and palette. F8's loading of the same file must either refuse it and change nothing,
// or take exactly what the pure decoder gives, with neither reserved value left.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "core/state.h"
#include "core/storage.h"
#include "files/pcx_export.h"
#include "files/pcx_reader.h"
#include "files/picture_load.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "program/main_loop.h"

namespace {

using fuzz_support::check;
using fuzz_support::write_platform_file;

// Differs from both reserved values, 170 and 171, so a pixel left at the fill can't be mistaken
// for one of them.
constexpr std::uint8_t sentinel = 0xEE;
// The blanks pad the name to eight characters. It must still open the file that is written as
// FUZZ.PCX.
constexpr std::string_view file_name = "FUZZ    .pcx";

std::array<std::uint8_t, 768> known_palette() {
  std::array<std::uint8_t, 768> palette{};
  // Values run from 0 to 58, so they fit six bits and can be compared with the display registers
  // unshifted. 59 is no multiple of 3, so the pattern shifts against the colours: colour 0 is 0,
  // 1, 2 and colour 19 is 57, 58, 0.
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 59);
  return palette;
}

// The buffer is longer than the 64,000 pixels. This holds only if the caller filled all of it with
// the sentinel first.
bool picture_beyond_pixels_untouched() {
  const auto& picture = core::storage().picture;
  return std::all_of(picture.begin() + 64000, picture.end(),
                     [](std::uint8_t v) { return v == sentinel; });
}

bool picture_untouched() {
  const auto& picture = core::storage().picture;
  return std::all_of(picture.begin(), picture.end(), [](std::uint8_t v) { return v == sentinel; });
}

// As the checks below have it, mode 0 leaves the display palette, 1 and 9 load it, 2 and 3 load
// neither image nor palette, and 4 loads the palette alone.
void check_read_pcx(const std::uint8_t* data, std::size_t size) {
  const std::array<std::uint8_t, 768> palette = known_palette();
  for (const int mode : {0, 1, 2, 3, 4, 9}) {
    // Picture and palette are set anew for each mode, or what one mode wrote would count against
    // the next.
    core::storage().picture.fill(sentinel);
    platform::set_palette_block(0, 256, palette.data());
    const files::ReadPcx result =
        files::read_pcx(static_cast<std::uint8_t>(mode), file_name,
                        files::PcxPixelArea(core::storage().picture.data(), 64000));
    const auto& dac = platform::machine().vga.dac;
    check(picture_beyond_pixels_untouched(), "nothing written beyond the picture");
    check(platform::machine().dos.files.empty(), "the file is closed");
    // 896 is the 128-byte header plus the 768-byte palette. A file of exactly 896 bytes, with no
    // image data at all, must still be read.
    if (size < 896) {
      check(result == files::ReadPcx::too_short, "a short file is a failure");
      check(picture_untouched(), "a short file writes nothing");
      check(std::equal(dac.begin(), dac.end(), palette.begin()), "a short file loads nothing");
      continue;
    }
    check(result == files::ReadPcx::done, "a long enough file is read");
    if (mode >= 2 && mode <= 4) check(picture_untouched(), "palette modes read no image");
    const bool palette_loaded = mode == 1 || mode >= 4;
    for (std::size_t i = 0; i < dac.size(); ++i) {
      // The palette is the last 768 bytes, wherever the image data ends: in a file of 1000 bytes
      // it starts at 232. The shift turns 8-bit values into 6-bit ones, 255 into 63.
      const std::uint8_t expected = palette_loaded ? data[size - 768 + i] >> 2 : palette[i];
      check(dac[i] == expected, "the display palette");
    }
  }
}

// read_pcx mode 0 decodes exactly what the pure decoder does.
void check_decoders_agree(const std::uint8_t* data, std::size_t size) {
  // From 897 bytes on, at least one byte lies between header and palette.
  if (size < 897) return;
  core::storage().picture.fill(sentinel);
  files::read_pcx(0, file_name, files::PcxPixelArea(core::storage().picture.data(), 64000));
  auto decoded = std::make_unique<std::array<std::uint8_t, 64000>>();
  // The same fill as the picture buffer's, so pixels that neither decoder reaches compare equal.
  decoded->fill(sentinel);
  const std::span<const std::uint8_t> file(data, size);
  files::decode_pcx_image(files::pcx_image_data(file), *decoded);
  check(std::equal(decoded->begin(), decoded->end(), core::storage().picture.begin()),
        "read_pcx and the decoder agree");
}

// A copy of the state F8's loading may change, taken before and after so that a refusal can be
// shown to leave no trace. Bytes past the pixels are left out, as they are checked apart.
struct Loaded {
  std::array<std::uint8_t, 64000> picture;
  std::array<std::uint8_t, 768> dac;
  files::PcxNameBuffer name;
  std::uint8_t picture_loaded;
  std::uint8_t picture_palette;

  static Loaded take() {
    Loaded loaded{};
    std::copy_n(core::storage().picture.begin(), 64000, loaded.picture.begin());
    loaded.dac = platform::machine().vga.dac;
    loaded.name = files::pcx_name_buffer();
    loaded.picture_loaded = core::state().picture_loaded;
    loaded.picture_palette = core::state().picture_palette;
    return loaded;
  }
  bool operator==(const Loaded&) const = default;
};

void check_f8(const std::uint8_t* data, std::size_t size) {
  core::storage().picture.fill(sentinel);
  const std::array<std::uint8_t, 768> palette = known_palette();
  platform::set_palette_block(0, 256, palette.data());
  // Both flags start opposite to what a successful load must leave, 1 and 0, so a load that forgot
  // them would fail the check.
  core::state().picture_loaded = 0;
  core::state().picture_palette = 1;
  // Here the name is padded to eleven characters before the extension, and a zero ends it.
  files::pcx_name_buffer() = {'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' ',
                              ' ', ' ', ' ', '.', 'p', 'c', 'x', 0};
  const auto before = std::make_unique<Loaded>(Loaded::take());
  const std::span<const std::uint8_t> file(data, size);
  // Worked out from the bytes in memory, apart from the load, which goes through the file on disk.
  const files::PcxProblem problem = files::check_pcx_file(file);

  const bool taken = files::load_picture_file();
  check(taken == (problem == files::PcxProblem::none), "F8 takes what the check passes");
  check(picture_beyond_pixels_untouched(), "F8 writes nothing beyond the picture");
  if (!taken) {
    check(*before == Loaded::take(), "a refused file changes nothing");
    return;
  }
  auto decoded = std::make_unique<files::PcxPicture>();
  check(files::decode_pcx_file(file, *decoded) == files::PcxProblem::none, "decodes");
  const auto& picture = core::storage().picture;
  for (std::size_t i = 0; i < 64000; ++i) {
    check(picture[i] != 170 && picture[i] != 171, "no reserved value is left");
    // Pixels the file holds as 170 or 171 must have been replaced, but by which value is left
    // open. All others must arrive unchanged.
    if (decoded->pixels[i] != 170 && decoded->pixels[i] != 171) {
      check(picture[i] == decoded->pixels[i], "the picture is the file's");
    }
  }
  check(core::state().picture_loaded == 1 && core::state().picture_palette == 0, "the flags");
  const auto& dac = platform::machine().vga.dac;
  for (std::size_t i = 0; i < dac.size(); ++i) {
    check(dac[i] == decoded->palette[i] >> 2, "the picture's palette on the display");
  }
}

}  // namespace

// Once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_private_directory();
  fuzz_support::start_machine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::HeadlessHost host{host::Timeline{}};
  platform::set_host(&host);
  // Going on after a failed write could test the previous input's file against this input's bytes.
  if (!write_platform_file("FUZZ.PCX", data, size)) std::abort();
  try {
    check_read_pcx(data, size);
    check_decoders_agree(data, size);
    check_f8(data, size);
  } catch (const platform::ProgramExit&) {
    // The readers have no reason to end the program, so an exit is turned into a crash that the
    // fuzzer reports.
    std::abort();
  }
  // The host lives in this call's frame, so the platform must let go of it before the return.
  platform::set_host(nullptr);
  return 0;
}
