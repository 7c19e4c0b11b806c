// The BIOS keyboard queue (INT 16h) and the break check of the DOS console calls.
//
// The BIOS keeps keystrokes in a ring of 15; a keystroke that finds the ring full is
// lost, so keys held down never pile up.
#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"

namespace platform {

namespace {

constexpr Keystroke ctrl_c{scan::c, 3};
constexpr Keystroke ctrl_break{scan::ctrl_break, 0};

KeyboardBuffer& queue() {
  return machine().keyboard;
}

const Keystroke& head_of(const KeyboardBuffer& buffer) {
  return buffer.ring[buffer.head];
}

Keystroke take_head(KeyboardBuffer& buffer) {
  const Keystroke key = buffer.ring[buffer.head];
  buffer.head = (buffer.head + 1) % KeyboardBuffer::capacity;
  --buffer.count;
  return key;
}

bool is_break(const Keystroke& key) {
  const auto same = [&key](const Keystroke& other) {
    return key.scan_code == other.scan_code && key.character == other.character;
  };
  return same(ctrl_c) || same(ctrl_break);
}

}  // namespace

void check_break() {
  KeyboardBuffer& buffer = queue();
  while (buffer.count > 0 && is_break(head_of(buffer))) {
    take_head(buffer);
    if (InterruptHandler handler = get_vector(vector_break)) handler();
  }
}

// INT 21h function 0Bh.
bool key_waiting() {
  host().poll();
  check_break();
  return queue().count > 0;
}

// INT 16h function 11h.
std::optional<Keystroke> peek_key() {
  host().poll();
  const KeyboardBuffer& buffer = queue();
  if (buffer.count == 0) return std::nullopt;
  return head_of(buffer);
}

// INT 16h function 00h.
Keystroke read_key() {
  while (queue().count == 0) host().wait_for_key();
  return take_head(queue());
}

void flush_keys() {
  while (peek_key()) read_key();
}

namespace input {

void key_pressed(std::uint8_t scan_code, std::uint8_t character) {
  KeyboardBuffer& buffer = queue();
  if (buffer.count == KeyboardBuffer::capacity) return;
  buffer.ring[(buffer.head + buffer.count) % KeyboardBuffer::capacity] =
      Keystroke{scan_code, character};
  ++buffer.count;
}

}  // namespace input

}  // namespace platform
