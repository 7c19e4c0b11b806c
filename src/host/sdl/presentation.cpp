// The arithmetic of presenting: scale, letterbox, pointer mapping and changed regions.
#include "host/sdl/presentation.h"

#include <algorithm>
#include <cstring>

namespace host::sdl {

namespace {

// The first surface row (counted from the picture's top) that shows source row y: the
// rows of a picture of height h are spread so that row r shows source row r*200/h.
int first_row_showing(int source_row, int height) {
  // Rounds up, as the inverse of source_row_of, which rounds down. At height 240, source row 1
  // gives (240 + 199) / 200 = 2, since surface rows 0 and 1 both show source row 0. Source row 200
  // gives the height itself, so callers can pass the row after the last as an exclusive end.
  return (source_row * height + picture_height - 1) / picture_height;
}

int source_row_of(int picture_row, int height) {
  return picture_row * picture_height / height;
}

// A run of marked tiles in one tile row, in tile units.
struct TileRun {
  int first = 0;
  int count = 0;
};

std::vector<TileRun> marked_runs(const TileMask& tiles, int tile_row) {
  std::vector<TileRun> runs;
  for (int column = 0; column < tile_columns; ++column) {
    if (!tiles.at(column, tile_row)) continue;
    // The column extends the last run only if it directly follows it; a gap starts a new run.
    if (!runs.empty() && runs.back().first + runs.back().count == column) {
      ++runs.back().count;
    } else {
      runs.push_back(TileRun{column, 1});
    }
  }
  return runs;
}

Rect tiles_to_pixels(const Rect& tiles) {
  const int left = tiles.x * tile_width;
  const int top = tiles.y * tile_height;
  const int right = std::min((tiles.x + tiles.width) * tile_width, picture_width);
  const int bottom = std::min((tiles.y + tiles.height) * tile_height, picture_height);
  return Rect{left, top, right - left, bottom - top};
}

// One source row, each pixel repeated scale times; the usual scales get loops of a fixed
// count, which the compiler unrolls.
template <int scale>
void widen_row(const std::uint32_t* from, int count, std::uint32_t* to) {
  for (int column = 0; column < count; ++column) {
    for (int k = 0; k < scale; ++k) *to++ = from[column];
  }
}

void widen_row(const std::uint32_t* from, int count, int scale, std::uint32_t* to) {
  switch (scale) {
    case 1:
      std::memcpy(to, from, count * sizeof(std::uint32_t));
      return;
    case 2:
      return widen_row<2>(from, count, to);
    case 3:
      return widen_row<3>(from, count, to);
    case 4:
      return widen_row<4>(from, count, to);
    case 5:
      return widen_row<5>(from, count, to);
    case 6:
      return widen_row<6>(from, count, to);
    default:
      // fill_n returns the position after the last pixel written, where the next column starts.
      for (int column = 0; column < count; ++column) to = std::fill_n(to, scale, from[column]);
  }
}

Rect intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that only touch at an edge share no pixel and count as empty.
  if (left >= right || top >= bottom) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace

int scaled_width(int scale) {
  return picture_width * scale;
}

int scaled_height(int scale, Aspect aspect) {
  return (aspect == Aspect::square ? picture_height : aspect_picture_height) * scale;
}

// Both divisions round down and the tighter side decides. Bounds of 1920 x 1080 give min(6, 5) = 5
// with square pixels, but min(6, 4) = 4 at 4:3, where scale 1 is 240 rows high.
int largest_fitting_scale(int bound_width, int bound_height, Aspect aspect) {
  const int by_width = bound_width / scaled_width(1);
  const int by_height = bound_height / scaled_height(1, aspect);
  return std::max(0, std::min(by_width, by_height));
}

// The result can exceed the bounds: 640 x 480 fits scale 2 but still gives 3.
int default_window_scale(int bound_width, int bound_height, Aspect aspect) {
  return std::max(smallest_default_scale, largest_fitting_scale(bound_width, bound_height, aspect));
}

int fitting_window_scale(int asked, int bound_width, int bound_height, Aspect aspect) {
  // Cuts from above only: an asked scale below 1 comes back unchanged, and fit_layout later raises
  // it to 1.
  return std::min(asked, std::max(1, largest_fitting_scale(bound_width, bound_height, aspect)));
}

Layout fit_layout(int surface_width, int surface_height, int wanted_scale, Aspect aspect) {
  // At least 1, because std::clamp needs its upper bound not to lie below its lower one. A 1000 x
  // 700 surface with wanted scale 5 and square pixels gets scale 3: a 960 x 600 picture at left
  // 20, top 50.
  const int fitting = std::max(1, largest_fitting_scale(surface_width, surface_height, aspect));
  const int scale = std::clamp(wanted_scale, 1, fitting);
  const int width = scaled_width(scale);
  const int height = scaled_height(scale, aspect);
  // A surface smaller than even scale 1 keeps the picture at its top left corner.
  const int left = std::max(0, (surface_width - width) / 2);
  const int top = std::max(0, (surface_height - height) / 2);
  return Layout{aspect, scale, Rect{left, top, width, height},
                Rect{0, 0, std::max(0, surface_width), std::max(0, surface_height)}};
}

Point surface_to_pixel(const Layout& layout, Point surface) {
  const Rect& picture = layout.picture;
  // A Layout that fit_layout has not filled has an empty picture, which would divide by zero
  // below.
  if (picture.width <= 0 || picture.height <= 0) return Point{0, 0};
  const int dx = std::clamp(surface.x - picture.x, 0, picture.width - 1);
  const int dy = std::clamp(surface.y - picture.y, 0, picture.height - 1);
  // The row goes through source_row_of, as in scale_rectangle, so the pointer hits the row that is
  // drawn there even where 4:3 repeats rows unevenly.
  return Point{dx * picture_width / picture.width, source_row_of(dy, picture.height)};
}

Point pixel_to_surface(const Layout& layout, Point pixel) {
  const Rect& picture = layout.picture;
  const int x = std::clamp(pixel.x, 0, picture_width - 1);
  const int y = std::clamp(pixel.y, 0, picture_height - 1);
  // At 4:3 source rows differ in height, so the centre is taken between this row's first surface
  // row and the next one's. At height 240, pixel row 0 covers rows 0 and 1 and gives 1; pixel row
  // 1 covers row 2 alone and gives 2. Both map back through surface_to_pixel.
  const int first = first_row_showing(y, picture.height);
  const int after = first_row_showing(y + 1, picture.height);
  return Point{picture.x + x * layout.scale + layout.scale / 2, picture.y + (first + after) / 2};
}

void TileMask::mark_pixels(const Rect& pixels) {
  const int left = std::max(pixels.x, 0);
  const int top = std::max(pixels.y, 0);
  const int right = std::min(pixels.x + pixels.width, picture_width);
  const int bottom = std::min(pixels.y + pixels.height, picture_height);
  // Also keeps a rectangle wholly outside the picture from reaching the loops, whose indices must
  // stay inside the mask.
  if (left >= right || top >= bottom) return;
  // right and bottom are exclusive, hence the - 1: x 6 and width 16 end at 22, so columns 0 to 21
  // / 8 = 2 are marked.
  for (int row = top / tile_height; row <= (bottom - 1) / tile_height; ++row) {
    for (int column = left / tile_width; column <= (right - 1) / tile_width; ++column) {
      mark(column, row);
    }
  }
}

bool TileMask::any() const {
  return std::find(flags_.begin(), flags_.end(), true) != flags_.end();
}

TileMask changed_tiles(const Picture& before, const Picture& after) {
  TileMask tiles;
  for (int y = 0; y < picture_height; ++y) {
    const std::uint32_t* old_row = before.data() + y * picture_width;
    const std::uint32_t* new_row = after.data() + y * picture_width;
    // An unchanged row costs one comparison; only a row that differs is searched tile by tile.
    if (std::memcmp(old_row, new_row, picture_width * sizeof(std::uint32_t)) == 0) continue;
    for (int column = 0; column < tile_columns; ++column) {
      const int left = column * tile_width;
      const int width = std::min(tile_width, picture_width - left);
      if (std::memcmp(old_row + left, new_row + left, width * sizeof(std::uint32_t)) != 0) {
        tiles.mark(column, y / tile_height);
      }
    }
  }
  return tiles;
}

std::vector<Rect> rectangles_of(const TileMask& marked) {
  // Rectangles in tile units; those that reach the previous tile row may grow down.
  std::vector<Rect> tiles;
  // Holds indices, not pointers, because push_back can move the rectangles.
  std::vector<std::size_t> open;
  for (int tile_row = 0; tile_row < tile_rows; ++tile_row) {
    std::vector<std::size_t> still_open;
    for (const TileRun& run : marked_runs(marked, tile_row)) {
      // The span must match exactly. Columns 2 to 4 in tile rows 0 and 1, then 2 to 5 in row 2,
      // give two rectangles: 3 x 2 tiles and, below it, 4 x 1. Runs within one row never share a
      // span, so no rectangle grows twice in a row.
      const auto same_span = std::find_if(open.begin(), open.end(), [&](std::size_t index) {
        return tiles[index].x == run.first && tiles[index].width == run.count;
      });
      if (same_span != open.end()) {
        ++tiles[*same_span].height;
        still_open.push_back(*same_span);
      } else {
        tiles.push_back(Rect{run.first, tile_row, run.count, 1});
        still_open.push_back(tiles.size() - 1);
      }
    }
    // A rectangle that found no match in this row drops out here, so it cannot resume after a gap.
    open = std::move(still_open);
  }
  std::vector<Rect> pixels;
  pixels.reserve(tiles.size());
  for (const Rect& rect : tiles) pixels.push_back(tiles_to_pixels(rect));
  return pixels;
}

std::vector<Rect> changed_rectangles(const Picture& before, const Picture& after) {
  return rectangles_of(changed_tiles(before, after));
}

Rect scaled_rectangle(const Layout& layout, const Rect& source) {
  const Rect& picture = layout.picture;
  // Both edges come from the same rounding, so neighbouring source rectangles meet without gap or
  // overlap. At height 240, source rows 0 to 7 cover picture rows 0 to 9, and the rectangle from
  // source row 8 starts at 10.
  const int top = first_row_showing(source.y, picture.height);
  const int bottom = first_row_showing(source.y + source.height, picture.height);
  const Rect whole{picture.x + source.x * layout.scale, picture.y + top,
                   source.width * layout.scale, bottom - top};
  return intersection(whole, layout.surface);
}

void scale_rectangle(const Layout& layout, const Picture& picture, const Rect& source,
                     std::uint32_t* destination, int pitch_pixels) {
  // The picture never starts left of or above the surface (fit_layout), so a cut
  // rectangle keeps its top left corner and loses columns and rows at its far edges.
  const Rect target = scaled_rectangle(layout, source);
  if (target.width <= 0 || target.height <= 0) return;
  const int scale = layout.scale;
  const int whole_columns = target.width / scale;
  // Where the surface cuts through a column, part of it remains: at scale 3 a target 10 wide holds
  // 3 whole columns and 1 pixel of the fourth.
  const int cut_column_width = target.width % scale;
  // No source row is -1, so the first pass always widens a row and sets previous_line before
  // anything is copied from it.
  int previous_source_row = -1;
  std::uint32_t* previous_line = nullptr;
  for (int row = target.y; row < target.y + target.height; ++row) {
    // destination is the surface's top left pixel, not the rectangle's; target is in surface
    // coordinates.
    std::uint32_t* line = destination + static_cast<std::ptrdiff_t>(row) * pitch_pixels + target.x;
    const int source_row = source_row_of(row - layout.picture.y, layout.picture.height);
    if (source_row == previous_source_row) {
      std::memcpy(line, previous_line, target.width * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* from = picture.data() + source_row * picture_width + source.x;
    widen_row(from, whole_columns, scale, line);
    if (cut_column_width > 0) {
      std::fill_n(line + whole_columns * scale, cut_column_width, from[whole_columns]);
    }
    previous_source_row = source_row;
    previous_line = line;
  }
}

}  // namespace host::sdl
