// What the monitor shows, kept as what it is made of: video memory, the colours of the
// DAC and the pointer. From two such views the host finds the few tiles that changed
// without building and comparing two whole pictures each frame.
#pragma once

#include <array>
#include <cstdint>

#include "host/common/presentation.h"
#include "platform/machine.h"

namespace host::common {

constexpr int pointer_size = 16;

struct PointerView {
  bool shown = false;
  int left = 0;  // pixel column of the shape's top left corner
  int top = 0;
  platform::PointerMask screen_mask{};
  platform::PointerMask cursor_mask{};
  Rect area() const { return Rect{left, top, pointer_size, pointer_size}; }
  friend bool operator==(const PointerView&, const PointerView&) = default;
};

struct ScreenView {
  bool displayed = false;  // mode 13h with the refresh on; otherwise the screen is black
  std::array<std::uint8_t, picture_width * picture_height> memory{};
  std::array<std::uint32_t, 256> colours{};  // 0xAARRGGBB of each DAC register
  PointerView pointer;
};

void capture_screen(const platform::Machine& pc, ScreenView& view);

// The picture of the view in the marked tiles, as platform::render_screen draws it.
void compose_tiles(const ScreenView& view, const TileMask& tiles, Picture& picture);

// Brings the picture of before up to after, recomposing only the tiles that can have
// changed; returns the tiles whose pixels did change.
TileMask update_picture(const ScreenView& before, const ScreenView& after, Picture& picture);

// The picture a host last presented and the view it was made of. Each update captures
// the screen into the other view and brings the picture up to it.
class ScreenPicture {
 public:
  // Returns the tiles whose pixels changed; composed whole, all of them.
  TileMask update(const platform::Machine& pc, bool whole);
  const Picture& picture() const { return picture_; }

 private:
  std::array<ScreenView, 2> views_{};
  int shown_view_ = 0;
  Picture picture_{};
};

}  // namespace host::common
