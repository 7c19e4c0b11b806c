// The BIOS keyboard: a queue of keystrokes as (scan code, character code).
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct Keystroke {
  std::uint8_t scan_code;
  std::uint8_t character;
};

// True when a keystroke waits. A waiting Ctrl-C or Ctrl-Break runs the break handler.
bool key_waiting();
std::optional<Keystroke> peek_key();
// Takes the next keystroke, waiting for one.
Keystroke read_key();
void flush_keys();

}  // namespace platform
