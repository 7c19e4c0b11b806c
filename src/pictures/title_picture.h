// The title picture shown at start-up over the editor screen.
#pragma once

namespace pictures {

// The title region of the picture and where it stands on the screen; the same for the
// small hint that names the help key and stays on the editor screen afterwards.
struct PictureRegion {
  int left, top, width, height;  // in the picture
  int screen_left, screen_top;
};
constexpr PictureRegion title_region{0, 0, 157, 113, 80, 44};
constexpr PictureRegion hint_region{160, 0, 30, 6, 151, 46};
// Pixels of this colour let the screen show through both regions.
constexpr int title_transparent = 255;
// The title palette's entry that pulses while the title waits.
constexpr int title_pulse_entry = 47;

// Lays the title over the editor screen in its own palette and pulses until a key (which
// is taken) or a mouse button (which is not waited for); then the editor screen comes
// back with the hint on it and the palette buffer in the palette registers. Called with
// the editor screen drawn, the pointer shown and the screen refresh on.
void show_title();

}  // namespace pictures
