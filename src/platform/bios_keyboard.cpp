// The keyboard BIOS's keystroke words for a US keyboard. Each word is scan code * 256 +
// character code; 0 where the BIOS stores nothing.
#include "platform/bios_keyboard.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

// Which lock key swaps the key's normal and shifted words.
enum class Lock { none, caps, num };

// Holds the four words one key can give. word_for picks exactly one of them from the shift state,
// and bios_keystroke splits it into its two bytes. The row for q, for instance, has 0x1071 as its
// normal word: scan code 0x10 with character code 0x71, the letter q.
struct KeyWords {
  // Plays no part in the lookup, which goes by row position. It is there so that
  // rows_follow_the_keys can compare each row with its place in the table.
  PcKey key;
  // For the Lock::num keys this is the cursor word, not the digit. Keypad 5 has no cursor meaning,
  // so its normal word is 0.
  std::uint16_t normal;
  // Serves for Shift, and also for the key's lock when it is on and Shift is up.
  std::uint16_t shift;
  // Used whenever Ctrl is down without Alt, whatever Shift and the locks say.
  std::uint16_t ctrl;
  // The character code is zero here except for space, which keeps 0x3920 in all four columns. A
  // program therefore tells Alt keys apart by their scan codes.
  std::uint16_t alt;
  // Must be Lock::none for a key the locks leave alone. That is why home and keypad_7 need
  // separate rows although their normal words are both 0x4700.
  Lock lock;
};

// One row per key position, in the order of PcKey. The words are the BIOS's own, so
// they are written as it stores them rather than built from scan_codes.h names.
// clang-format off
constexpr std::array<KeyWords, pc_key_count> key_words = {{
  //  key                          normal  shift   ctrl    alt     lock
  {PcKey::escape,                  0x011B, 0x011B, 0x011B, 0x0100, Lock::none},
  {PcKey::digit_1,                 0x0231, 0x0221, 0x0000, 0x7800, Lock::none},
  {PcKey::digit_2,                 0x0332, 0x0340, 0x0300, 0x7900, Lock::none},
  {PcKey::digit_3,                 0x0433, 0x0423, 0x0000, 0x7A00, Lock::none},
  {PcKey::digit_4,                 0x0534, 0x0524, 0x0000, 0x7B00, Lock::none},
  {PcKey::digit_5,                 0x0635, 0x0625, 0x0000, 0x7C00, Lock::none},
  {PcKey::digit_6,                 0x0736, 0x075E, 0x071E, 0x7D00, Lock::none},
  {PcKey::digit_7,                 0x0837, 0x0826, 0x0000, 0x7E00, Lock::none},
  {PcKey::digit_8,                 0x0938, 0x092A, 0x0000, 0x7F00, Lock::none},
  {PcKey::digit_9,                 0x0A39, 0x0A28, 0x0000, 0x8000, Lock::none},
  {PcKey::digit_0,                 0x0B30, 0x0B29, 0x0000, 0x8100, Lock::none},
  {PcKey::minus,                   0x0C2D, 0x0C5F, 0x0C1F, 0x8200, Lock::none},
  {PcKey::equals,                  0x0D3D, 0x0D2B, 0x0000, 0x8300, Lock::none},
  {PcKey::backspace,               0x0E08, 0x0E08, 0x0E7F, 0x0E00, Lock::none},
  {PcKey::tab,                     0x0F09, 0x0F00, 0x9400, 0xA500, Lock::none},
  {PcKey::q,                       0x1071, 0x1051, 0x1011, 0x1000, Lock::caps},
  {PcKey::w,                       0x1177, 0x1157, 0x1117, 0x1100, Lock::caps},
  {PcKey::e,                       0x1265, 0x1245, 0x1205, 0x1200, Lock::caps},
  {PcKey::r,                       0x1372, 0x1352, 0x1312, 0x1300, Lock::caps},
  {PcKey::t,                       0x1474, 0x1454, 0x1414, 0x1400, Lock::caps},
  {PcKey::y,                       0x1579, 0x1559, 0x1519, 0x1500, Lock::caps},
  {PcKey::u,                       0x1675, 0x1655, 0x1615, 0x1600, Lock::caps},
  {PcKey::i,                       0x1769, 0x1749, 0x1709, 0x1700, Lock::caps},
  {PcKey::o,                       0x186F, 0x184F, 0x180F, 0x1800, Lock::caps},
  {PcKey::p,                       0x1970, 0x1950, 0x1910, 0x1900, Lock::caps},
  {PcKey::left_bracket,            0x1A5B, 0x1A7B, 0x1A1B, 0x1A00, Lock::none},
  {PcKey::right_bracket,           0x1B5D, 0x1B7D, 0x1B1D, 0x1B00, Lock::none},
  {PcKey::enter,                   0x1C0D, 0x1C0D, 0x1C0A, 0x1C00, Lock::none},
  {PcKey::a,                       0x1E61, 0x1E41, 0x1E01, 0x1E00, Lock::caps},
  {PcKey::s,                       0x1F73, 0x1F53, 0x1F13, 0x1F00, Lock::caps},
  {PcKey::d,                       0x2064, 0x2044, 0x2004, 0x2000, Lock::caps},
  {PcKey::f,                       0x2166, 0x2146, 0x2106, 0x2100, Lock::caps},
  {PcKey::g,                       0x2267, 0x2247, 0x2207, 0x2200, Lock::caps},
  {PcKey::h,                       0x2368, 0x2348, 0x2308, 0x2300, Lock::caps},
  {PcKey::j,                       0x246A, 0x244A, 0x240A, 0x2400, Lock::caps},
  {PcKey::k,                       0x256B, 0x254B, 0x250B, 0x2500, Lock::caps},
  {PcKey::l,                       0x266C, 0x264C, 0x260C, 0x2600, Lock::caps},
  {PcKey::semicolon,               0x273B, 0x273A, 0x0000, 0x2700, Lock::none},
  {PcKey::apostrophe,              0x2827, 0x2822, 0x0000, 0x2800, Lock::none},
  {PcKey::grave,                   0x2960, 0x297E, 0x0000, 0x2900, Lock::none},
  {PcKey::backslash,               0x2B5C, 0x2B7C, 0x2B1C, 0x2B00, Lock::none},
  {PcKey::z,                       0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, Lock::caps},
  {PcKey::x,                       0x2D78, 0x2D58, 0x2D18, 0x2D00, Lock::caps},
  {PcKey::c,                       0x2E63, 0x2E43, 0x2E03, 0x2E00, Lock::caps},
  {PcKey::v,                       0x2F76, 0x2F56, 0x2F16, 0x2F00, Lock::caps},
  {PcKey::b,                       0x3062, 0x3042, 0x3002, 0x3000, Lock::caps},
  {PcKey::n,                       0x316E, 0x314E, 0x310E, 0x3100, Lock::caps},
  {PcKey::m,                       0x326D, 0x324D, 0x320D, 0x3200, Lock::caps},
  {PcKey::comma,                   0x332C, 0x333C, 0x0000, 0x3300, Lock::none},
  {PcKey::period,                  0x342E, 0x343E, 0x0000, 0x3400, Lock::none},
  {PcKey::slash,                   0x352F, 0x353F, 0x0000, 0x3500, Lock::none},
  {PcKey::space,                   0x3920, 0x3920, 0x3920, 0x3920, Lock::none},
  // F11 and F12 came with the enhanced keyboard, so their words do not follow F10.
  {PcKey::f1,                      0x3B00, 0x5400, 0x5E00, 0x6800, Lock::none},
  {PcKey::f2,                      0x3C00, 0x5500, 0x5F00, 0x6900, Lock::none},
  {PcKey::f3,                      0x3D00, 0x5600, 0x6000, 0x6A00, Lock::none},
  {PcKey::f4,                      0x3E00, 0x5700, 0x6100, 0x6B00, Lock::none},
  {PcKey::f5,                      0x3F00, 0x5800, 0x6200, 0x6C00, Lock::none},
  {PcKey::f6,                      0x4000, 0x5900, 0x6300, 0x6D00, Lock::none},
  {PcKey::f7,                      0x4100, 0x5A00, 0x6400, 0x6E00, Lock::none},
  {PcKey::f8,                      0x4200, 0x5B00, 0x6500, 0x6F00, Lock::none},
  {PcKey::f9,                      0x4300, 0x5C00, 0x6600, 0x7000, Lock::none},
  {PcKey::f10,                     0x4400, 0x5D00, 0x6700, 0x7100, Lock::none},
  {PcKey::f11,                     0x8500, 0x8700, 0x8900, 0x8B00, Lock::none},
  {PcKey::f12,                     0x8600, 0x8800, 0x8A00, 0x8C00, Lock::none},
  // The keypad: cursor words with Num Lock off, digits with it on.
  {PcKey::keypad_multiply,         0x372A, 0x372A, 0x9600, 0x3700, Lock::none},
  {PcKey::keypad_7,                0x4700, 0x4737, 0x7700, 0x0000, Lock::num},
  {PcKey::keypad_8,                0x4800, 0x4838, 0x8D00, 0x0000, Lock::num},
  {PcKey::keypad_9,                0x4900, 0x4939, 0x8400, 0x0000, Lock::num},
  {PcKey::keypad_minus,            0x4A2D, 0x4A2D, 0x8E00, 0x4A00, Lock::none},
  {PcKey::keypad_4,                0x4B00, 0x4B34, 0x7300, 0x0000, Lock::num},
  {PcKey::keypad_5,                0x0000, 0x4C35, 0x8F00, 0x0000, Lock::num},
  {PcKey::keypad_6,                0x4D00, 0x4D36, 0x7400, 0x0000, Lock::num},
  {PcKey::keypad_plus,             0x4E2B, 0x4E2B, 0x9000, 0x4E00, Lock::none},
  {PcKey::keypad_1,                0x4F00, 0x4F31, 0x7500, 0x0000, Lock::num},
  {PcKey::keypad_2,                0x5000, 0x5032, 0x9100, 0x0000, Lock::num},
  {PcKey::keypad_3,                0x5100, 0x5133, 0x7600, 0x0000, Lock::num},
  {PcKey::keypad_0,                0x5200, 0x5230, 0x9200, 0x0000, Lock::num},
  {PcKey::keypad_period,           0x5300, 0x532E, 0x9300, 0x0000, Lock::num},
  {PcKey::keypad_enter,            0x1C0D, 0x1C0D, 0x1C0A, 0x0000, Lock::none},
  {PcKey::keypad_divide,           0x352F, 0x352F, 0x9500, 0x0000, Lock::none},
  // The grey block: the keypad's cursor words whatever the locks, and words of its own
  // with Alt.
  {PcKey::home,                    0x4700, 0x4700, 0x7700, 0x9700, Lock::none},
  {PcKey::up,                      0x4800, 0x4800, 0x8D00, 0x9800, Lock::none},
  {PcKey::page_up,                 0x4900, 0x4900, 0x8400, 0x9900, Lock::none},
  {PcKey::left,                    0x4B00, 0x4B00, 0x7300, 0x9B00, Lock::none},
  {PcKey::right,                   0x4D00, 0x4D00, 0x7400, 0x9D00, Lock::none},
  {PcKey::end,                     0x4F00, 0x4F00, 0x7500, 0x9F00, Lock::none},
  {PcKey::down,                    0x5000, 0x5000, 0x9100, 0xA000, Lock::none},
  {PcKey::page_down,               0x5100, 0x5100, 0x7600, 0xA100, Lock::none},
  {PcKey::insert,                  0x5200, 0x5200, 0x9200, 0xA200, Lock::none},
  {PcKey::delete_key,              0x5300, 0x5300, 0x9300, 0xA300, Lock::none},
}};
// clang-format on

constexpr bool rows_follow_the_keys() {
  // A table with too few rows is caught as well: the array's missing rows at the end are
  // zero-filled, so their key reads as escape, which matches index 0 only.
  for (std::size_t index = 0; index < key_words.size(); ++index) {
    // With the rows of digit_1 and digit_2 exchanged, index 1 would hold key value 2 and the check
    // would fail there.
    if (static_cast<std::size_t>(key_words[index].key) != index) return false;
  }
  return true;
}
// bios_keystroke uses the key's value directly as an index, so a misplaced row would silently give
// another key's words. Checking at compile time turns that into a build error. The table's size
// comes from delete_key, so that key has to stay last in PcKey.
static_assert(rows_follow_the_keys(), "key_words must list the keys in the order of PcKey");

// Answers only for the lock that matters to the key at hand: with Caps Lock on, a letter gets true
// but digit_1 gets false, as its row says Lock::none.
bool lock_is_on(Lock lock, const ShiftState& held) {
  switch (lock) {
    case Lock::caps:
      return held.caps_lock;
    case Lock::num:
      return held.num_lock;
    // Leaves the switch for the final return, so a key without a lock counts as having its lock
    // off.
    case Lock::none:
      break;
  }
  return false;
}

// The BIOS looks at Alt first, then Ctrl, then Shift: Ctrl+Alt+X is Alt+X. A lock that
// is on swaps the normal and shifted words of its keys.
std::uint16_t word_for(const KeyWords& words, const ShiftState& held) {
  // The Alt word is returned even when it is 0. Ctrl+Alt with keypad 7 therefore gives nothing and
  // does not fall back to the Ctrl word 0x7700.
  if (held.alt) return words.alt;
  if (held.ctrl) return words.ctrl;
  // Comparing the two bools with != acts as an exclusive or. For q, Shift alone or Caps Lock alone
  // gives 0x1051 (Q), while both together give 0x1071 (q) again. Keypad 7 with Num Lock on gives
  // 0x4737, the digit, and adding Shift brings back 0x4700. Where no lock applies, Shift alone
  // decides.
  return held.shift != lock_is_on(words.lock, held) ? words.shift : words.normal;
}

}  // namespace

// Depends on nothing but its arguments and the constant table, so the same key and shift state
// give the same result each time. The caller supplies the state as it stands when the key goes
// down.
std::optional<Keystroke> bios_keystroke(PcKey key, const ShiftState& held) {
  // The index is not range-checked, so key must be one of the PcKey enumerators.
  const std::uint16_t word = word_for(key_words[static_cast<std::size_t>(key)], held);
  // The test has to look at the whole word. F1 gives 0x3B00, whose character code is zero, yet it
  // is a real keystroke.
  if (word == 0) return std::nullopt;
  // The high byte is the scan code and the low byte the character code: 0x1E61 becomes 0x1E and
  // 0x61. The casts are needed because the shifted and masked values are ints, which braces would
  // refuse to narrow.
  return Keystroke{static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
}

// Each key and lock adds its bit independently, with no precedence as in word_for: Ctrl and Alt
// held together set both bits, although the keystroke is then the Alt one. With nothing held or
// on, the result is 0.
std::uint8_t bios_shift_flags(const ShiftState& held) {
  std::uint8_t flags = 0;
  // ShiftState keeps a single flag for Shift and cannot tell the two keys apart, so the right one
  // is reported as the left too.
  if (held.shift) flags |= shift_flag_left_shift;
  if (held.ctrl) flags |= shift_flag_ctrl;
  if (held.alt) flags |= shift_flag_alt;
  // This bit and the next tell that a lock is switched on, not that its key is being held down.
  if (held.num_lock) flags |= shift_flag_num_lock;
  if (held.caps_lock) flags |= shift_flag_caps_lock;
  return flags;
}

}  // namespace platform
