// System BIOS waits, the speaker and the timer counter.
#pragma once

#include <cstdint>

namespace platform {

// A fixed length within 131,072..196,607 microseconds.
constexpr std::uint32_t pause_microseconds = 2 * 65536 + 0x4000;

void pause();
void wait_microseconds(std::uint32_t microseconds);
void beep();
std::uint8_t random_byte();

}  // namespace platform
