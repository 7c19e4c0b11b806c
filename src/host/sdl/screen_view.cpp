// The screen's ingredients, their changes, and the picture made of them.
#include "host/sdl/screen_view.h"

#include <algorithm>
#include <cstring>

#include "platform/video.h"

namespace host::sdl {

namespace {

constexpr std::uint32_t black = 0xFF000000u;
// With more changed colours than this, one pass with a table beats a search for each.
constexpr int colours_searched_one_by_one = 4;

// Offset 2570 is x 10, y 8, which lies in tile column 1, row 1.
void mark_pixel(TileMask& tiles, std::size_t offset) {
  const int x = static_cast<int>(offset % picture_width);
  const int y = static_cast<int>(offset / picture_width);
  tiles.mark(x / tile_width, y / tile_height);
}

// Tiles where video memory differs.
void mark_memory_changes(const ScreenView& before, const ScreenView& after, TileMask& tiles) {
  for (int y = 0; y < picture_height; ++y) {
    const std::uint8_t* old_row = before.memory.data() + y * picture_width;
    const std::uint8_t* new_row = after.memory.data() + y * picture_width;
    if (std::memcmp(old_row, new_row, picture_width) == 0) continue;
    for (int column = 0; column < tile_columns; ++column) {
      const int left = column * tile_width;
      const int width = std::min(tile_width, picture_width - left);
      if (std::memcmp(old_row + left, new_row + left, width) != 0) {
        tiles.mark(column, y / tile_height);
      }
    }
  }
}

// Tiles that hold a pixel whose colour register changed.
void mark_recoloured(const ScreenView& after, const std::array<bool, 256>& changed, int count,
                     TileMask& tiles) {
  // Searching the new memory alone is enough: a pixel whose index changed is already marked by
  // mark_memory_changes, and the others hold the same index in both views.
  const std::uint8_t* memory = after.memory.data();
  const std::size_t size = after.memory.size();
  if (count <= colours_searched_one_by_one) {
    for (int index = 0; index < 256; ++index) {
      if (!changed[index]) continue;
      const std::uint8_t* end = memory + size;
      // The step past each hit keeps memchr from finding the same byte again. After a hit on the
      // last byte the remaining length is 0, and the search ends with null.
      for (const std::uint8_t* hit = memory;; ++hit) {
        hit = static_cast<const std::uint8_t*>(std::memchr(hit, index, end - hit));
        if (hit == nullptr) break;
        mark_pixel(tiles, static_cast<std::size_t>(hit - memory));
      }
    }
    return;
  }
  for (std::size_t offset = 0; offset < size; ++offset) {
    if (changed[memory[offset]]) mark_pixel(tiles, offset);
  }
}

// The pixels of one tile, row by row, tile_width a row.
using TilePixels = std::array<std::uint32_t, tile_width * tile_height>;

Rect tile_rect(int column, int row) {
  const int left = column * tile_width;
  const int top = row * tile_height;
  return Rect{left, top, std::min(tile_width, picture_width - left),
              std::min(tile_height, picture_height - top)};
}

// The pointer over one tile, as the driver draws it.
void draw_pointer_in_tile(const ScreenView& view, const Rect& tile, TilePixels& pixels) {
  const PointerView& pointer = view.pointer;
  // Cuts the pointer to this tile, so parts that hang over the picture's edge are neither read nor
  // written. With pointer.left at -3, the tile at x 0 starts with mask column 3.
  const int left = std::max(tile.x, pointer.left);
  const int top = std::max(tile.y, pointer.top);
  const int right = std::min(tile.x + tile.width, pointer.left + pointer_size);
  const int bottom = std::min(tile.y + tile.height, pointer.top + pointer_size);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // The masks work on the colour index in video memory, not on the composed colour, so the
      // colour lookup comes after them.
      const std::uint8_t pixel = view.memory[static_cast<std::size_t>(y * picture_width + x)];
      const std::uint8_t index = platform::pointer_over(pointer.screen_mask, pointer.cursor_mask,
                                                        x - pointer.left, y - pointer.top, pixel);
      pixels[static_cast<std::size_t>((y - tile.y) * tile_width + (x - tile.x))] =
          view.colours[index];
    }
  }
}

// Builds the tile from the view alone, never from the old picture. A pointer that has moved away
// is therefore erased simply by composing its tile again.
TilePixels compose_tile(const ScreenView& view, const Rect& tile) {
  TilePixels pixels{};
  for (int y = 0; y < tile.height; ++y) {
    const std::size_t row = static_cast<std::size_t>((tile.y + y) * picture_width + tile.x);
    for (int x = 0; x < tile.width; ++x) {
      // Rows are always tile_width apart in the buffer, even for a narrower tile; store_tile reads
      // them with the same step.
      pixels[static_cast<std::size_t>(y * tile_width + x)] =
          view.displayed ? view.colours[view.memory[row + x]] : black;
    }
  }
  if (view.displayed && view.pointer.shown) draw_pointer_in_tile(view, tile, pixels);
  return pixels;
}

// Puts the tile's pixels into the picture; false when they were there already.
bool store_tile(const TilePixels& pixels, const Rect& tile, Picture& picture) {
  bool changed = false;
  for (int y = 0; y < tile.height; ++y) {
    std::uint32_t* to = picture.data() + (tile.y + y) * picture_width + tile.x;
    const std::uint32_t* from = pixels.data() + y * tile_width;
    const std::size_t bytes = tile.width * sizeof(std::uint32_t);
    if (std::memcmp(to, from, bytes) == 0) continue;
    std::memcpy(to, from, bytes);
    changed = true;
  }
  return changed;
}

// The tiles whose pixels the change from before to after can have touched.
TileMask candidate_tiles(const ScreenView& before, const ScreenView& after) {
  // May mark too much but must not miss a tile, since update_picture composes no others and drops
  // those that turn out equal.
  TileMask tiles;
  if (before.displayed != after.displayed) {
    tiles.mark_all();
    return tiles;
  }
  // With the display off in both views the picture stays black whatever else changed. Those
  // changes are not lost: switching the display on marks all tiles.
  if (!after.displayed) return tiles;
  mark_memory_changes(before, after, tiles);
  std::array<bool, 256> changed{};
  int count = 0;
  for (int index = 0; index < 256; ++index) {
    changed[index] = before.colours[index] != after.colours[index];
    count += changed[index];
  }
  if (count > 0) mark_recoloured(after, changed, count, tiles);
  // The old place must be redrawn without the pointer and the new one with it. A pointer hidden in
  // both views marks nothing, even if it moved.
  if (before.pointer != after.pointer) {
    if (before.pointer.shown) tiles.mark_pixels(before.pointer.area());
    if (after.pointer.shown) tiles.mark_pixels(after.pointer.area());
  } else if (after.pointer.shown && count > 0) {
    // The pointer's pixels take colours of indices of their own making.
    tiles.mark_pixels(after.pointer.area());
  }
  return tiles;
}

}  // namespace

void capture_screen(const platform::Machine& pc, ScreenView& view) {
  // Any other video mode, or refresh switched off, makes compose_tile fill the tiles with black
  // and leave the pointer out.
  view.displayed = pc.vga.mode == platform::mode_13h && pc.vga.refresh_on;
  view.memory = pc.vga.memory;
  view.colours = platform::dac_colours(pc.vga);
  const platform::MouseDriver& mouse = pc.mouse;
  const platform::PointerPlace place = platform::pointer_place(mouse);
  // Only a counter of exactly 0 shows the pointer; its place and masks are taken either way.
  view.pointer.shown = mouse.show_counter == 0;
  view.pointer.left = place.left;
  view.pointer.top = place.top;
  view.pointer.screen_mask = mouse.screen_mask;
  view.pointer.cursor_mask = mouse.cursor_mask;
}

// Draws the marked tiles without reporting which of them changed; unmarked tiles keep the pixels
// they had.
void compose_tiles(const ScreenView& view, const TileMask& tiles, Picture& picture) {
  for (int row = 0; row < tile_rows; ++row) {
    for (int column = 0; column < tile_columns; ++column) {
      if (!tiles.at(column, row)) continue;
      const Rect tile = tile_rect(column, row);
      store_tile(compose_tile(view, tile), tile, picture);
    }
  }
}

// The picture must already show before, because tiles that are not candidates are left as they
// are. The mask returned marks only tiles whose pixels really changed: an index replaced by
// another of the same colour makes its tile a candidate, but store_tile finds the pixels equal and
// the mark is cleared.
TileMask update_picture(const ScreenView& before, const ScreenView& after, Picture& picture) {
  TileMask changed = candidate_tiles(before, after);
  for (int row = 0; row < tile_rows; ++row) {
    for (int column = 0; column < tile_columns; ++column) {
      if (!changed.at(column, row)) continue;
      const Rect tile = tile_rect(column, row);
      if (!store_tile(compose_tile(after, tile), tile, picture)) changed.clear(column, row);
    }
  }
  return changed;
}

}  // namespace host::sdl
