// The mouse as the editor's handlers see it: the pointer in screen pixels and the
// inclusive hit boxes they test it against.
#pragma once

#include <cstdint>

#include "platform/mouse.h"

namespace core {

struct Position {
  int x = 0;
  int y = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Pointer {
  std::uint8_t buttons = 0;
  Position position;
};

// The buttons as the handlers last read them (read_pointer and the wait for their
// release), so that the main loop can tell a press still held without asking again.
std::uint8_t& buttons_last_read();

// The driver's state with its x halved to the pixel column.
inline Pointer read_pointer() {
  const platform::MouseState mouse = platform::mouse_state();
  buttons_last_read() = mouse.buttons;
  return {mouse.buttons, {mouse.x / 2, mouse.y}};
}

// A handler acts only when its button is the only one down.
inline bool only_button_down(const Pointer& pointer, std::uint8_t button) {
  return pointer.buttons == button;
}

// Hides the mouse pointer for the lifetime of the object, around reads and writes of
// screen pixels.
class HiddenPointer {
 public:
  HiddenPointer() { platform::mouse_hide(); }
  ~HiddenPointer() { platform::mouse_show(); }
  HiddenPointer(const HiddenPointer&) = delete;
  HiddenPointer& operator=(const HiddenPointer&) = delete;
};

inline void wait_until_buttons_released() {
  while (platform::mouse_state().buttons != 0) {
  }
  buttons_last_read() = 0;
}

struct HitBox {
  int left;
  int top;
  int right;
  int bottom;
  constexpr bool contains(Position p) const {
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
  }
};

// The places that more than one handler tests.
constexpr HitBox zoom_hit_box{2, 2, 127, 127};
constexpr HitBox preview_hit_box{151, 9, 184, 39};
constexpr HitBox size_item_hit_box{142, 60, 184, 70};

void reset_pointer_state();

}  // namespace core
