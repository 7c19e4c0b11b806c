// DOS system services and the processor's flags register: drive, disk, vectors, the
// window title, exit.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace platform {

// Function 19h.
std::uint8_t get_current_drive() {
  return machine().dos.current_drive;
}

// INT 25h, one sector. The drive is always ready unless a test says otherwise; the
// sector reads as zeros.
bool disk_probe(std::uint8_t, std::uint8_t* sector) {
  if (machine().dos.disk_probe_fails) return false;
  std::fill(sector, sector + 512, std::uint8_t{0});
  return true;
}

// Function 35h.
InterruptHandler get_vector(std::uint8_t number) {
  return machine().dos.vectors[number];
}

// Function 25h.
void set_vector(std::uint8_t number, InterruptHandler handler) {
  machine().dos.vectors[number] = handler;
}

// INT 2Fh function 168Eh, sub-function 0.
void set_application_title(std::string_view title) {
  machine().dos.application_title = std::string(title);
  host().application_title_changed();
}

void write_standard_error(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// Function 4Ch.
void exit_program(int status) {
  throw ProgramExit{status};
}

// PUSH value, POPF, PUSHF, POP: what each processor keeps of the value. Bit 1 is
// always set. The 8086 holds bits 12..15 set; the 80286 in real mode holds them clear;
// the 80386 keeps IOPL and NT (bits 12..14) and holds bit 15 clear.
std::uint16_t load_and_read_flags(std::uint16_t value) {
  constexpr std::uint16_t always_set = 0x0002;
  switch (machine().cpu.model) {
    case Cpu::Model::i8086:
      return static_cast<std::uint16_t>(value | 0xF000 | always_set);
    case Cpu::Model::i80286:
      return static_cast<std::uint16_t>((value & 0x0FFF) | always_set);
    case Cpu::Model::i80386:
      break;
  }
  return static_cast<std::uint16_t>((value & 0x7FFF) | always_set);
}

}  // namespace platform
