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

// The timer chip's ticks, 1,193,182 / 65,536 (about 18.2) a second.
constexpr double ticks_per_second = 1193182.0 / 65536.0;
// INT 1Ah function 00h: the ticks counted since the machine started.
std::uint32_t clock_ticks();

}  // namespace platform
