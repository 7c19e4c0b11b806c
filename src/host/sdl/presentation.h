// How the 320 x 200 picture lands in the window: the scale, the letterbox around it, the
// mapping of pointer positions both ways, and the rectangles that changed between two
// pictures. Pure arithmetic over plain buffers, so it is tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace host::sdl {

constexpr int picture_width = 320;
constexpr int picture_height = 200;
// The height of a 4:3 picture of width 320.
constexpr int aspect_picture_height = 240;
constexpr int smallest_default_scale = 3;

using Picture = std::array<std::uint32_t, picture_width * picture_height>;

enum class Aspect { square, four_to_three };

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Where the scaled picture stands on a surface: each source pixel is scale surface
// pixels wide; the height is 200 or 240 times the scale, source rows repeated evenly.
// On a surface smaller than the picture at scale 1 the picture keeps its top left
// corner at the surface's, and what lies past the surface's right or bottom edge is cut.
struct Layout {
  Aspect aspect = Aspect::square;
  int scale = 1;
  Rect picture;  // in surface pixels
  Rect surface;  // the whole surface: nothing is drawn outside it
};

// The size of the picture at a whole-number scale.
int scaled_width(int scale);
int scaled_height(int scale, Aspect aspect);
// The largest whole scale whose picture fits the bounds; 0 when not even 1 fits.
int largest_fitting_scale(int bound_width, int bound_height, Aspect aspect);
// The scale a window starts with: the largest that fits, but never below 3.
int default_window_scale(int bound_width, int bound_height, Aspect aspect);
// A scale asked for, as a window can have it: unchanged while its picture fits the
// bounds, else the largest that fits (at least 1).
int fitting_window_scale(int asked, int bound_width, int bound_height, Aspect aspect);

// The picture at the wanted scale, or at the largest that fits when the surface is
// smaller (at least 1), centred on the surface.
Layout fit_layout(int surface_width, int surface_height, int wanted_scale, Aspect aspect);

// A surface position to the picture pixel under it, clamped to 0..319 and 0..199 (the
// letterbox counts as the nearest edge pixel).
Point surface_to_pixel(const Layout& layout, Point surface);
// The surface position at the centre of a picture pixel.
Point pixel_to_surface(const Layout& layout, Point pixel);

// The picture is compared in tiles of this size; the changed tiles of a tile row merge
// into runs, and runs of equal span in consecutive tile rows merge into one rectangle.
constexpr int tile_width = 8;
constexpr int tile_height = 8;
constexpr int tile_columns = (picture_width + tile_width - 1) / tile_width;
constexpr int tile_rows = (picture_height + tile_height - 1) / tile_height;

// One flag a tile, row by row.
class TileMask {
 public:
  bool at(int column, int row) const { return flags_[row * tile_columns + column]; }
  void mark(int column, int row) { flags_[row * tile_columns + column] = true; }
  void clear(int column, int row) { flags_[row * tile_columns + column] = false; }
  // Marks every tile that a pixel of the rectangle falls in (clipped to the picture).
  void mark_pixels(const Rect& pixels);
  void mark_all() { flags_.fill(true); }
  bool any() const;

 private:
  std::array<bool, tile_columns * tile_rows> flags_{};
};

// The tiles in which the two pictures differ.
TileMask changed_tiles(const Picture& before, const Picture& after);
// The marked tiles as few rectangles of pixels, top to bottom.
std::vector<Rect> rectangles_of(const TileMask& tiles);
std::vector<Rect> changed_rectangles(const Picture& before, const Picture& after);

// A rectangle of source pixels as the surface rectangle that shows it, cut to the
// surface (empty when none of it is on the surface).
Rect scaled_rectangle(const Layout& layout, const Rect& source);

// Nearest-neighbour scaling of the source rectangle into 32-bit surface pixels, pitch
// given in pixels; only the pixels of scaled_rectangle are written.
void scale_rectangle(const Layout& layout, const Picture& picture, const Rect& source,
                     std::uint32_t* destination, int pitch_pixels);

}  // namespace host::sdl
