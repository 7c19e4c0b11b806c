// The keyboard BIOS's translation of a key press into the keystroke word it stores
// (scan code * 256 + character code, as INT 16h function 00h returns it), for the keys
// of a US enhanced keyboard. Both hosts map their own keys onto these key positions.
#pragma once

#include <optional>

#include "platform/keyboard.h"

namespace platform {

// The key positions that give a keystroke. The main block comes first, in the order of
// its scan codes, then the function keys, the keypad and the grey cursor block. The
// keypad and the grey block give the same cursor words but differ with Num Lock and Alt.
// The names are kept in rows by block, one block to a paragraph.
// clang-format off
enum class PcKey {
  // The main block.
  escape, digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9,
  digit_0, minus, equals, backspace, tab, q, w, e, r, t, y, u, i, o, p, left_bracket,
  right_bracket, enter, a, s, d, f, g, h, j, k, l, semicolon, apostrophe, grave, backslash,
  z, x, c, v, b, n, m, comma, period, slash, space,
  // The function keys.
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  // The keypad.
  keypad_multiply, keypad_7, keypad_8, keypad_9, keypad_minus, keypad_4, keypad_5,
  keypad_6, keypad_plus, keypad_1, keypad_2, keypad_3, keypad_0, keypad_period,
  keypad_enter, keypad_divide,
  // The grey cursor block beside the keypad.
  home, up, page_up, left, right, end, down, page_down, insert, delete_key,
};
// clang-format on
constexpr int pc_key_count = static_cast<int>(PcKey::delete_key) + 1;

// The shift keys held and the locks that are on when the key goes down.
struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;
};

// The keystroke the BIOS stores for the key, or none where it stores nothing (Ctrl+1,
// the keypad 5 alone). Alt wins over Ctrl, Ctrl over Shift. Caps Lock changes letters
// only; Num Lock turns the keypad's cursor keys into digits, and Shift turns them back.
std::optional<Keystroke> bios_keystroke(PcKey key, const ShiftState& held);
// The BIOS keyboard flags of the shift keys held (Shift as the left one).
std::uint8_t bios_shift_flags(const ShiftState& held);

}  // namespace platform
