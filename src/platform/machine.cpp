// The emulated PC as a whole: its state, a fresh boot, and the picture a monitor shows.
#include "platform/machine.h"

namespace platform {

namespace {

Machine the_machine;

// The 32-bit colour of every DAC register.
std::array<std::uint32_t, 256> colour_table(const Vga& vga) {
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint32_t red = dac_to_8bit(vga.dac[i * 3] & 0x3F);
    const std::uint32_t green = dac_to_8bit(vga.dac[i * 3 + 1] & 0x3F);
    const std::uint32_t blue = dac_to_8bit(vga.dac[i * 3 + 2] & 0x3F);
    colours[i] = 0xFF000000u | (red << 16) | (green << 8) | blue;
  }
  return colours;
}

// The pointer as the driver shows it: each pixel under the 16 x 16 shape becomes
// (pixel AND screen mask) XOR cursor mask, a mask bit standing for a whole byte.
void draw_pointer(const Machine& pc, const std::array<std::uint32_t, 256>& colours,
                  std::array<std::uint32_t, 64000>& out) {
  const MouseDriver& mouse = pc.mouse;
  const int left = mouse.x / 2 - mouse.hot_x;
  const int top = mouse.y - mouse.hot_y;
  for (int row = 0; row < 16; ++row) {
    const int y = top + row;
    if (y < 0 || y >= 200) continue;
    for (int column = 0; column < 16; ++column) {
      const int x = left + column;
      if (x < 0 || x >= 320) continue;
      const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> column);
      const std::uint8_t and_byte = (mouse.screen_mask[row] & bit) ? 0xFF : 0x00;
      const std::uint8_t xor_byte = (mouse.cursor_mask[row] & bit) ? 0xFF : 0x00;
      const std::size_t offset = static_cast<std::size_t>(y * 320 + x);
      const std::uint8_t index =
          static_cast<std::uint8_t>((pc.vga.memory[offset] & and_byte) ^ xor_byte);
      out[offset] = colours[index];
    }
  }
}

}  // namespace

Machine& machine() {
  return the_machine;
}

void reset_machine() {
  for (auto& [handle, file] : the_machine.dos.files) {
    if (file.stream) std::fclose(file.stream);
  }
  the_machine = Machine{};
}

void render_screen(std::array<std::uint32_t, 64000>& out) {
  const Machine& pc = the_machine;
  if (!pc.vga.refresh_on || pc.vga.mode != 0x13) {
    out.fill(0xFF000000u);
    return;
  }
  const std::array<std::uint32_t, 256> colours = colour_table(pc.vga);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = colours[pc.vga.memory[i]];
  if (pc.mouse.show_counter == 0) draw_pointer(pc, colours, out);
}

}  // namespace platform
