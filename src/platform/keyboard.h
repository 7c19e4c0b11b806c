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

// The BIOS keyboard flags (INT 16h function 02h): which shift keys are held now.
constexpr std::uint8_t shift_flag_right_shift = 0x01;
constexpr std::uint8_t shift_flag_left_shift = 0x02;
constexpr std::uint8_t shift_flag_ctrl = 0x04;
constexpr std::uint8_t shift_flag_alt = 0x08;
constexpr std::uint8_t shift_flag_num_lock = 0x20;
constexpr std::uint8_t shift_flag_caps_lock = 0x40;
std::uint8_t shift_flags();

}  // namespace platform
