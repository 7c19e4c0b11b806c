// The palette editor: a modal screen for the red, green and blue of any of the 256
// colours, with brighter and darker, COPY COLOR, the preset offer and the save to pal.pal.
#pragma once

#include <cstdint>

namespace palette {

// Opens on the space bar; returns when Esc is pressed, with the editor screen as it was
// and the palette as the user left it.
void open_palette_editor();

// What the editor keeps from one opening to the next.
struct PaletteEditorState {
  std::uint8_t strip_origin = 237;  // colour of the strip's first swatch
  std::uint8_t marker_colour = 0;
  std::uint8_t copy_armed = 0;
  std::uint8_t copy_source = 0;
  std::uint16_t last_slider_x = 0;
  std::uint16_t last_slider_y = 0;
  std::uint8_t offer_top = 0;  // 0..7, the first preset name in the offer
};
PaletteEditorState& palette_editor_state();
// The colour being edited, in the strip's 20th swatch.
std::uint8_t selected_colour();

void reset_palette_editor_state();

}  // namespace palette
