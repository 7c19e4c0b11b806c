// SDL's keys on the key positions of a US PC keyboard (host/common/key_positions.h); the
// keyboard BIOS of the emulated PC gives the keystroke words.
#include "host/sdl/key_map.h"

#include <SDL.h>

#include "host/common/key_positions.h"
#include "platform/bios_keyboard.h"

namespace host::sdl {

namespace {

// SDL's scan codes are the USB usages of the keys.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_ESCAPE == 0x29 && SDL_SCANCODE_F1 == 0x3A &&
              SDL_SCANCODE_PAUSE == common::pause_usb_usage && SDL_SCANCODE_KP_DIVIDE == 0x54 &&
              SDL_SCANCODE_DELETE == 0x4C && SDL_SCANCODE_KP_PERIOD == 0x63);

// Each KMOD mask used here covers what SDL reports for either side of the keyboard, so left and
// right Shift, Ctrl or Alt are the same to the BIOS code. Bits outside these five masks, such as
// the GUI keys, are ignored.
platform::ShiftState shift_state(Uint16 modifiers) {
  // Designated initializers must follow the order in which ShiftState declares its members.
  return platform::ShiftState{.shift = (modifiers & KMOD_SHIFT) != 0,
                              .ctrl = (modifiers & KMOD_CTRL) != 0,
                              .alt = (modifiers & KMOD_ALT) != 0,
                              .caps_lock = (modifiers & KMOD_CAPS) != 0,
                              .num_lock = (modifiers & KMOD_NUM) != 0};
}

}  // namespace

std::optional<platform::Keystroke> pc_keystroke(SDL_Scancode key, Uint16 modifiers) {
  return common::keystroke_at_usb_usage(static_cast<int>(key), shift_state(modifiers));
}

// Goes through the same shift_state as pc_keystroke, so the flags and the keystroke agree when
// both get the same modifiers. The lock states are passed on along with the held keys.
std::uint8_t pc_shift_flags(Uint16 modifiers) {
  return platform::bios_shift_flags(shift_state(modifiers));
}

}  // namespace host::sdl
