// VGA: the mode, video memory, the DAC, the retrace, the refresh switch and the font.
#include "platform/video.h"

#include <algorithm>

#include "data/pc_tables.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace platform {

namespace {

Vga& vga() {
  return machine().vga;
}

bool valid_register(int index) {
  return index >= 0 && index < 256;
}

}  // namespace

// INT 10h function 00h. Mode 13h starts with a cleared screen, the default DAC and the
// BIOS 8 x 8 font; every mode set homes the cursor and turns the refresh back on.
void set_video_mode(std::uint8_t mode) {
  Vga& card = vga();
  card.mode = mode;
  if (mode == mode_13h) {
    card.memory.fill(0);
    card.dac = data::vga_mode13h_palette;
    ++card.dac_generation;
    card.font = data::pc_rom_font_8x8;
  }
  card.cursor_row = 0;
  card.cursor_column = 0;
  card.refresh_on = true;
  host().video_mode_changed(mode);
}

std::uint8_t get_video_mode() {
  return vga().mode;
}

std::uint8_t* video_memory() {
  return vga().memory.data();
}

std::uint8_t read_pixel(int x, int y) {
  if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) return 0;
  return vga().memory[static_cast<std::size_t>(y * screen_width + x)];
}

// INT 10h function 1012h: count registers from first on, three bytes each. Registers
// past 255 do not exist and are skipped.
void set_palette_block(int first, int count, const std::uint8_t* rgb) {
  Vga& card = vga();
  for (int i = 0; i < count; ++i) {
    const int index = first + i;
    if (!valid_register(index)) continue;
    for (int component = 0; component < 3; ++component) {
      card.dac[static_cast<std::size_t>(index * 3 + component)] = rgb[i * 3 + component] & 0x3F;
    }
  }
  ++card.dac_generation;
}

// INT 10h function 1017h. Registers past 255 read as black.
void get_palette_block(int first, int count, std::uint8_t* rgb) {
  const Vga& card = vga();
  for (int i = 0; i < count; ++i) {
    const int index = first + i;
    for (int component = 0; component < 3; ++component) {
      rgb[i * 3 + component] =
          valid_register(index) ? card.dac[static_cast<std::size_t>(index * 3 + component)] : 0;
    }
  }
}

// Ports 3C7h and 3C9h.
Rgb read_palette_register(int index) {
  const Vga& card = vga();
  const std::size_t base = static_cast<std::size_t>(index & 0xFF) * 3;
  return Rgb{card.dac[base], card.dac[base + 1], card.dac[base + 2]};
}

// Ports 3C8h and 3C9h: the DAC keeps the low six bits of each value.
void write_palette_register(int index, Rgb colour) {
  Vga& card = vga();
  const std::size_t base = static_cast<std::size_t>(index & 0xFF) * 3;
  card.dac[base] = colour.red & 0x3F;
  card.dac[base + 1] = colour.green & 0x3F;
  card.dac[base + 2] = colour.blue & 0x3F;
  ++card.dac_generation;
}

void wait_retrace() {
  host().wait_frame();
}

void wait_retrace_start() {
  host().wait_frame_start();
}

// INT 10h function 12h, sub-function 36h: the picture goes dark, the memory stays.
void screen_refresh(Refresh state) {
  vga().refresh_on = state == Refresh::on;
}

// INT 10h function 1121h.
void install_font(std::span<const std::uint8_t, 2048> table) {
  std::copy(table.begin(), table.end(), vga().font.begin());
}

// INT 10h function 1A00h.
DisplayCombination get_display_combination() {
  return DisplayCombination{vga().display_combination_supported, vga().active_display};
}

}  // namespace platform
