// SDL's keys on the key positions of a US PC keyboard; the keyboard BIOS of the
// emulated PC gives the keystroke words.
#include "host/sdl/key_map.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/bios_keyboard.h"
#include "platform/scan_codes.h"

namespace host::sdl {

namespace {

using platform::PcKey;

// One SDL key for each PC key position, in the order of PcKey, aligned as a table. The
// grey cursor block keeps its own positions: it differs from the keypad with Num Lock
// and Alt.
// clang-format off
constexpr std::array<std::pair<SDL_Scancode, PcKey>, platform::pc_key_count> pc_keys = {{
    {SDL_SCANCODE_ESCAPE,        PcKey::escape},
    {SDL_SCANCODE_1,             PcKey::digit_1},
    {SDL_SCANCODE_2,             PcKey::digit_2},
    {SDL_SCANCODE_3,             PcKey::digit_3},
    {SDL_SCANCODE_4,             PcKey::digit_4},
    {SDL_SCANCODE_5,             PcKey::digit_5},
    {SDL_SCANCODE_6,             PcKey::digit_6},
    {SDL_SCANCODE_7,             PcKey::digit_7},
    {SDL_SCANCODE_8,             PcKey::digit_8},
    {SDL_SCANCODE_9,             PcKey::digit_9},
    {SDL_SCANCODE_0,             PcKey::digit_0},
    {SDL_SCANCODE_MINUS,         PcKey::minus},
    {SDL_SCANCODE_EQUALS,        PcKey::equals},
    {SDL_SCANCODE_BACKSPACE,     PcKey::backspace},
    {SDL_SCANCODE_TAB,           PcKey::tab},
    {SDL_SCANCODE_Q,             PcKey::q},
    {SDL_SCANCODE_W,             PcKey::w},
    {SDL_SCANCODE_E,             PcKey::e},
    {SDL_SCANCODE_R,             PcKey::r},
    {SDL_SCANCODE_T,             PcKey::t},
    {SDL_SCANCODE_Y,             PcKey::y},
    {SDL_SCANCODE_U,             PcKey::u},
    {SDL_SCANCODE_I,             PcKey::i},
    {SDL_SCANCODE_O,             PcKey::o},
    {SDL_SCANCODE_P,             PcKey::p},
    {SDL_SCANCODE_LEFTBRACKET,   PcKey::left_bracket},
    {SDL_SCANCODE_RIGHTBRACKET,  PcKey::right_bracket},
    {SDL_SCANCODE_RETURN,        PcKey::enter},
    {SDL_SCANCODE_A,             PcKey::a},
    {SDL_SCANCODE_S,             PcKey::s},
    {SDL_SCANCODE_D,             PcKey::d},
    {SDL_SCANCODE_F,             PcKey::f},
    {SDL_SCANCODE_G,             PcKey::g},
    {SDL_SCANCODE_H,             PcKey::h},
    {SDL_SCANCODE_J,             PcKey::j},
    {SDL_SCANCODE_K,             PcKey::k},
    {SDL_SCANCODE_L,             PcKey::l},
    {SDL_SCANCODE_SEMICOLON,     PcKey::semicolon},
    {SDL_SCANCODE_APOSTROPHE,    PcKey::apostrophe},
    {SDL_SCANCODE_GRAVE,         PcKey::grave},
    {SDL_SCANCODE_BACKSLASH,     PcKey::backslash},
    {SDL_SCANCODE_Z,             PcKey::z},
    {SDL_SCANCODE_X,             PcKey::x},
    {SDL_SCANCODE_C,             PcKey::c},
    {SDL_SCANCODE_V,             PcKey::v},
    {SDL_SCANCODE_B,             PcKey::b},
    {SDL_SCANCODE_N,             PcKey::n},
    {SDL_SCANCODE_M,             PcKey::m},
    {SDL_SCANCODE_COMMA,         PcKey::comma},
    {SDL_SCANCODE_PERIOD,        PcKey::period},
    {SDL_SCANCODE_SLASH,         PcKey::slash},
    {SDL_SCANCODE_KP_MULTIPLY,   PcKey::keypad_multiply},
    {SDL_SCANCODE_SPACE,         PcKey::space},
    {SDL_SCANCODE_F1,            PcKey::f1},
    {SDL_SCANCODE_F2,            PcKey::f2},
    {SDL_SCANCODE_F3,            PcKey::f3},
    {SDL_SCANCODE_F4,            PcKey::f4},
    {SDL_SCANCODE_F5,            PcKey::f5},
    {SDL_SCANCODE_F6,            PcKey::f6},
    {SDL_SCANCODE_F7,            PcKey::f7},
    {SDL_SCANCODE_F8,            PcKey::f8},
    {SDL_SCANCODE_F9,            PcKey::f9},
    {SDL_SCANCODE_F10,           PcKey::f10},
    {SDL_SCANCODE_F11,           PcKey::f11},
    {SDL_SCANCODE_F12,           PcKey::f12},
    {SDL_SCANCODE_KP_7,          PcKey::keypad_7},
    {SDL_SCANCODE_KP_8,          PcKey::keypad_8},
    {SDL_SCANCODE_KP_9,          PcKey::keypad_9},
    {SDL_SCANCODE_KP_MINUS,      PcKey::keypad_minus},
    {SDL_SCANCODE_KP_4,          PcKey::keypad_4},
    {SDL_SCANCODE_KP_5,          PcKey::keypad_5},
    {SDL_SCANCODE_KP_6,          PcKey::keypad_6},
    {SDL_SCANCODE_KP_PLUS,       PcKey::keypad_plus},
    {SDL_SCANCODE_KP_1,          PcKey::keypad_1},
    {SDL_SCANCODE_KP_2,          PcKey::keypad_2},
    {SDL_SCANCODE_KP_3,          PcKey::keypad_3},
    {SDL_SCANCODE_KP_0,          PcKey::keypad_0},
    {SDL_SCANCODE_KP_PERIOD,     PcKey::keypad_period},
    {SDL_SCANCODE_KP_ENTER,      PcKey::keypad_enter},
    {SDL_SCANCODE_KP_DIVIDE,     PcKey::keypad_divide},
    {SDL_SCANCODE_HOME,          PcKey::home},
    {SDL_SCANCODE_UP,            PcKey::up},
    {SDL_SCANCODE_PAGEUP,        PcKey::page_up},
    {SDL_SCANCODE_LEFT,          PcKey::left},
    {SDL_SCANCODE_RIGHT,         PcKey::right},
    {SDL_SCANCODE_END,           PcKey::end},
    {SDL_SCANCODE_DOWN,          PcKey::down},
    {SDL_SCANCODE_PAGEDOWN,      PcKey::page_down},
    {SDL_SCANCODE_INSERT,        PcKey::insert},
    {SDL_SCANCODE_DELETE,        PcKey::delete_key},
}};
// clang-format on

constexpr platform::Keystroke ctrl_break{platform::scan::ctrl_break, 0x00};

// Searches the SDL side of pc_keys from the front. The table's length is fixed at
// platform::pc_key_count: a row too many does not compile, but a row too few leaves a zeroed pair
// at the end, which SDL_SCANCODE_UNKNOWN, whose value is 0, would then match. Add or remove a row
// together with its PcKey.
std::optional<PcKey> pc_key(SDL_Scancode key) {
  // Scancodes name physical positions, not the letters of the user's layout, so the key right of
  // Tab gives PcKey::q on a French keyboard too. The first match wins; a second row for the same
  // SDL key would have no effect.
  const auto found = std::find_if(pc_keys.begin(), pc_keys.end(),
                                  [key](const auto& entry) { return entry.first == key; });
  // The Shift, Ctrl and Alt keys, Caps Lock, Num Lock and Pause have no row and end here; they
  // count only through the modifier bits or, for Pause, in pc_keystroke.
  if (found == pc_keys.end()) return std::nullopt;
  return found->second;
}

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

// Works in two steps: the table turns the SDL key into a PC key position, then the BIOS code
// combines the position with the modifiers. F1 with KMOD_LSHIFT becomes PcKey::f1 with only shift
// set.
std::optional<platform::Keystroke> pc_keystroke(SDL_Scancode key, Uint16 modifiers) {
  // This test has to come before the lookup: Pause has no row in pc_keys, so Ctrl+Pause would
  // otherwise give nothing. Pause without Ctrl does fall through and gives none. Shift or Alt held
  // as well makes no difference here.
  if (key == SDL_SCANCODE_PAUSE && (modifiers & KMOD_CTRL)) return ctrl_break;
  const std::optional<PcKey> position = pc_key(key);
  // The position is dereferenced below, so a key without a row must leave here.
  if (!position) return std::nullopt;
  // Digit 1 has a row in the table, so it is this call, not the lookup, that decides that Ctrl+1
  // stores nothing.
  return platform::bios_keystroke(*position, shift_state(modifiers));
}

// Goes through the same shift_state as pc_keystroke, so the flags and the keystroke agree when
// both get the same modifiers. The lock states are passed on along with the held keys.
std::uint8_t pc_shift_flags(Uint16 modifiers) {
  return platform::bios_shift_flags(shift_state(modifiers));
}

}  // namespace host::sdl
