// The keyboard BIOS's words for a key position under the shift keys and the locks.
#include "platform/bios_keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>

#include "support/case_name.h"

namespace {

using platform::PcKey;
using platform::ShiftState;
using testing_support::PrintTo;

struct WordCase {
  const char* name;
  PcKey key;
  ShiftState held;
  std::optional<std::uint16_t> word;  // scan code * 256 + character, none for no keystroke
};

class BiosKeystroke : public testing::TestWithParam<WordCase> {};

TEST_P(BiosKeystroke, IsTheBiosWord) {
  const WordCase& c = GetParam();
  const std::optional<platform::Keystroke> keystroke = platform::bios_keystroke(c.key, c.held);
  ASSERT_EQ(keystroke.has_value(), c.word.has_value());
  if (!keystroke) return;
  EXPECT_EQ(keystroke->scan_code, *c.word >> 8);
  EXPECT_EQ(keystroke->character, *c.word & 0xFF);
}

constexpr ShiftState none{};
constexpr ShiftState shift{.shift = true};
constexpr ShiftState ctrl{.ctrl = true};
constexpr ShiftState alt{.alt = true};
constexpr ShiftState ctrl_alt{.ctrl = true, .alt = true};
constexpr ShiftState shift_ctrl{.shift = true, .ctrl = true};
constexpr ShiftState caps{.caps_lock = true};
constexpr ShiftState caps_shift{.shift = true, .caps_lock = true};
constexpr ShiftState num{.num_lock = true};
constexpr ShiftState num_shift{.shift = true, .num_lock = true};
constexpr ShiftState caps_num{.caps_lock = true, .num_lock = true};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Words, BiosKeystroke,
    testing::Values(
        // Alt is looked at first, then Ctrl, then Shift.
        WordCase{"Plain", PcKey::j, none, 0x246A},
        WordCase{"Shift", PcKey::j, shift, 0x244A},
        WordCase{"Ctrl", PcKey::j, ctrl, 0x240A},
        WordCase{"Alt", PcKey::j, alt, 0x2400},
        WordCase{"CtrlAltIsAlt", PcKey::j, ctrl_alt, 0x2400},
        WordCase{"ShiftCtrlIsCtrl", PcKey::j, shift_ctrl, 0x240A},
        // Caps Lock swaps the case of letters, and Shift swaps it back; others keep theirs.
        WordCase{"CapsLetter", PcKey::a, caps, 0x1E41},
        WordCase{"CapsShiftLetter", PcKey::a, caps_shift, 0x1E61},
        WordCase{"CapsDigit", PcKey::digit_1, caps, 0x0231},
        WordCase{"CapsKeypad", PcKey::keypad_7, caps, 0x4700},
        // Num Lock turns the keypad into digits, and Shift turns them back.
        WordCase{"KeypadCursor", PcKey::keypad_7, none, 0x4700},
        WordCase{"KeypadDigit", PcKey::keypad_7, num, 0x4737},
        WordCase{"KeypadShifted", PcKey::keypad_7, shift, 0x4737},
        WordCase{"KeypadNumShift", PcKey::keypad_7, num_shift, 0x4700},
        WordCase{"NumLetter", PcKey::a, num, 0x1E61},
        WordCase{"CapsNumKeypadPeriod", PcKey::keypad_period, caps_num, 0x532E},
        // The grey block ignores Num Lock and has Alt words of its own.
        WordCase{"GreyHomeNum", PcKey::home, num, 0x4700},
        WordCase{"GreyHomeAlt", PcKey::home, alt, 0x9700},
        WordCase{"KeypadHomeAlt", PcKey::keypad_7, alt, std::nullopt},
        WordCase{"GreyDeleteCtrl", PcKey::delete_key, ctrl, 0x9300},
        // Words the BIOS does not store.
        WordCase{"CtrlDigit", PcKey::digit_1, ctrl, std::nullopt},
        WordCase{"CtrlSemicolon", PcKey::semicolon, ctrl, std::nullopt},
        WordCase{"KeypadFiveAlone", PcKey::keypad_5, none, std::nullopt},
        WordCase{"KeypadFiveNum", PcKey::keypad_5, num, 0x4C35},
        WordCase{"AltKeypadEnter", PcKey::keypad_enter, alt, std::nullopt},
        // Words with a zero byte that are still keystrokes.
        WordCase{"CtrlTwo", PcKey::digit_2, ctrl, 0x0300},
        WordCase{"AltSpace", PcKey::space, alt, 0x3920},
        // The first and last rows of the table, and the function keys' break at F11.
        WordCase{"Escape", PcKey::escape, none, 0x011B},
        WordCase{"AltEscape", PcKey::escape, alt, 0x0100},
        WordCase{"CtrlF10", PcKey::f10, ctrl, 0x6700},
        WordCase{"ShiftF11", PcKey::f11, shift, 0x8700},
        WordCase{"AltF12", PcKey::f12, alt, 0x8C00},
        WordCase{"KeypadDivide", PcKey::keypad_divide, num, 0x352F},
        WordCase{"CtrlKeypadMultiply", PcKey::keypad_multiply, ctrl, 0x9600}),
    testing_support::case_name<WordCase>);
// clang-format on

}  // namespace
