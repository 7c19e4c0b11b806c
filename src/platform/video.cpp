// VGA: the mode, video memory, the DAC, the retrace, the refresh switch and the font.
#include "platform/video.h"

#include <algorithm>

#include "data/pc_tables.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/timer_tick.h"

namespace platform {

namespace {

Vga& vga() {
  return machine().vga;
}

constexpr int register_count = 256;

// The registers of a block call that exist: first..first + count - 1 cut to 0..255.
// Entry k of the caller's table belongs to register first + k; the arithmetic is wide
// enough that no first or count can overflow it.
struct RegisterRange {
  std::int64_t begin;
  std::int64_t end;
};

RegisterRange existing_registers(int first, int count) {
  const std::int64_t begin = std::max<std::int64_t>(first, 0);
  const std::int64_t end =
      std::min<std::int64_t>(std::int64_t{first} + std::max(count, 0), register_count);
  return RegisterRange{begin, std::max(begin, end)};
}

std::size_t table_offset(int first, std::int64_t index) {
  return static_cast<std::size_t>(index - first) * 3;
}

std::size_t dac_offset(std::int64_t index) {
  return static_cast<std::size_t>(index) * 3;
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
// outside 0..255 do not exist; their entries of the table are not read.
void set_palette_block(int first, int count, const std::uint8_t* rgb) {
  Vga& card = vga();
  const RegisterRange range = existing_registers(first, count);
  if (range.begin == range.end) return;
  for (std::int64_t index = range.begin; index < range.end; ++index) {
    for (std::size_t component = 0; component < 3; ++component) {
      card.dac[dac_offset(index) + component] = rgb[table_offset(first, index) + component] & 0x3F;
    }
  }
  ++card.dac_generation;
}

// INT 10h function 1017h. The entries of registers outside 0..255 are left as they
// were, so the call never writes more than the 768 bytes of the whole DAC.
void get_palette_block(int first, int count, std::uint8_t* rgb) {
  const Vga& card = vga();
  const RegisterRange range = existing_registers(first, count);
  for (std::int64_t index = range.begin; index < range.end; ++index) {
    for (std::size_t component = 0; component < 3; ++component) {
      rgb[table_offset(first, index) + component] = card.dac[dac_offset(index) + component];
    }
  }
}

// Ports 3C7h and 3C9h. The index port holds eight bits, so any index names a register.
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
  timer_tick();
}

void wait_retrace_start() {
  host().wait_frame_start();
  timer_tick();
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
