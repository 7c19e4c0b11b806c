// The exit screen: the packed exit picture with its colours turning until a key.
#include "pictures/exit_picture.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "core/storage.h"
#include "pictures/pcp.h"
#include "platform/platform.h"

namespace pictures {

namespace {

constexpr const char* exit_picture_file = "dorn.pcp";
constexpr int rotation_first = 1;
constexpr int rotation_last = 239;

// The palette of the picture is in 8-bit form; the DAC takes the upper six bits.
void set_picture_palette(std::span<std::uint8_t, pcp_work_area_bytes> area) {
  std::uint8_t* palette = area.data() + pcp_pixel_bytes;
  for (std::size_t i = 0; i < pcp_palette_bytes; ++i) palette[i] >>= 2;
  platform::set_palette_block(0, 256, palette);
}

void show_picture_pixels(std::span<const std::uint8_t, pcp_work_area_bytes> area) {
  std::copy_n(area.begin(), pcp_pixel_bytes, platform::video_memory());
}

}  // namespace

void rotate_palette(int first, int last) {
  const platform::Rgb top = platform::read_palette_register(last);
  for (int k = last - 1; k >= first; --k) {
    platform::write_palette_register(k + 1, platform::read_palette_register(k));
  }
  platform::write_palette_register(first, top);
}

// Whatever the unpacking gives is shown: when dorn.pcp has gone, the work area as it
// was, with its last 768 bytes as the palette.
void show_exit_picture() {
  platform::flush_keys();
  platform::mouse_hide();
  std::span<std::uint8_t, pcp_work_area_bytes> area = core::storage().dialog_screen;
  unpack_pcp(exit_picture_file, area);
  set_picture_palette(area);
  show_picture_pixels(area);
  do {
    platform::wait_retrace();
    rotate_palette(rotation_first, rotation_last);
  } while (!platform::peek_key());
  platform::read_key();
  platform::mouse_show();
}

}  // namespace pictures
