// The picture view: the picture buffer on the screen, a band of 32 rows of noise with
// the 256 colours in a ramp across it, moved with Up and Down.
#include "files/picture_view.h"

#include <algorithm>
#include <cstring>

#include "core/screen.h"
#include "core/storage.h"
#include "pictures/exit_picture.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace files {

namespace {

namespace scan = platform::scan;

constexpr int band_rows = 32;
constexpr int band_step = 8;
constexpr int last_band_row = platform::screen_height - band_rows;  // 168
constexpr int ramp_left = 20;
constexpr int ramp_rows = 25;
constexpr int rotation_first = 1;
constexpr int rotation_last = 255;
// R shows the bottom rows of the screen save buffer again after each turn.
constexpr int kept_first_row = 166;

PictureViewState view;

void copy_picture() {
  std::memcpy(platform::video_memory(), core::storage().picture.data(), platform::screen_bytes);
}

void draw_band() {
  std::uint8_t* band = platform::video_memory() + view.band_row * platform::screen_width;
  for (int i = 0; i < band_rows * platform::screen_width; ++i) band[i] = platform::random_byte();
  for (int row = view.band_row + 1; row <= view.band_row + ramp_rows; ++row) {
    for (int value = 0; value < 256; ++value) {
      platform::pixel(ramp_left + value, row) = static_cast<std::uint8_t>(value);
    }
  }
}

void redraw() {
  copy_picture();
  platform::wait_retrace();
  draw_band();
  platform::flush_keys();
}

void band_down() {
  view.band_row = view.band_row == last_band_row ? 0 : view.band_row + band_step;
  redraw();
}

void band_up() {
  view.band_row = view.band_row == 0 ? last_band_row : view.band_row - band_step;
  redraw();
}

void rotate() {
  pictures::rotate_palette(rotation_first, rotation_last);
  platform::wait_retrace();
  const std::size_t offset = static_cast<std::size_t>(kept_first_row) * platform::screen_width;
  std::memcpy(platform::video_memory() + offset, core::storage().screen_save.data() + offset,
              platform::screen_bytes - offset);
  ++view.rotation_counter;
}

// Every value but 0 and 255 goes down by the number of turns, so the pixels keep their
// colours once the palette is back where it was.
void shift_values() {
  auto& picture = core::storage().picture;
  std::for_each(picture.begin(), picture.begin() + platform::screen_bytes, [](std::uint8_t& value) {
    if (value != 0 && value != 255) {
      value = static_cast<std::uint8_t>(value - view.rotation_counter);
    }
  });
  redraw();
}

}  // namespace

PictureViewState& picture_view_state() {
  return view;
}

void show_picture_view() {
  core::save_screen_to_dialog_buffer();
  copy_picture();
  draw_band();
  for (;;) {
    const platform::Keystroke key = platform::read_key();
    switch (key.scan_code) {
      case scan::escape:
        core::restore_screen_from_dialog_buffer();
        return;
      case scan::down:
        band_down();
        break;
      case scan::up:
        band_up();
        break;
      case scan::r:
        // The keyboard is not flushed: a held R goes on turning at the repeat rate.
        rotate();
        break;
      case scan::s:
        shift_values();
        break;
      default:
        platform::flush_keys();
        break;
    }
  }
}

void reset_picture_view_state() {
  view = PictureViewState{};
}

}  // namespace files
