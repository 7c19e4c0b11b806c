// What the handlers last read of the mouse.
#include "core/pointer.h"

namespace core {

namespace {
std::uint8_t buttons_read = 0;
}  // namespace

std::uint8_t& buttons_last_read() {
  return buttons_read;
}

void reset_pointer_state() {
  buttons_read = 0;
}

}  // namespace core
