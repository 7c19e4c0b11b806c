// Events as the window system gives them to the window host, for the tests that play
// them into a real window.
#pragma once

#include <SDL.h>

namespace testing_support {

// A move, a press or a release of the left button at the middle of the window's square
// for screen pixel (x, y) at the scale.
inline SDL_Event pointer_event(Uint32 type, int scale, int x, int y) {
  SDL_Event event{};
  event.type = type;
  const int window_x = scale * x + scale / 2;
  const int window_y = scale * y + scale / 2;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = window_x;
    event.motion.y = window_y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = window_x;
    event.button.y = window_y;
  }
  return event;
}

// The window closed.
inline SDL_Event quit_event() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

}  // namespace testing_support
