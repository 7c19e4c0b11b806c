// The screen of the palette editor: its layout and the parts that change while it is
// open. Every routine hides the pointer around what it draws.
#pragma once

#include <cstdint>

namespace palette {

// The three sliders, by the colour component they set.
enum class Component { red, green, blue };

// The strip of 38 swatches at y 151..158, the first in the colour origin.
constexpr int strip_top = 151;
constexpr int strip_bottom = 158;
constexpr int strip_swatches = 38;
constexpr int selected_swatch = 19;
// The pixel inside the selected colour's swatch that COPY COLOR reads.
constexpr int selected_swatch_x = 162;
constexpr int selected_swatch_y = 157;

// The clear screen above the buffer strip, the frame, and every fixed part: labels,
// slider boxes, the two buttons, COPY COLOR (in colour 15 when armed), the save hint,
// the offer with the names from offer_top, and the strip.
void draw_palette_editor_screen(std::uint8_t strip_origin, bool copy_armed, std::uint8_t offer_top);
void draw_strip(std::uint8_t strip_origin);
// The two lines above and below the selected colour's swatch.
void draw_marker(std::uint8_t colour);
void draw_copy_label(bool armed);
void draw_offer_names(std::uint8_t offer_top);
// The colour's number, its three values and their sliders.
void show_colour(std::uint8_t colour);
// One value with its slider: the track reprinted, then the knob.
void show_component(Component component, std::uint8_t value);
// "SAVING", "CAN`T FIND pal.pal" or blanks in the message line.
void show_save_message(const char* text);
void clear_save_message();

}  // namespace palette
