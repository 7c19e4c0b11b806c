// Colour components of 6 bits, as the VGA DAC holds them, and of 8 bits, as the files of
// other programs hold them.
#pragma once

#include <cstdint>

namespace palette {

// A colour of 8 bits a component, as a file of another program holds it.
struct Rgb8 {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// 0 stays 0 and 63 becomes 255, to the nearest; the way back rounds to the nearest too,
// so a 6-bit value goes there and back unchanged.
constexpr std::uint8_t to_8_bits(std::uint8_t six) {
  return static_cast<std::uint8_t>(((six & 63) * 255 + 31) / 63);
}
constexpr std::uint8_t to_6_bits(std::uint8_t eight) {
  return static_cast<std::uint8_t>((eight * 63 + 127) / 255);
}

}  // namespace palette
