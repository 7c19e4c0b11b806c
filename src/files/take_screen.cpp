// The take screen and the reserved-colour removal.
//
// The frame is the one-pixel border around the rectangle of the actual object's size:
// the row above it from x - 1 to x + w, the columns x - 1 and x + w on its h rows, the
// row below it. The pixels under it are kept in the block buffer in that order, and the
// frame shows each of them as 256 - v.
//
// The rectangle always lies inside the picture: the mouse may go to column 320 and row
// 200, and the frame's top-left corner is held back so that the rectangle ends at the
// last column and row. Frame pixels that fall outside the screen (the row above a
// rectangle at row 0, the column left of one at column 0, and so on) are left out.
#include "files/take_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "buffer/records.h"
#include "buffer/strip.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/platform.h"

namespace files {

namespace {

constexpr int editor_limit_left = 4, editor_limit_right = 638;
constexpr int editor_limit_top = 2, editor_limit_bottom = 167;
constexpr int full_buffer_beeps = 3;

TakeScreenState take;

struct Corner {
  int x;
  int y;
};

Corner corner_of(std::uint16_t position) {
  return {position % platform::screen_width, position / platform::screen_width};
}

// The top-left pixel of the rectangle for a pointer at (x, y), inside the picture.
std::uint16_t frame_position_for(int x, int y) {
  const int cx = std::clamp(x, 0, platform::screen_width - take.width);
  const int cy = std::clamp(y, 0, platform::screen_height - take.height);
  return static_cast<std::uint16_t>(cy * platform::screen_width + cx);
}

// Calls visit(slot, pixel) for the frame's pixels on the screen, in the order above;
// the slot is the pixel's place in the block buffer.
template <class Visit>
void for_each_frame_pixel(std::uint16_t position, Visit&& visit) {
  const Corner c = corner_of(position);
  const int w = take.width, h = take.height;
  std::size_t slot = 0;
  const auto at = [&](int x, int y) {
    if (x >= 0 && x < platform::screen_width && y >= 0 && y < platform::screen_height) {
      visit(slot, platform::pixel(x, y));
    }
    ++slot;
  };
  for (int x = c.x - 1; x <= c.x + w; ++x) at(x, c.y - 1);
  for (int y = c.y; y < c.y + h; ++y) {
    at(c.x - 1, y);
    at(c.x + w, y);
  }
  for (int x = c.x - 1; x <= c.x + w; ++x) at(x, c.y + h);
}

void save_under_frame(std::uint16_t position) {
  auto& block = core::storage().block;
  for_each_frame_pixel(position,
                       [&](std::size_t slot, std::uint8_t& pixel) { block[slot] = pixel; });
}

void put_back_under_frame(std::uint16_t position) {
  const auto& block = core::storage().block;
  for_each_frame_pixel(position,
                       [&](std::size_t slot, std::uint8_t& pixel) { pixel = block[slot]; });
}

void draw_frame(std::uint16_t position) {
  for_each_frame_pixel(position, [](std::size_t, std::uint8_t& pixel) {
    pixel = static_cast<std::uint8_t>(256 - pixel);
  });
}

void redraw_frame() {
  platform::wait_retrace();
  put_back_under_frame(take.previous_frame_position);
  save_under_frame(take.frame_position);
  draw_frame(take.frame_position);
  take.previous_frame_position = take.frame_position;
}

// The rectangle of the picture buffer at the frame position, row by row.
void insert_from_picture() {
  std::array<std::uint8_t, 32 * 32> pixels{};
  const std::uint8_t* source = core::storage().picture.data() + take.frame_position;
  for (int r = 0; r < take.height; ++r) {
    std::memcpy(pixels.data() + r * take.width, source + r * platform::screen_width, take.width);
  }
  const std::size_t count = static_cast<std::size_t>(take.width) * take.height;
  switch (buffer::insert_record(take.size_index, std::span(pixels.data(), count))) {
    case buffer::InsertResult::full:
      for (int i = 0; i < full_buffer_beeps; ++i) platform::beep();
      break;
    case buffer::InsertResult::inserted:
      core::wait_until_buttons_released();
      platform::beep();
      break;
    case buffer::InsertResult::empty_buffer:
      break;
  }
}

void set_size(int size_index) {
  const core::ObjectSize size = core::object_size(size_index);
  take.size_index = static_cast<std::uint8_t>(size_index);
  take.width = static_cast<std::uint8_t>(size.width);
  take.height = static_cast<std::uint8_t>(size.height);
  take.row_step = static_cast<std::uint16_t>(platform::screen_width - size.width);
}

}  // namespace

TakeScreenState& take_screen_state() {
  return take;
}

void take_objects(int size_index) {
  set_size(size_index);
  platform::screen_refresh(platform::Refresh::off);
  std::memcpy(platform::video_memory(), core::storage().picture.data(), platform::screen_bytes);
  platform::screen_refresh(platform::Refresh::on);
  platform::mouse_limit_x(0, 2 * platform::screen_width);
  platform::mouse_limit_y(0, platform::screen_height);

  // The position kept from last time, held inside the picture for this size.
  const Corner kept = corner_of(take.frame_position);
  take.frame_position = frame_position_for(kept.x, kept.y);
  save_under_frame(take.frame_position);
  take.previous_frame_position = take.frame_position;

  for (;;) {
    if (!platform::key_waiting()) {
      const core::Pointer pointer = core::read_pointer();
      if (core::only_button_down(pointer, platform::button_left)) insert_from_picture();
      if (pointer.position.x == take.last_mouse_x && pointer.position.y == take.last_mouse_y) {
        continue;
      }
      take.last_mouse_x = pointer.position.x;
      take.last_mouse_y = pointer.position.y;
      take.frame_position = frame_position_for(pointer.position.x, pointer.position.y);
    }
    redraw_frame();
    if (platform::key_waiting()) {
      platform::read_key();
      break;
    }
  }

  platform::mouse_limit_x(editor_limit_left, editor_limit_right);
  platform::mouse_limit_y(editor_limit_top, editor_limit_bottom);
}

std::uint8_t nearest_other_colour(const std::array<std::uint8_t, 768>& palette, std::uint8_t c) {
  const auto component = [&palette](int k, int which) {
    return static_cast<int>(palette[static_cast<std::size_t>(3 * k + which)]);
  };
  int chosen = 0;
  int smallest = 255;
  for (int k = 0; k < 255; ++k) {
    if (k == core::highlight_color || k == core::frame_color) continue;
    const auto d = static_cast<std::uint8_t>((component(k, 0) - component(c, 0)) +
                                             (component(k, 1) - component(c, 1)) +
                                             (component(k, 2) - component(c, 2)));
    if (d < smallest) {
      smallest = d;
      chosen = k;
    }
  }
  return static_cast<std::uint8_t>(chosen);
}

void remove_reserved_color(std::uint8_t c) {
  std::array<std::uint8_t, 768> registers{};
  platform::get_palette_block(0, 256, registers.data());
  const std::uint8_t chosen = nearest_other_colour(registers, c);
  auto& picture = core::storage().picture;
  std::replace(picture.begin(), picture.begin() + platform::screen_bytes, c, chosen);
}

void remove_reserved_colors() {
  remove_reserved_color(core::highlight_color);
  remove_reserved_color(core::frame_color);
}

void remove_reserved_colors(std::span<std::uint8_t> pixels,
                            const std::array<std::uint8_t, 768>& palette) {
  for (const std::uint8_t c : {core::highlight_color, core::frame_color}) {
    std::replace(pixels.begin(), pixels.end(), c, nearest_other_colour(palette, c));
  }
}

void take_from_picture() {
  core::save_screen_to_dialog_buffer();
  remove_reserved_colors();
  take_objects(core::state().size_index);
  core::restore_screen_from_dialog_buffer();
  buffer::redraw_strip();
}

void reset_take_screen_state() {
  take = TakeScreenState{};
}

}  // namespace files
