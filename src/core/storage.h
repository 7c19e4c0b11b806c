// Every storage area of the program, fixed in size and reserved once.
#pragma once

#include <array>
#include <cstdint>

namespace core {

constexpr int object_buffer_size = 42000;

struct Storage {
  std::array<std::uint8_t, 64000> screen_save{};
  std::array<std::uint8_t, 64544> picture{};
  std::array<std::uint8_t, 64544> pcx_output{};
  std::array<std::uint8_t, 800> pcx_palette{};
  std::array<std::uint8_t, 64832> dialog_screen{};
  std::array<std::uint8_t, 10000> file_list{};
  std::array<std::uint8_t, 16384> block{};
  std::array<std::uint8_t, 128> line{};
  std::array<std::uint8_t, 768> palette{};  // the editor palette, 6-bit R, G, B
  std::array<std::uint8_t, object_buffer_size> object_buffer{};
  std::array<std::uint8_t, 2048> font_table{};
};

Storage& storage();
// Every area back to its stored initial value (the font table to the initial design).
void reset_storage();

}  // namespace core
