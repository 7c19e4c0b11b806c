/*
 * Turns a host's name for a pressed key, either a USB usage number or a browser code string, into
 * the keystroke the emulated BIOS would give. Both public lookups pass a comparison of their own
 * to one shared search over key_positions, so a key found by either name reaches the same entry
 * and the same PcKey. Pause has no entry in the table and is settled before the search. Nothing is
 * kept between calls: the shift state comes in with each one, and an empty result means that there
 * is no keystroke to deliver.
 */
#include "host/common/key_positions.h"

#include <algorithm>

#include "platform/scan_codes.h"

namespace host::common {

namespace {

using platform::PcKey;

// Used as it stands for Ctrl+Pause, without passing through bios_keystroke, so the other shift
// keys and the locks do not alter it.
constexpr platform::Keystroke ctrl_break{platform::scan::ctrl_break, 0x00};

// The caller works out is_pause because only it knows which kind of name it was given; matches is
// then asked about one table entry after another until it accepts one.
template <typename Matches>
std::optional<platform::Keystroke> keystroke_where(Matches matches, bool is_pause,
                                                   const platform::ShiftState& held) {
  // This has to come before the search: Pause is not in key_positions, so the search would end
  // with no keystroke even when Ctrl is held.
  if (is_pause) {
    if (held.ctrl) return ctrl_break;
    return std::nullopt;
  }
  // The first match wins, so a usage or code entered twice in the table would leave the later
  // entry unreachable.
  const auto found = std::find_if(key_positions.begin(), key_positions.end(), matches);
  // A key without an entry stops here, before found is dereferenced; end() points at no element.
  if (found == key_positions.end()) return std::nullopt;
  // The table gives only the position; held decides what the key yields there. Keypad 7 (0x5F) and
  // Home (0x4A) are separate entries, so bios_keystroke can tell them apart.
  return platform::bios_keystroke(found->key, held);
}

}  // namespace

// One entry for each PC key position. The grey cursor block keeps its own positions: it
// differs from the keypad with Num Lock and Alt.
// clang-format off
const std::array<KeyPosition, platform::pc_key_count> key_positions = {{
    {0x29, "Escape",         PcKey::escape},
    {0x1E, "Digit1",         PcKey::digit_1},
    {0x1F, "Digit2",         PcKey::digit_2},
    {0x20, "Digit3",         PcKey::digit_3},
    {0x21, "Digit4",         PcKey::digit_4},
    {0x22, "Digit5",         PcKey::digit_5},
    {0x23, "Digit6",         PcKey::digit_6},
    {0x24, "Digit7",         PcKey::digit_7},
    {0x25, "Digit8",         PcKey::digit_8},
    {0x26, "Digit9",         PcKey::digit_9},
    {0x27, "Digit0",         PcKey::digit_0},
    {0x2D, "Minus",          PcKey::minus},
    {0x2E, "Equal",          PcKey::equals},
    {0x2A, "Backspace",      PcKey::backspace},
    {0x2B, "Tab",            PcKey::tab},
    {0x14, "KeyQ",           PcKey::q},
    {0x1A, "KeyW",           PcKey::w},
    {0x08, "KeyE",           PcKey::e},
    {0x15, "KeyR",           PcKey::r},
    {0x17, "KeyT",           PcKey::t},
    {0x1C, "KeyY",           PcKey::y},
    {0x18, "KeyU",           PcKey::u},
    {0x0C, "KeyI",           PcKey::i},
    {0x12, "KeyO",           PcKey::o},
    {0x13, "KeyP",           PcKey::p},
    {0x2F, "BracketLeft",    PcKey::left_bracket},
    {0x30, "BracketRight",   PcKey::right_bracket},
    {0x28, "Enter",          PcKey::enter},
    {0x04, "KeyA",           PcKey::a},
    {0x16, "KeyS",           PcKey::s},
    {0x07, "KeyD",           PcKey::d},
    {0x09, "KeyF",           PcKey::f},
    {0x0A, "KeyG",           PcKey::g},
    {0x0B, "KeyH",           PcKey::h},
    {0x0D, "KeyJ",           PcKey::j},
    {0x0E, "KeyK",           PcKey::k},
    {0x0F, "KeyL",           PcKey::l},
    {0x33, "Semicolon",      PcKey::semicolon},
    {0x34, "Quote",          PcKey::apostrophe},
    {0x35, "Backquote",      PcKey::grave},
    {0x31, "Backslash",      PcKey::backslash},
    {0x1D, "KeyZ",           PcKey::z},
    {0x1B, "KeyX",           PcKey::x},
    {0x06, "KeyC",           PcKey::c},
    {0x19, "KeyV",           PcKey::v},
    {0x05, "KeyB",           PcKey::b},
    {0x11, "KeyN",           PcKey::n},
    {0x10, "KeyM",           PcKey::m},
    {0x36, "Comma",          PcKey::comma},
    {0x37, "Period",         PcKey::period},
    {0x38, "Slash",          PcKey::slash},
    {0x55, "NumpadMultiply", PcKey::keypad_multiply},
    {0x2C, "Space",          PcKey::space},
    {0x3A, "F1",             PcKey::f1},
    {0x3B, "F2",             PcKey::f2},
    {0x3C, "F3",             PcKey::f3},
    {0x3D, "F4",             PcKey::f4},
    {0x3E, "F5",             PcKey::f5},
    {0x3F, "F6",             PcKey::f6},
    {0x40, "F7",             PcKey::f7},
    {0x41, "F8",             PcKey::f8},
    {0x42, "F9",             PcKey::f9},
    {0x43, "F10",            PcKey::f10},
    {0x44, "F11",            PcKey::f11},
    {0x45, "F12",            PcKey::f12},
    {0x5F, "Numpad7",        PcKey::keypad_7},
    {0x60, "Numpad8",        PcKey::keypad_8},
    {0x61, "Numpad9",        PcKey::keypad_9},
    {0x56, "NumpadSubtract", PcKey::keypad_minus},
    {0x5C, "Numpad4",        PcKey::keypad_4},
    {0x5D, "Numpad5",        PcKey::keypad_5},
    {0x5E, "Numpad6",        PcKey::keypad_6},
    {0x57, "NumpadAdd",      PcKey::keypad_plus},
    {0x59, "Numpad1",        PcKey::keypad_1},
    {0x5A, "Numpad2",        PcKey::keypad_2},
    {0x5B, "Numpad3",        PcKey::keypad_3},
    {0x62, "Numpad0",        PcKey::keypad_0},
    {0x63, "NumpadDecimal",  PcKey::keypad_period},
    {0x58, "NumpadEnter",    PcKey::keypad_enter},
    {0x54, "NumpadDivide",   PcKey::keypad_divide},
    {0x4A, "Home",           PcKey::home},
    {0x52, "ArrowUp",        PcKey::up},
    {0x4B, "PageUp",         PcKey::page_up},
    {0x50, "ArrowLeft",      PcKey::left},
    {0x4F, "ArrowRight",     PcKey::right},
    {0x4D, "End",            PcKey::end},
    {0x51, "ArrowDown",      PcKey::down},
    {0x4E, "PageDown",       PcKey::page_down},
    {0x49, "Insert",         PcKey::insert},
    {0x4C, "Delete",         PcKey::delete_key},
}};
// clang-format on

std::optional<platform::Keystroke> keystroke_at_usb_usage(int usage,
                                                          const platform::ShiftState& held) {
  // The comparison is made as int, so a negative or oversized usage matches nothing instead of
  // wrapping onto a real key: 0x10004 is not taken for 0x04, KeyA.
  return keystroke_where([usage](const KeyPosition& entry) { return entry.usb_usage == usage; },
                         usage == pause_usb_usage, held);
}

// The match is exact and case-sensitive: "KeyA" finds the entry that usage 0x04 finds, while
// "keya" or an empty code finds none.
std::optional<platform::Keystroke> keystroke_of_code(std::string_view code,
                                                     const platform::ShiftState& held) {
  // The lambda copies the view, not the characters; they need to last only for this call, as the
  // result holds no reference to them.
  return keystroke_where([code](const KeyPosition& entry) { return entry.code == code; },
                         code == pause_code, held);
}

}  // namespace host::common
