// The key table both hosts share: the window finds keys by USB usage, the page by the
// browser's key name, and both must give the same keystroke for the same key.
#include "host/common/key_positions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/scan_codes.h"

namespace {

using host::common::key_positions;
using host::common::keystroke_at_usb_usage;
using host::common::keystroke_of_code;

// A set drops duplicates, so each one keeps the table's size only if no two entries share a usage,
// a name or a key. A shared one would make a lookup ambiguous.
TEST(KeyPositions, EachKeyPositionHasOneUsageAndOneName) {
  std::set<int> usages;
  std::set<std::string> codes;
  std::set<platform::PcKey> keys;
  for (const auto& entry : key_positions) {
    usages.insert(entry.usb_usage);
    codes.insert(std::string(entry.code));
    keys.insert(entry.key);
  }
  EXPECT_EQ(usages.size(), key_positions.size());
  EXPECT_EQ(codes.size(), key_positions.size());
  EXPECT_EQ(keys.size(), key_positions.size());
}

TEST(KeyPositions, TheUsageAndTheNameOfAKeyGiveTheSameKeystroke) {
  // Each state holds at most one modifier or lock; combinations are not covered.
  const platform::ShiftState states[] = {
      {}, {.shift = true}, {.ctrl = true}, {.alt = true}, {.caps_lock = true}, {.num_lock = true}};
  for (const auto& entry : key_positions) {
    for (const platform::ShiftState& held : states) {
      const auto by_usage = keystroke_at_usb_usage(entry.usb_usage, held);
      const auto by_code = keystroke_of_code(entry.code, held);
      // Both lookups must agree on whether there is a keystroke at all. Being an ASSERT, it also
      // guards the by_code dereferences below.
      ASSERT_EQ(by_usage.has_value(), by_code.has_value()) << entry.code;
      // Nothing from both is agreement too: some keys give a keystroke only in certain states, as
      // Pause does with Ctrl.
      if (!by_usage) continue;
      EXPECT_EQ(by_usage->scan_code, by_code->scan_code) << entry.code;
      EXPECT_EQ(by_usage->character, by_code->character) << entry.code;
    }
  }
}

// One expected result: the browser's key name with the held modifiers, and the scan code and
// character they must give. The character is 0x00 for keys that type none. Ctrl turns a letter
// into its place in the alphabet, so Z, the 26th, gives 0x1A.
struct NamedKey {
  const char* code;
  platform::ShiftState held;
  std::uint8_t scan_code;
  std::uint8_t character;
};

// The keys the editor screen names, as a browser reports them.
TEST(KeyPositions, BrowserKeyNamesGiveThePcKeystrokes) {
  const NamedKey cases[] = {
      {"F1", {}, platform::scan::f1, 0x00},
      {"F5", {}, platform::scan::f5, 0x00},
      {"F1", {.shift = true}, platform::scan::shift_f1, 0x00},
      {"Space", {}, platform::scan::space, ' '},
      {"Escape", {}, platform::scan::escape, 0x1B},
      {"ArrowUp", {}, platform::scan::up, 0x00},
      {"KeyZ", {.ctrl = true}, platform::scan::z, 0x1A},
      {"KeyJ", {.shift = true}, platform::scan::j, 'J'},
      {"NumpadAdd", {}, platform::scan::keypad_plus, '+'},
      {"Pause", {.ctrl = true}, platform::scan::ctrl_break, 0x00},
  };
  for (const NamedKey& c : cases) {
    const auto keystroke = keystroke_of_code(c.code, c.held);
    // Must stop the test, because the next lines dereference the keystroke.
    ASSERT_TRUE(keystroke) << c.code;
    EXPECT_EQ(keystroke->scan_code, c.scan_code) << c.code;
    EXPECT_EQ(keystroke->character, c.character) << c.code;
  }
}

// A modifier pressed alone is no keystroke, even when the state already reports it as held, and
// Pause without Ctrl gives none either.
TEST(KeyPositions, KeysAPcKeyboardLacksGiveNothing) {
  EXPECT_FALSE(keystroke_of_code("MetaLeft", {}));
  EXPECT_FALSE(keystroke_of_code("ShiftLeft", {.shift = true}));
  EXPECT_FALSE(keystroke_of_code("Pause", {}));
  EXPECT_FALSE(keystroke_of_code("", {}));
}

}  // namespace
