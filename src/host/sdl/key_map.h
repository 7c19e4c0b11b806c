// Host keys to the keystrokes a PC keyboard BIOS stores: the set-1 scan code and the
// character code, as INT 16h reports them for the key alone and with Shift, Ctrl or Alt.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace host::sdl {

// The keystroke of a key pressed with the modifiers (SDL_Keymod bits), or none where the
// BIOS stores nothing (Ctrl+1, a lone Shift, keys a PC keyboard lacks). Alt wins over
// Ctrl, Ctrl over Shift, as in the BIOS. Caps Lock changes letters only; Num Lock turns
// the keypad's cursor keys into digits, and Shift turns them back.
std::optional<platform::Keystroke> pc_keystroke(SDL_Scancode key, Uint16 modifiers);
// The BIOS keyboard flags of the modifiers held.
std::uint8_t pc_shift_flags(Uint16 modifiers);

}  // namespace host::sdl
