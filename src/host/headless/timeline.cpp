// The timeline of scripted input and the keystrokes of the key names.
#include "host/headless/timeline.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/scan_codes.h"

namespace host {

namespace {

namespace scan = platform::scan;

// A BIOS keystroke word: scan code in the high byte, character in the low byte.
using KeyWord = std::uint16_t;
constexpr KeyWord no_key = 0xFFFF;

constexpr KeyWord word_of(std::uint8_t scan_code, std::uint8_t character) {
  return static_cast<KeyWord>((scan_code << 8) | character);
}

// One key of the keyboard and what the BIOS gives for it with each shift state. Where
// the BIOS gives nothing (Ctrl+1), the word is no_key.
struct KeyRow {
  std::uint8_t scan_code;
  char normal;
  char shifted;
  KeyWord ctrl;
  KeyWord alt;
};

// The keys of the US layout that type a character. Letters come separately: their
// rows follow from the scan code alone.
// clang-format off
constexpr std::array<KeyRow, 22> character_keys = {{
    {scan::digit_1,       '1',  '!', no_key, 0x7800},
    {scan::digit_2,       '2',  '@', 0x0300, 0x7900},
    {scan::digit_3,       '3',  '#', no_key, 0x7A00},
    {scan::digit_4,       '4',  '$', no_key, 0x7B00},
    {scan::digit_5,       '5',  '%', no_key, 0x7C00},
    {scan::digit_6,       '6',  '^', 0x071E, 0x7D00},
    {scan::digit_7,       '7',  '&', no_key, 0x7E00},
    {scan::digit_8,       '8',  '*', no_key, 0x7F00},
    {scan::digit_9,       '9',  '(', no_key, 0x8000},
    {scan::digit_0,       '0',  ')', no_key, 0x8100},
    {scan::minus,         '-',  '_', 0x0C1F, 0x8200},
    {scan::equals,        '=',  '+', no_key, 0x8300},
    {scan::left_bracket,  '[',  '{', 0x1A1B, 0x1A00},
    {scan::right_bracket, ']',  '}', 0x1B1D, 0x1B00},
    {scan::semicolon,     ';',  ':', no_key, 0x2700},
    {scan::apostrophe,    '\'', '"', no_key, 0x2800},
    {scan::grave,         '`',  '~', no_key, 0x2900},
    {scan::backslash,     '\\', '|', 0x2B1C, 0x2B00},
    {scan::comma,         ',',  '<', no_key, 0x3300},
    {scan::period,        '.',  '>', no_key, 0x3400},
    {scan::slash,         '/',  '?', no_key, 0x3500},
    {scan::space,         ' ',  ' ', 0x3920, 0x3920},
}};

// Scan codes of the letters a..z.
constexpr std::array<std::uint8_t, 26> letter_scan_codes = {
    scan::a, scan::b, scan::c, scan::d, scan::e, scan::f, scan::g, scan::h, scan::i,
    scan::j, scan::k, scan::l, scan::m, scan::n, scan::o, scan::p, scan::q, scan::r,
    scan::s, scan::t, scan::u, scan::v, scan::w, scan::x, scan::y, scan::z,
};
// clang-format on

// A key that has a name, with its four words: plain, Shift, Ctrl, Alt.
struct NamedKey {
  std::string_view name;
  KeyWord plain;
  KeyWord shift;
  KeyWord ctrl;
  KeyWord alt;
};

// clang-format off
constexpr std::array<NamedKey, 20> named_keys = {{
    {"Esc",       0x011B, 0x011B, 0x011B, 0x0100},
    {"Enter",     0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {"Backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {"Tab",       0x0F09, 0x0F00, 0x9400, 0xA500},
    {"Space",     0x3920, 0x3920, 0x3920, 0x3920},
    {"Up",        0x4800, 0x4800, 0x8D00, 0x9800},
    {"Down",      0x5000, 0x5000, 0x9100, 0xA000},
    {"Left",      0x4B00, 0x4B00, 0x7300, 0x9B00},
    {"Right",     0x4D00, 0x4D00, 0x7400, 0x9D00},
    {"Home",      0x4700, 0x4700, 0x7700, 0x9700},
    {"End",       0x4F00, 0x4F00, 0x7500, 0x9F00},
    {"PgUp",      0x4900, 0x4900, 0x8400, 0x9900},
    {"PgDn",      0x5100, 0x5100, 0x7600, 0xA100},
    {"Insert",    0x5200, 0x5200, 0x9200, 0xA200},
    {"Delete",    0x5300, 0x5300, 0x9300, 0xA300},
    {"KP+",       0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {"KP-",       0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    // F11 and F12 came with the enhanced keyboard, so their words do not follow F1..F10.
    {"F11",       0x8500, 0x8700, 0x8900, 0x8B00},
    {"F12",       0x8600, 0x8800, 0x8A00, 0x8C00},
    // Ctrl-Break: the BIOS empties the queue and stores a zero word.
    {"Break",     no_key, no_key, 0x0000, no_key},
}};
// clang-format on

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The BIOS looks at Alt first, then Ctrl, then Shift: Ctrl+Alt+X is Alt+X.
KeyWord choose(const Modifiers& held, KeyWord plain, KeyWord shift, KeyWord ctrl, KeyWord alt) {
  if (held.alt) return alt;
  if (held.ctrl) return ctrl;
  if (held.shift) return shift;
  return plain;
}

std::optional<std::uint8_t> function_key_number(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
  int number = 0;
  for (char digit : name.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  if (name[1] == '0' || number < 1 || number > 10) return std::nullopt;
  return static_cast<std::uint8_t>(number);
}

KeyWord named_key_word(std::string_view name, const Modifiers& held) {
  if (const auto number = function_key_number(name)) {
    const std::uint8_t offset = static_cast<std::uint8_t>(*number - 1);
    return choose(held, word_of(scan::f1 + offset, 0), word_of(scan::shift_f1 + offset, 0),
                  word_of(scan::ctrl_f1 + offset, 0), word_of(scan::alt_f1 + offset, 0));
  }
  for (const NamedKey& key : named_keys) {
    if (key.name == name) return choose(held, key.plain, key.shift, key.ctrl, key.alt);
  }
  return no_key;
}

KeyWord letter_word(char letter, Modifiers held) {
  const bool upper = letter >= 'A' && letter <= 'Z';
  const int index = upper ? letter - 'A' : letter - 'a';
  const std::uint8_t scan = letter_scan_codes[static_cast<std::size_t>(index)];
  held.shift = held.shift || upper;
  return choose(held, word_of(scan, static_cast<std::uint8_t>('a' + index)),
                word_of(scan, static_cast<std::uint8_t>('A' + index)),
                word_of(scan, static_cast<std::uint8_t>(index + 1)), word_of(scan, 0));
}

KeyWord character_word(char character, Modifiers held) {
  if ((character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')) {
    return letter_word(character, held);
  }
  for (const KeyRow& row : character_keys) {
    if (character != row.normal && character != row.shifted) continue;
    held.shift = held.shift || character != row.normal;
    return choose(held, word_of(row.scan_code, static_cast<std::uint8_t>(row.normal)),
                  word_of(row.scan_code, static_cast<std::uint8_t>(row.shifted)), row.ctrl,
                  row.alt);
  }
  return no_key;
}

// Takes one "Shift+", "Ctrl+" or "Alt+" off the front of the name; false when there is
// none (or nothing would be left, so that "Shift+" alone is no key).
bool take_prefix(std::string_view& name, Modifiers& held) {
  constexpr std::array<std::pair<std::string_view, bool Modifiers::*>, 3> prefixes = {{
      {"Shift+", &Modifiers::shift},
      {"Ctrl+", &Modifiers::ctrl},
      {"Alt+", &Modifiers::alt},
  }};
  for (const auto& [prefix, flag] : prefixes) {
    if (name.size() > prefix.size() && name.starts_with(prefix)) {
      held.*flag = true;
      name.remove_prefix(prefix.size());
      return true;
    }
  }
  return false;
}

}  // namespace

bool key_code(std::string_view name, KeyCode& out) {
  Modifiers held;
  while (take_prefix(name, held)) {
  }
  const KeyWord word =
      name.size() == 1 ? character_word(name[0], held) : named_key_word(name, held);
  if (word == no_key) return false;
  out = KeyCode{static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
  return true;
}

Timeline& Timeline::add(InputEvent event) {
  event.time = now_;
  events_.push_back(std::move(event));
  return *this;
}

Timeline& Timeline::frames(int count) {
  now_ += frame_ns(count);
  return *this;
}

Timeline& Timeline::ms(int milliseconds) {
  now_ += static_cast<Nanoseconds>(milliseconds) * 1'000'000;
  return *this;
}

Timeline& Timeline::wait_until(Nanoseconds time) {
  if (time > now_) now_ = time;
  return *this;
}

Timeline& Timeline::move(int x, int y) {
  InputEvent event;
  event.kind = InputEvent::Kind::move;
  event.x = x;
  event.y = y;
  return add(std::move(event));
}

Timeline& Timeline::press(std::uint8_t buttons) {
  InputEvent event;
  event.kind = InputEvent::Kind::buttons;
  event.buttons = buttons;
  return add(std::move(event));
}

Timeline& Timeline::release() {
  return press(0);
}

Timeline& Timeline::click(std::uint8_t buttons, int x, int y) {
  return move(x, y).press(buttons).frames(3).release().frames(3);
}

Timeline& Timeline::key(std::uint8_t scan_code, std::uint8_t character) {
  InputEvent event;
  event.kind = InputEvent::Kind::key;
  event.scan_code = scan_code;
  event.character = character;
  return add(std::move(event));
}

bool Timeline::key(std::string_view name) {
  KeyCode code{};
  if (!key_code(name, code)) return false;
  key(code.scan_code, code.character);
  return true;
}

Timeline& Timeline::type(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) key(text.substr(i, 1));
  return *this;
}

Timeline& Timeline::call(std::function<void()> action) {
  InputEvent event;
  event.kind = InputEvent::Kind::call;
  event.call = std::move(action);
  return add(std::move(event));
}

Timeline& Timeline::end() {
  InputEvent event;
  event.kind = InputEvent::Kind::end;
  return add(std::move(event));
}

}  // namespace host
