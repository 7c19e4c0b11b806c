// The screen's ingredients, their changes, and the picture made of them.
#include "host/common/screen_view.h"

#include <algorithm>
#include <cstring>

#include "platform/video.h"

namespace host::common {

namespace {

constexpr std::uint32_t black = 0xFF000000u;
// With more changed colours than this, one pass with a table beats a search for each.
constexpr int colours_searched_one_by_one = 4;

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
  const std::uint8_t* memory = after.memory.data();
  const std::size_t size = after.memory.size();
  if (count <= colours_searched_one_by_one) {
    for (int index = 0; index < 256; ++index) {
      if (!changed[index]) continue;
      const std::uint8_t* end = memory + size;
      for (const std::uint8_t* hit = memory;; ++hit) {
        hit = static_cast<const std::uint8_t*>(std::memchr(hit, index, end - hit));
        if (hit == nullptr) break;
        mark_pixel(tiles, static_cast<std::size_t>(hit - memory));
      }
    }
    return;
  }
  // A tile is marked at its first pixel of a changed colour; marked tiles are skipped.
  for (int y = 0; y < picture_height; ++y) {
    const std::uint8_t* row = memory + static_cast<std::size_t>(y) * picture_width;
    const int tile_row = y / tile_height;
    for (int column = 0; column < tile_columns; ++column) {
      if (tiles.at(column, tile_row)) continue;
      const int left = column * tile_width;
      const int right = std::min(left + tile_width, picture_width);
      for (int x = left; x < right; ++x) {
        if (changed[row[x]]) {
          tiles.mark(column, tile_row);
          break;
        }
      }
    }
  }
}

Rect tile_rect(int column, int row) {
  const int left = column * tile_width;
  const int top = row * tile_height;
  return Rect{left, top, std::min(tile_width, picture_width - left),
              std::min(tile_height, picture_height - top)};
}

// The colour index the monitor shows at a pixel of a row the pointer crosses.
std::uint8_t index_under_pointer(const ScreenView& view, int x, int y, std::uint8_t pixel) {
  const PointerView& pointer = view.pointer;
  if (x < pointer.left || x >= pointer.left + pointer_size) return pixel;
  return platform::pointer_over(pointer.screen_mask, pointer.cursor_mask, x - pointer.left,
                                y - pointer.top, pixel);
}

// Composes the tile of the view into the picture, row by row straight from video memory
// through the colours, with the pointer over them as the driver draws it; false when its
// pixels were there already.
bool store_tile(const ScreenView& view, int column, int row, Picture& picture) {
  const Rect tile = tile_rect(column, row);
  const PointerView& pointer = view.pointer;
  std::uint32_t difference = 0;
  for (int y = tile.y; y < tile.y + tile.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * picture_width + tile.x;
    const std::uint8_t* memory = view.memory.data() + start;
    std::uint32_t* to = picture.data() + start;
    if (!view.displayed) {
      for (int x = 0; x < tile.width; ++x) {
        difference |= to[x] ^ black;
        to[x] = black;
      }
      continue;
    }
    const bool pointer_row = pointer.shown && y >= pointer.top && y < pointer.top + pointer_size &&
                             tile.x < pointer.left + pointer_size &&
                             pointer.left < tile.x + tile.width;
    if (!pointer_row) {
      for (int x = 0; x < tile.width; ++x) {
        const std::uint32_t colour = view.colours[memory[x]];
        difference |= to[x] ^ colour;
        to[x] = colour;
      }
      continue;
    }
    for (int x = 0; x < tile.width; ++x) {
      const std::uint32_t colour =
          view.colours[index_under_pointer(view, tile.x + x, y, memory[x])];
      difference |= to[x] ^ colour;
      to[x] = colour;
    }
  }
  return difference != 0;
}

// The tiles whose pixels the change from before to after can have touched.
TileMask candidate_tiles(const ScreenView& before, const ScreenView& after) {
  TileMask tiles;
  if (before.displayed != after.displayed) {
    tiles.mark_all();
    return tiles;
  }
  if (!after.displayed) return tiles;
  mark_memory_changes(before, after, tiles);
  std::array<bool, 256> changed{};
  int count = 0;
  for (int index = 0; index < 256; ++index) {
    changed[index] = before.colours[index] != after.colours[index];
    count += changed[index];
  }
  if (count > 0) mark_recoloured(after, changed, count, tiles);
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
  view.displayed = pc.vga.mode == platform::mode_13h && pc.vga.refresh_on;
  view.memory = pc.vga.memory;
  view.colours = platform::dac_colours(pc.vga);
  const platform::MouseDriver& mouse = pc.mouse;
  const platform::PointerPlace place = platform::pointer_place(mouse);
  view.pointer.shown = mouse.show_counter == 0;
  view.pointer.left = place.left;
  view.pointer.top = place.top;
  view.pointer.screen_mask = mouse.screen_mask;
  view.pointer.cursor_mask = mouse.cursor_mask;
}

void compose_tiles(const ScreenView& view, const TileMask& tiles, Picture& picture) {
  for (int row = 0; row < tile_rows; ++row) {
    for (int column = 0; column < tile_columns; ++column) {
      if (tiles.at(column, row)) store_tile(view, column, row, picture);
    }
  }
}

TileMask update_picture(const ScreenView& before, const ScreenView& after, Picture& picture) {
  TileMask changed = candidate_tiles(before, after);
  for (int row = 0; row < tile_rows; ++row) {
    for (int column = 0; column < tile_columns; ++column) {
      if (changed.at(column, row) && !store_tile(after, column, row, picture)) {
        changed.clear(column, row);
      }
    }
  }
  return changed;
}

TileMask ScreenPicture::update(const platform::Machine& pc, bool whole) {
  const ScreenView& shown = views_[shown_view_];
  ScreenView& current = views_[1 - shown_view_];
  capture_screen(pc, current);
  TileMask changed;
  if (whole) {
    changed.mark_all();
    compose_tiles(current, changed, picture_);
  } else {
    changed = update_picture(shown, current, picture_);
  }
  shown_view_ = 1 - shown_view_;
  return changed;
}

}  // namespace host::common
