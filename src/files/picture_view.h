// The picture view of key J: the loaded picture full-screen with a band of noise and the
// colour ramp, the palette turned with R and the picture's values shifted with S.
#pragma once

#include <cstdint>

namespace files {

// Kept from one opening to the next within a run.
struct PictureViewState {
  int band_row = 0;                   // top row of the band, 0..168 in steps of 8
  std::uint8_t rotation_counter = 0;  // R presses so far, modulo 256
};
PictureViewState& picture_view_state();

// Returns when the user presses Esc, with the screen as it was.
void show_picture_view();

void reset_picture_view_state();

}  // namespace files
