// What the window module exports to the executable that opens it.
#include "host/sdl/sdl_host.h"

extern "C" __attribute__((visibility("default"))) int vgasprite_run_in_window(
    const host::WindowOptions* options) {
  return host::run_in_window(*options);
}
