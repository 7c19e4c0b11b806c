// The title picture: a PCX file kept with the program's tables, decoded into the picture
// buffer, shown with its palette over the editor screen while one colour pulses.
#include "pictures/title_picture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/screen.h"
#include "core/storage.h"
#include "data/title_picture.h"
#include "platform/platform.h"

namespace pictures {

namespace {

// Only rows 0..112 are shown; the decoding stops once rows 0..137 are in.
constexpr std::size_t title_rows_decoded = 44000;
constexpr std::uint8_t count_above = 0xC0;

// The run-length rule of the picture data: a byte above 0xC0 counts the value byte after
// it; any other byte stands for itself.
void decode_title_rows() {
  auto& picture = core::storage().picture;
  const std::uint8_t* data = data::title_picture.data() + data::title_header_bytes;
  std::size_t in = 0;
  std::size_t out = 0;
  while (out < title_rows_decoded && in < static_cast<std::size_t>(data::title_data_bytes)) {
    std::uint8_t value = data[in++];
    std::size_t count = 1;
    if (value > count_above) {
      if (in == static_cast<std::size_t>(data::title_data_bytes)) break;
      count = value - count_above;
      value = data[in++];
    }
    count = std::min(count, picture.size() - out);
    std::fill_n(picture.begin() + static_cast<std::ptrdiff_t>(out), count, value);
    out += count;
  }
}

// The title's palette in the 6-bit form of the DAC.
void set_title_palette() {
  std::array<std::uint8_t, 768> palette{};
  const std::uint8_t* stored = data::title_picture.data() + data::title_palette_offset;
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = stored[i] >> 2;
  platform::set_palette_block(0, 256, palette.data());
}

void draw_region(const PictureRegion& region) {
  const auto& picture = core::storage().picture;
  for (int y = 0; y < region.height; ++y) {
    for (int x = 0; x < region.width; ++x) {
      const std::uint8_t colour = picture[static_cast<std::size_t>(
          (region.top + y) * platform::screen_width + region.left + x)];
      if (colour == title_transparent) continue;
      platform::pixel(region.screen_left + x, region.screen_top + y) = colour;
    }
  }
}

// The pulsing colour runs from the brightest grey down to black, a step a retrace, until
// a key or a button ends the title.
void pulse_until_key_or_button() {
  std::uint8_t level = 255;
  for (;;) {
    platform::wait_retrace_start();
    platform::write_palette_register(title_pulse_entry, {level, level, level});
    --level;
    if (platform::peek_key()) {
      platform::read_key();
      return;
    }
    if (platform::mouse_state().buttons != 0) return;
  }
}

}  // namespace

void show_title() {
  platform::mouse_hide();
  core::save_whole_screen();
  set_title_palette();
  decode_title_rows();
  draw_region(title_region);
  platform::mouse_show();
  pulse_until_key_or_button();
  platform::mouse_hide();
  core::restore_whole_screen();
  draw_region(hint_region);
  platform::mouse_show();
  platform::set_palette_block(0, 256, core::storage().palette.data());
}

}  // namespace pictures
