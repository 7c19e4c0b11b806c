// The keystrokes that the key names of a script give, as a PC BIOS stores them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/headless/timeline.h"
#include "platform/keyboard.h"

namespace {

// Checks how host::key_code turns a key name from a script into a scan code, a character and shift
// flags. Tables of names and expected words run through one parameterized test; two plain tests
// cover what a word cannot express, the shift flags and the refused names. A name may carry
// modifiers before its key, joined by plus signs, and the tables show how they change the word.
struct KeyCase {
  const char* name;
  std::uint16_t word;  // scan code high, character low
};

// Holds no state. Instantiated tests carry a prefix, as in Letters/KeyCodes, so the plain tests
// below can use the same suite name.
class KeyCodes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodes, GiveTheBiosWord) {
  host::KeyCode code{};
  // Must succeed before the word is compared: Ctrl+Break expects 0x0000, which an untouched code
  // would match too.
  ASSERT_TRUE(host::key_code(GetParam().name, code)) << GetParam().name;
  // Puts the two bytes together as the table writes them: scan code 0x1E and character 0x61 give
  // 0x1E61 for "a".
  EXPECT_EQ((code.scan_code << 8) | code.character, GetParam().word) << GetParam().name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Letters, KeyCodes, ::testing::Values(
    KeyCase{"a", 0x1E61}, KeyCase{"A", 0x1E41}, KeyCase{"Shift+a", 0x1E41},
    KeyCase{"Shift+A", 0x1E41}, KeyCase{"j", 0x246A}, KeyCase{"J", 0x244A},
    KeyCase{"Ctrl+j", 0x240A}, KeyCase{"Alt+j", 0x2400}, KeyCase{"Ctrl+a", 0x1E01},
    KeyCase{"Ctrl+C", 0x2E03}, KeyCase{"Ctrl+z", 0x2C1A}, KeyCase{"Ctrl+Shift+z", 0x2C1A},
    KeyCase{"Alt+Ctrl+j", 0x2400}, KeyCase{"q", 0x1071}, KeyCase{"m", 0x326D}));

// A plus sign both joins modifiers and names a key: "Shift++" is Shift with the + key and gives
// the same word as "+", while "Shift+" alone is refused below.
INSTANTIATE_TEST_SUITE_P(DigitsAndPunctuation, KeyCodes, ::testing::Values(
    KeyCase{"1", 0x0231}, KeyCase{"!", 0x0221}, KeyCase{"Shift+1", 0x0221},
    KeyCase{"0", 0x0B30}, KeyCase{")", 0x0B29}, KeyCase{"Alt+1", 0x7800},
    KeyCase{"Alt+0", 0x8100}, KeyCase{"Ctrl+2", 0x0300}, KeyCase{"Ctrl+6", 0x071E},
    KeyCase{"-", 0x0C2D}, KeyCase{"_", 0x0C5F}, KeyCase{"Ctrl+-", 0x0C1F},
    KeyCase{"=", 0x0D3D}, KeyCase{"+", 0x0D2B}, KeyCase{"Shift++", 0x0D2B},
    KeyCase{"Shift+=", 0x0D2B}, KeyCase{"[", 0x1A5B}, KeyCase{"}", 0x1B7D},
    KeyCase{";", 0x273B}, KeyCase{":", 0x273A}, KeyCase{"'", 0x2827}, KeyCase{"\"", 0x2822},
    KeyCase{"`", 0x2960}, KeyCase{"~", 0x297E}, KeyCase{"\\", 0x2B5C}, KeyCase{"|", 0x2B7C},
    KeyCase{",", 0x332C}, KeyCase{"<", 0x333C}, KeyCase{".", 0x342E}, KeyCase{">", 0x343E},
    KeyCase{"/", 0x352F}, KeyCase{"?", 0x353F}, KeyCase{" ", 0x3920}, KeyCase{"#", 0x0423}));

// The character is 0 throughout, so the scan code alone tells the modifiers apart. F10 lies 9
// above F1 in each row, as 0x3B and 0x44 or 0x54 and 0x5D; F11 and F12 have their own codes from
// 0x85, two further for each modifier.
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeyCodes, ::testing::Values(
    KeyCase{"F1", 0x3B00}, KeyCase{"Shift+F1", 0x5400}, KeyCase{"Ctrl+F1", 0x5E00},
    KeyCase{"Alt+F1", 0x6800}, KeyCase{"F10", 0x4400}, KeyCase{"Shift+F10", 0x5D00},
    KeyCase{"Ctrl+F10", 0x6700}, KeyCase{"Alt+F10", 0x7100}, KeyCase{"F11", 0x8500},
    KeyCase{"F12", 0x8600}, KeyCase{"Shift+F11", 0x8700}, KeyCase{"Shift+F12", 0x8800},
    KeyCase{"Ctrl+F11", 0x8900}, KeyCase{"Ctrl+F12", 0x8A00}, KeyCase{"Alt+F11", 0x8B00},
    KeyCase{"Alt+F12", 0x8C00}));

// Here the modifiers follow no common offset, so each combination is listed by itself.
INSTANTIATE_TEST_SUITE_P(NamedKeys, KeyCodes, ::testing::Values(
    KeyCase{"Esc", 0x011B}, KeyCase{"Enter", 0x1C0D}, KeyCase{"Backspace", 0x0E08},
    KeyCase{"Tab", 0x0F09}, KeyCase{"Shift+Tab", 0x0F00}, KeyCase{"Space", 0x3920},
    KeyCase{"Up", 0x4800}, KeyCase{"Down", 0x5000}, KeyCase{"Left", 0x4B00},
    KeyCase{"Right", 0x4D00}, KeyCase{"Home", 0x4700}, KeyCase{"End", 0x4F00},
    KeyCase{"PgUp", 0x4900}, KeyCase{"PgDn", 0x5100}, KeyCase{"Insert", 0x5200},
    KeyCase{"Delete", 0x5300}, KeyCase{"Ctrl+Up", 0x8D00}, KeyCase{"Ctrl+Left", 0x7300},
    KeyCase{"Ctrl+Right", 0x7400}, KeyCase{"Ctrl+Home", 0x7700}, KeyCase{"Ctrl+End", 0x7500},
    KeyCase{"Ctrl+PgUp", 0x8400}, KeyCase{"Ctrl+PgDn", 0x7600}, KeyCase{"KP+", 0x4E2B},
    KeyCase{"KP-", 0x4A2D}, KeyCase{"Ctrl+Enter", 0x1C0A}, KeyCase{"Ctrl+Break", 0x0000}));
// clang-format on

// The shift keys a name holds: a typed capital needs Shift, a letter with Ctrl or Alt
// names its key cap and holds Shift only when it says so.
TEST(KeyCodes, HoldTheShiftKeysTheyName) {
  constexpr std::uint8_t shift = platform::shift_flag_left_shift;
  constexpr std::uint8_t ctrl = platform::shift_flag_ctrl;
  constexpr std::uint8_t alt = platform::shift_flag_alt;
  struct Case {
    const char* name;
    std::uint8_t flags;
  };
  for (const Case& c :
       {Case{"a", 0}, Case{"A", shift}, Case{"!", shift}, Case{"F1", 0}, Case{"Shift+F1", shift},
        Case{"Ctrl+Z", ctrl}, Case{"Ctrl+z", ctrl}, Case{"Ctrl+Shift+Z", ctrl | shift},
        Case{"Shift+Ctrl+z", ctrl | shift}, Case{"Alt+X", alt}, Case{"Ctrl+Alt+Y", ctrl | alt}}) {
    host::KeyCode code{};
    ASSERT_TRUE(host::key_code(c.name, code)) << c.name;
    // Compares all the flags at once, so a flag too many fails like a missing one. The order of
    // the modifiers in the name makes no difference.
    EXPECT_EQ(code.shift_flags, c.flags) << c.name;
  }
}

TEST(KeyCodes, UnknownNamesAndMissingBiosCodesAreRefused) {
  // Among these are names in the wrong case, numbers out of range or with a leading zero,
  // modifiers without a key, and combinations such as Ctrl+1 that have no keystroke.
  for (const char* name : {"", "Escape", "esc", "F0", "F13", "F01", "ab", "Shift+", "Ctrl+",
                           "Meta+a", "shift+a", "Ctrl+1", "Ctrl+;", "Break", "\t", "\x7f"}) {
    // Starts from 0x55 rather than 0, since 0 is a valid result; a refusal that cleared the scan
    // code would show.
    host::KeyCode code{0x55, 0x55};
    EXPECT_FALSE(host::key_code(name, code)) << '"' << name << '"';
    EXPECT_EQ(code.scan_code, 0x55) << "left as it was for " << name;
  }
}

}  // namespace
