// The BIOS keyboard queue (INT 16h) and the break check of the DOS console calls.
//
// The BIOS keeps keystrokes in a ring of 15; a keystroke that finds the ring full is
// lost, so keys held down never pile up. Ctrl-Break is the exception: the BIOS empties
// the ring first and then stores a zero word, so the break is always the next keystroke
// and always finds room.
#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/scan_codes.h"
#include "platform/timer_tick.h"

namespace platform {

namespace {

// DOS reads the console as characters, so every keystroke with character 3 is a Ctrl-C
// to it, whatever its scan code (Ctrl-C itself, or 3 typed on the keypad with Alt).
constexpr std::uint8_t ctrl_c_character = 3;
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

bool is_ctrl_break(const Keystroke& key) {
  return key.scan_code == ctrl_break.scan_code && key.character == ctrl_break.character;
}

bool is_break(const Keystroke& key) {
  return key.character == ctrl_c_character || is_ctrl_break(key);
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
  timer_tick();
  check_break();
  return queue().count > 0;
}

// INT 16h function 11h.
std::optional<Keystroke> peek_key() {
  host().poll();
  timer_tick();
  const KeyboardBuffer& buffer = queue();
  if (buffer.count == 0) return std::nullopt;
  return head_of(buffer);
}

// INT 16h function 00h. The host returns at least once a frame while no key comes, so the
// timer tick goes on running.
Keystroke read_key() {
  while (queue().count == 0) {
    host().wait_for_key();
    timer_tick();
  }
  return take_head(queue());
}

void flush_keys() {
  while (peek_key()) read_key();
}

// INT 16h function 02h.
std::uint8_t shift_flags() {
  host().poll();
  timer_tick();
  return machine().keyboard.shift_flags;
}

namespace input {

void shift_flags_changed(std::uint8_t flags) {
  queue().shift_flags = flags;
}

void key_pressed(std::uint8_t scan_code, std::uint8_t character) {
  KeyboardBuffer& buffer = queue();
  const Keystroke key{scan_code, character};
  if (is_ctrl_break(key)) buffer.count = 0;
  if (buffer.count == KeyboardBuffer::capacity) return;
  buffer.ring[(buffer.head + buffer.count) % KeyboardBuffer::capacity] = key;
  ++buffer.count;
}

}  // namespace input

}  // namespace platform
