// The system BIOS wait (INT 15h function 86h), the speaker and the timer counter.
#include "platform/timer.h"

#include "data/pc_tables.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/timer_tick.h"

namespace platform {

namespace {

// The counter of timer channel 0 as two reads of port 40h see it: it has moved on by
// the next read. A multiplier with a good spread of bits stands in for the time that
// passes between calls, so the sequence is the same on every run.
std::uint16_t read_timer_counter() {
  Timer& timer = machine().timer;
  timer.counter = static_cast<std::uint16_t>(timer.counter * 0x6255u + 0x3619u);
  return timer.counter;
}

// The ROM word at an even offset; the BIOS font stands in for the ROM at F000h.
std::uint16_t rom_word(std::uint16_t offset) {
  const auto& rom = data::pc_rom_font_8x8;
  const std::size_t even = offset & (rom.size() - 2);
  return static_cast<std::uint16_t>(rom[even] | (rom[even + 1] << 8));
}

}  // namespace

void pause() {
  host().sleep_microseconds(pause_microseconds);
  timer_tick();
}

void wait_microseconds(std::uint32_t microseconds) {
  host().sleep_microseconds(microseconds);
  timer_tick();
}

// The speaker gate opens for one short tone; the count is kept for tests.
void beep() {
  ++machine().beeps;
  host().beep();
}

std::uint32_t clock_ticks() {
  constexpr std::uint64_t input_hz = 1193182;
  constexpr std::uint64_t tick_divisor = 65536;
  const std::uint64_t microseconds = host().elapsed_microseconds();
  return static_cast<std::uint32_t>(microseconds * input_hz / (tick_divisor * 1'000'000));
}

void timer_tick() {
  Timer& timer = machine().timer;
  const std::uint32_t now = clock_ticks();
  if (now == timer.last_tick || timer.in_tick) return;
  timer.last_tick = now;
  const InterruptHandler handler = get_vector(vector_timer_tick);
  if (!handler) return;
  timer.in_tick = true;
  try {
    handler();
  } catch (...) {
    timer.in_tick = false;
    throw;
  }
  timer.in_tick = false;
}

std::uint8_t random_byte() {
  Cpu& cpu = machine().cpu;
  const std::uint16_t mixed = read_timer_counter() ^ rom_word(cpu.random_seed);
  cpu.random_seed = mixed;
  return static_cast<std::uint8_t>(mixed ^ (mixed >> 8));
}

}  // namespace platform
