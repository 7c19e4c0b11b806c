// The SDL2 window host.
#pragma once

#include <string>
#include <string_view>

namespace host {

struct WindowOptions {
  int scale = 0;            // whole-number factor; 0 picks the largest that fits, at least 3
  bool aspect_4_3 = false;  // stretch to 4:3 instead of square pixels
  bool fullscreen = false;
  // Start with the mouse captured: the host pointer is grabbed and its motion reaches the
  // PC as mickeys, so the driver's speed applies. Ctrl+F10 switches either way.
  bool capture = false;
  // Let SDL and the libraries under it print what they have to say, and tell which
  // drivers the window and the sound use.
  bool verbose = false;
};

// Runs the program in a window; returns its exit status.
int run_in_window(const WindowOptions& options);

namespace sdl {
// "vgasprite", or "vgasprite - HERO.Z4" once the program names its file; captured, the
// title also tells how to let the mouse go.
std::string window_title(std::string_view file, bool captured);
}  // namespace sdl

}  // namespace host
