// Mirror and slide of the actual object. Both images are transformed in place on the
// screen; the object's extent is read from the screen, where the frame color begins.
#include "editor/mirror_slide.h"

#include <algorithm>
#include <cstdint>

#include "core/pointer.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/zoom.h"
#include "platform/platform.h"

namespace editor {

namespace {

constexpr std::uint8_t frame = core::frame_color;

// A row or a column of screen pixels, from its first pixel on, at most limit long.
struct ScreenLine {
  std::uint8_t* first;
  int step;
  int limit;
  std::uint8_t& operator[](int i) const { return first[i * step]; }
};

ScreenLine row_at(int x, int y, int limit) {
  return {&platform::pixel(x, y), 1, limit};
}
ScreenLine column_at(int x, int y, int limit) {
  return {&platform::pixel(x, y), platform::screen_width, limit};
}

// The number of pixels before the first one in the frame color.
int run_length(const ScreenLine& line) {
  int length = 0;
  while (length < line.limit && line[length] != frame) ++length;
  return length;
}

// A line of the zoom area: pixel i takes the old value of pixel n - 2 - i, where n is the
// object's length in screen pixels; the last grid line, pixel n - 1, keeps its value.
void mirror_zoom_line(const ScreenLine& line) {
  const int length = run_length(line);
  if (length == 0) return;
  std::uint8_t* old = core::storage().line.data();
  for (int i = 0; i < length; ++i) old[i] = line[i];
  for (int i = 0; i < length - 1; ++i) line[i] = old[length - 2 - i];
}

// A line of the object preview: its object pixels in reverse order.
void mirror_preview_line(const ScreenLine& line) {
  const int length = run_length(line);
  std::uint8_t* old = core::storage().line.data();
  for (int i = 0; i < length; ++i) old[i] = line[i];
  for (int i = 0; i < length; ++i) line[i] = old[length - 1 - i];
}

// The direction in which a slide looks for each pixel's new value, in object pixels.
struct Source {
  int dx;
  int dy;
};

// A square of the screen copied into the block buffer, to be read while the screen
// is rewritten.
class SquareCopy {
 public:
  SquareCopy(int left, int top, int side) : left_(left), top_(top), side_(side) {
    for (int y = 0; y < side; ++y) {
      std::copy_n(&platform::pixel(left, top + y), side, block() + y * side);
    }
  }
  bool inside(int x, int y) const {
    return x >= left_ && x < left_ + side_ && y >= top_ && y < top_ + side_;
  }
  std::uint8_t at(int x, int y) const { return block()[(y - top_) * side_ + (x - left_)]; }

 private:
  static std::uint8_t* block() { return core::storage().block.data(); }
  int left_;
  int top_;
  int side_;
};

// Moves the object in a square by one object pixel of `scale` screen pixels: a pixel
// is copied only when neither its source nor its destination holds the frame color.
void move_square(int left, int top, int side, int scale, Source source) {
  const SquareCopy old(left, top, side);
  for (int y = top; y < top + side; ++y) {
    for (int x = left; x < left + side; ++x) {
      const int from_x = x + scale * source.dx;
      const int from_y = y + scale * source.dy;
      if (old.at(x, y) == frame || !old.inside(from_x, from_y)) continue;
      if (old.at(from_x, from_y) == frame) continue;
      platform::pixel(x, y) = old.at(from_x, from_y);
    }
  }
}

// Sets the object pixels of a rectangle to 0; frame-color pixels stay as they are.
void clear_object_pixels(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (platform::pixel(x, y) != frame) platform::pixel(x, y) = 0;
    }
  }
}

// The edge of the object opposite the slide's direction, `thickness` pixels deep, in an
// object of width x height pixels from (left, top).
void clear_vacated_edge(int left, int top, int width, int height, int thickness, Source source) {
  const int right = left + width - 1;
  const int bottom = top + height - 1;
  if (source.dx > 0) clear_object_pixels(right - thickness + 1, top, right, bottom);
  if (source.dx < 0) clear_object_pixels(left, top, left + thickness - 1, bottom);
  if (source.dy > 0) clear_object_pixels(left, bottom - thickness + 1, right, bottom);
  if (source.dy < 0) clear_object_pixels(left, top, right, top + thickness - 1);
}

void slide_zoom(Source source) {
  const int width = run_length(row_at(zoom_left, zoom_top, zoom_side));
  const int height = run_length(column_at(zoom_left, zoom_top, zoom_side));
  move_square(zoom_left, zoom_top, zoom_side, cell_pitch, source);
  if (width == 0 || height == 0) return;
  clear_vacated_edge(zoom_left, zoom_top, width, height, cell_pitch, source);
}

// The preview's extent: the bottom row scanned up column x = 150 from below the
// square, the rightmost column scanned left along row y = 8 from beside it.
int preview_height() {
  int y = preview_top + preview_side;
  while (y >= preview_top && platform::pixel(preview_left, y) == frame) --y;
  return y - preview_top + 1;
}
int preview_width() {
  int x = preview_left + preview_side;
  while (x >= preview_left && platform::pixel(x, preview_top) == frame) --x;
  return x - preview_left + 1;
}

void slide_preview(Source source) {
  move_square(preview_left, preview_top, preview_side, 1, source);
  const int width = preview_width();
  const int height = preview_height();
  if (width == 0 || height == 0) return;
  clear_vacated_edge(preview_left, preview_top, width, height, 1, source);
}

// The grid shows colour 0 while the object moves, so that grid pixels move as object
// pixels of colour 0; it is drawn again in the grid color afterwards.
void slide(Source source) {
  core::HiddenPointer hidden;
  core::EditorState& state = core::state();
  const std::uint8_t grid_color = state.grid_color;
  state.grid_color = 0;
  draw_grid(0);
  slide_zoom(source);
  slide_preview(source);
  state.grid_color = grid_color;
  draw_grid(grid_color);
}

}  // namespace

void mirror_x() {
  core::HiddenPointer hidden;
  for (int y = zoom_top; y < zoom_top + zoom_side; ++y) {
    mirror_zoom_line(row_at(zoom_left, y, zoom_side));
  }
  for (int y = preview_top; y < preview_top + preview_side; ++y) {
    mirror_preview_line(row_at(preview_left, y, preview_side));
  }
}

void mirror_y() {
  core::HiddenPointer hidden;
  for (int x = zoom_left; x < zoom_left + zoom_side; ++x) {
    mirror_zoom_line(column_at(x, zoom_top, zoom_side));
  }
  for (int x = preview_left; x < preview_left + preview_side; ++x) {
    mirror_preview_line(column_at(x, preview_top, preview_side));
  }
}

void slide_left() {
  slide({1, 0});
}
void slide_right() {
  slide({-1, 0});
}
void slide_up() {
  slide({0, 1});
}
void slide_down() {
  slide({0, -1});
}

}  // namespace editor
