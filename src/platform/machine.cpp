// The emulated PC as a whole: its state, a fresh boot, and the picture a monitor shows.
#include "platform/machine.h"

#include "platform/video.h"

namespace platform {

namespace {

Machine the_machine;

// The pointer as the driver shows it over the picture.
void draw_pointer(const Machine& pc, const std::array<std::uint32_t, 256>& colours,
                  std::array<std::uint32_t, 64000>& out) {
  const MouseDriver& mouse = pc.mouse;
  const PointerPlace place = pointer_place(mouse);
  for (int row = 0; row < 16; ++row) {
    const int y = place.top + row;
    // The hot spot can push the shape past any edge, so each row and column is tested before it
    // becomes an offset; x = -1 would otherwise land on the end of the row above.
    if (y < 0 || y >= screen_height) continue;
    for (int column = 0; column < 16; ++column) {
      const int x = place.left + column;
      if (x < 0 || x >= screen_width) continue;
      const std::size_t offset = static_cast<std::size_t>(y * screen_width + x);
      // The index comes from video memory, not from out, so the pointer leaves no trace in the
      // memory the program reads back.
      out[offset] = colours[pointer_over(mouse.screen_mask, mouse.cursor_mask, column, row,
                                         pc.vga.memory[offset])];
    }
  }
}

}  // namespace

Machine& machine() {
  return the_machine;
}

void reset_machine() {
  // OpenFile holds a bare FILE pointer, so the assignment below would drop the streams without
  // closing them.
  for (auto& [handle, file] : the_machine.dos.files) {
    if (file.stream) std::fclose(file.stream);
  }
  the_machine = Machine{};
}

std::array<std::uint32_t, 256> dac_colours(const Vga& vga) {
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The mask keeps the six DAC bits; widening then maps 0 to 0, 32 to 130 and 63 to 255.
    const std::uint32_t red = dac_to_8bit(vga.dac[i * 3] & 0x3F);
    const std::uint32_t green = dac_to_8bit(vga.dac[i * 3 + 1] & 0x3F);
    const std::uint32_t blue = dac_to_8bit(vga.dac[i * 3 + 2] & 0x3F);
    colours[i] = 0xFF000000u | (red << 16) | (green << 8) | blue;
  }
  return colours;
}

PointerPlace pointer_place(const MouseDriver& mouse) {
  // Driver x is halved to a pixel column first: x 320 with hot_x 4 gives left 156, and x 0 gives
  // -4.
  return PointerPlace{mouse.x / 2 - mouse.hot_x, mouse.y - mouse.hot_y};
}

std::uint8_t pointer_over(const PointerMask& screen_mask, const PointerMask& cursor_mask,
                          int column, int row, std::uint8_t pixel) {
  // Column 0 is bit 15; column and row must both be 0..15.
  const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> column);
  const std::uint8_t and_byte = (screen_mask[row] & bit) ? 0xFF : 0x00;
  const std::uint8_t xor_byte = (cursor_mask[row] & bit) ? pointer_xor_colour : 0x00;
  // With both bits set the pixel is inverted in its low half: 0x23 becomes 0x2C.
  return static_cast<std::uint8_t>((pixel & and_byte) ^ xor_byte);
}

void render_screen(std::array<std::uint32_t, 64000>& out) {
  const Machine& pc = the_machine;
  if (!pc.vga.refresh_on || pc.vga.mode != mode_13h) {
    out.fill(0xFF000000u);
    return;
  }
  const std::array<std::uint32_t, 256> colours = dac_colours(pc.vga);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = colours[pc.vga.memory[i]];
  if (pc.mouse.show_counter == 0) draw_pointer(pc, colours, out);
}

}  // namespace platform
