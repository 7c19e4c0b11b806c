// The pictures the benchmarks work on: the exit picture as the build packs it, and the
// editor screen as the program draws it at start-up, each 64,000 pixels and a palette
// of 768 bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "installation.h"
#include "pictures/pcp.h"

namespace bench_support {

inline std::vector<std::uint8_t> exit_picture_stream() {
  std::ifstream file(VGASPRITE_BUILD_DATA_DIR "/dorn.pcp", std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
  if (bytes.empty()) throw std::runtime_error("no dorn.pcp in the build directory");
  return bytes;
}

inline std::vector<std::uint8_t> exit_picture() {
  const auto area = std::make_unique<pictures::PcpWorkArea>();
  const pictures::UnpackResult result = pictures::unpack_pcp_stream(exit_picture_stream(), *area);
  if (result.status != pictures::Unpacked::complete) {
    throw std::runtime_error("dorn.pcp does not unpack");
  }
  return {area->begin(), area->begin() + pictures::pcp_unpacked_bytes};
}

// Video memory and the DAC (in 8-bit form) a second after start-up.
inline std::vector<std::uint8_t> editor_screen_picture() {
  Installation installation;
  host::Timeline timeline;
  timeline.frames(70);
  if (run_program_headless(std::move(timeline)).status != 0) {
    throw std::runtime_error("the program did not start");
  }
  const platform::Vga& vga = platform::machine().vga;
  std::vector<std::uint8_t> picture(vga.memory.begin(), vga.memory.end());
  std::transform(vga.dac.begin(), vga.dac.end(), std::back_inserter(picture),
                 [](std::uint8_t value) { return static_cast<std::uint8_t>(value << 2); });
  return picture;
}

// A busy picture, near the limit of what packs in place: a pattern with a noisy pixel
// in every few, so that most codes are literals and short copies.
inline std::vector<std::uint8_t> busy_picture() {
  std::vector<std::uint8_t> picture(pictures::pcp_unpacked_bytes);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < pictures::pcp_pixel_bytes; ++i) {
    const std::size_t x = i % 320;
    const std::size_t y = i / 320;
    noise = noise * 1103515245u + 12345u;
    const bool noisy = (noise >> 16) % 100 < 40;
    ;
    picture[i] = static_cast<std::uint8_t>(noisy ? noise >> 24 : ((x / 4) ^ (y / 4)) & 0xFF);
  }
  for (std::size_t i = 0; i < pictures::pcp_palette_bytes; ++i) {
    picture[pictures::pcp_pixel_bytes + i] = static_cast<std::uint8_t>(i);
  }
  return picture;
}

}  // namespace bench_support
