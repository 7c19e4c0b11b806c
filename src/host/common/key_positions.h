// The keys of a US PC keyboard as the hosts name them: by the USB usage of the key (the
// numbers SDL's scan codes are) and by the name a browser gives the key's place
// (KeyboardEvent.code). Both lead to the same key positions of the emulated keyboard,
// whose BIOS gives the keystroke words, so every host types alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bios_keyboard.h"

namespace host::common {

struct KeyPosition {
  std::uint16_t usb_usage;  // on the keyboard page of the USB HID usage tables
  std::string_view code;    // the browser's name of the key's place
  platform::PcKey key;
};

extern const std::array<KeyPosition, platform::pc_key_count> key_positions;

// Pause, which gives Ctrl-Break with Ctrl held and nothing alone.
constexpr std::uint16_t pause_usb_usage = 0x48;
constexpr std::string_view pause_code = "Pause";

// The keystroke of the key pressed with the shift keys and locks, or none where the BIOS
// stores nothing (a lone Shift, keys a PC keyboard lacks, Ctrl+1).
std::optional<platform::Keystroke> keystroke_at_usb_usage(int usage,
                                                          const platform::ShiftState& held);
std::optional<platform::Keystroke> keystroke_of_code(std::string_view code,
                                                     const platform::ShiftState& held);

}  // namespace host::common
