// The timeline of scripted input and the keystrokes of the key names.
#include "host/headless/timeline.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/bios_keyboard.h"
#include "platform/scan_codes.h"

namespace host {

namespace {

using platform::PcKey;
using platform::ShiftState;

// The keys that have a name, several to a line. The cursor names are the grey block's
// keys; KP+ and KP- are the keypad's.
// clang-format off
constexpr std::array<std::pair<std::string_view, PcKey>, 29> named_keys = {{
    {"Esc",    PcKey::escape},  {"Enter",  PcKey::enter},      {"Backspace", PcKey::backspace},
    {"Tab",    PcKey::tab},     {"Space",  PcKey::space},
    {"Up",     PcKey::up},      {"Down",   PcKey::down},       {"Left",      PcKey::left},
    {"Right",  PcKey::right},   {"Home",   PcKey::home},       {"End",       PcKey::end},
    {"PgUp",   PcKey::page_up}, {"PgDn",   PcKey::page_down},
    {"Insert", PcKey::insert},  {"Delete", PcKey::delete_key},
    {"KP+",    PcKey::keypad_plus}, {"KP-", PcKey::keypad_minus},
    {"F1",  PcKey::f1},  {"F2",  PcKey::f2},  {"F3",  PcKey::f3},  {"F4",  PcKey::f4},
    {"F5",  PcKey::f5},  {"F6",  PcKey::f6},  {"F7",  PcKey::f7},  {"F8",  PcKey::f8},
    {"F9",  PcKey::f9},  {"F10", PcKey::f10}, {"F11", PcKey::f11}, {"F12", PcKey::f12},
}};
// clang-format on

// Ctrl-Break: the BIOS empties its queue and stores a zero word. "Break" names it, so
// it needs Ctrl and gives nothing with Alt, which the BIOS looks at first.
constexpr std::string_view break_name = "Break";
constexpr platform::Keystroke ctrl_break{platform::scan::ctrl_break, 0x00};

std::optional<PcKey> named_key(std::string_view name) {
  for (const auto& [key_name, key] : named_keys) {
    if (key_name == name) return key;
  }
  return std::nullopt;
}

bool carries(const std::optional<platform::Keystroke>& keystroke, char character) {
  return keystroke && keystroke->character == static_cast<std::uint8_t>(character);
}

// The key that types a printable character: the first one in keyboard order whose
// normal or shifted word carries it, so that the main block wins over the keypad. The
// shifted word means Shift is held. Control characters have names of their own.
std::optional<PcKey> typing_key(char character, ShiftState& held) {
  if (character < ' ' || character > '~') return std::nullopt;
  for (int index = 0; index < platform::pc_key_count; ++index) {
    const PcKey key = static_cast<PcKey>(index);
    if (carries(platform::bios_keystroke(key, ShiftState{}), character)) return key;
    if (carries(platform::bios_keystroke(key, ShiftState{.shift = true}), character)) {
      held.shift = true;
      return key;
    }
  }
  return std::nullopt;
}

std::optional<platform::Keystroke> named_keystroke(std::string_view name, ShiftState& held) {
  if (name == break_name) {
    if (held.ctrl && !held.alt) return ctrl_break;
    return std::nullopt;
  }
  const std::optional<PcKey> key = name.size() == 1 ? typing_key(name[0], held) : named_key(name);
  if (!key) return std::nullopt;
  return platform::bios_keystroke(*key, held);
}

// Takes one "Shift+", "Ctrl+" or "Alt+" off the front of the name; false when there is
// none (or nothing would be left, so that "Shift+" alone is no key).
bool take_prefix(std::string_view& name, ShiftState& held) {
  constexpr std::array<std::pair<std::string_view, bool ShiftState::*>, 3> prefixes = {{
      {"Shift+", &ShiftState::shift},
      {"Ctrl+", &ShiftState::ctrl},
      {"Alt+", &ShiftState::alt},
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
  ShiftState held;
  while (take_prefix(name, held)) {
  }
  // With Ctrl or Alt a letter names its key, as on the key caps: Ctrl+Z is not Ctrl+Shift+Z.
  const bool key_cap = name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])) &&
                       (held.ctrl || held.alt) && !held.shift;
  const std::optional<platform::Keystroke> keystroke = named_keystroke(name, held);
  if (!keystroke) return false;
  if (key_cap) held.shift = false;
  out = KeyCode{keystroke->scan_code, keystroke->character, platform::bios_shift_flags(held)};
  return true;
}

Timeline& Timeline::add(InputEvent event) {
  event.time = now_;
  events_.push_back(std::move(event));
  return *this;
}

Timeline& Timeline::add_text(InputEvent::Kind kind, std::string text) {
  InputEvent event;
  event.kind = kind;
  event.index = first_text_ + static_cast<std::uint32_t>(texts_.size());
  texts_.push_back(std::move(text));
  return add(event);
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
  event.x = static_cast<std::int16_t>(x);
  event.y = static_cast<std::int16_t>(y);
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

Timeline& Timeline::key(std::uint8_t scan_code, std::uint8_t character, std::uint8_t shift_flags) {
  InputEvent event;
  event.kind = InputEvent::Kind::key;
  event.scan_code = scan_code;
  event.character = character;
  event.shift_flags = shift_flags;
  return add(std::move(event));
}

bool Timeline::key(std::string_view name) {
  KeyCode code{};
  if (!key_code(name, code)) return false;
  key(code.scan_code, code.character, code.shift_flags);
  return true;
}

Timeline& Timeline::type(std::string_view text) {
  return add_text(InputEvent::Kind::text, std::string(text));
}

Timeline& Timeline::drop(std::string path) {
  return add_text(InputEvent::Kind::drop, std::move(path));
}

Timeline& Timeline::call(std::function<void()> action) {
  InputEvent event;
  event.kind = InputEvent::Kind::call;
  event.index = first_action_ + static_cast<std::uint32_t>(actions_.size());
  actions_.push_back(std::move(action));
  return add(event);
}

std::function<void()> Timeline::take_action(const InputEvent& event) {
  if (event.index < first_action_ || event.index - first_action_ >= actions_.size()) return {};
  return std::move(actions_[event.index - first_action_]);
}

std::string_view Timeline::text(const InputEvent& event) const {
  if (event.index < first_text_ || event.index - first_text_ >= texts_.size()) return {};
  return texts_[event.index - first_text_];
}

void Timeline::forget_first(std::size_t count) {
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(count));
  std::uint32_t action_needed = first_action_ + static_cast<std::uint32_t>(actions_.size());
  std::uint32_t text_needed = first_text_ + static_cast<std::uint32_t>(texts_.size());
  for (const InputEvent& event : events_) {
    if (event.kind == InputEvent::Kind::call) action_needed = std::min(action_needed, event.index);
    if (event.kind == InputEvent::Kind::text || event.kind == InputEvent::Kind::drop) {
      text_needed = std::min(text_needed, event.index);
    }
  }
  for (; first_action_ < action_needed; ++first_action_) actions_.pop_front();
  for (; first_text_ < text_needed; ++first_text_) texts_.pop_front();
}

Timeline& Timeline::end() {
  InputEvent event;
  event.kind = InputEvent::Kind::end;
  return add(std::move(event));
}

}  // namespace host
