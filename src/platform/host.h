// The seam between the emulated PC and whatever drives it.
//
// The program runs in one thread and blocks inside its own loops. Every time it waits
// (a retrace, a pause, a key) or polls a status (mouse, keyboard), the platform asks the
// host to let time pass and to deliver what the user did meanwhile. The host feeds input
// back through the entry points at the bottom of this file; all host input should go via
// these functions.
#pragma once

#include <cstdint>

namespace platform {

class Host {
 public:
  virtual ~Host() = default;

  // wait_retrace: time runs to the end of the next vertical retrace (at most one frame at
  // 70 frames a second). The host presents the picture here if it changed.
  virtual void wait_frame() = 0;
  // wait_retrace_start: time runs to the start of the next vertical retrace.
  virtual void wait_frame_start() = 0;
  // pause and wait_microseconds: this much time passes; input that arrives meanwhile is
  // delivered (keys wait in the queue, the buttons are as they are at the end).
  virtual void sleep_microseconds(std::uint32_t microseconds) = 0;
  // A status call that does not wait (mouse_state, key_waiting, peek_key). A busy loop of
  // these must not burn a core: the host may sleep a little when nothing changes.
  virtual void poll() = 0;
  // read_key with an empty queue: block until a keystroke arrives, but for no longer
  // than about a frame; read_key asks again while the queue stays empty, so the timer
  // tick runs meanwhile.
  virtual void wait_for_key() = 0;
  // The speaker gate was opened for one beep.
  virtual void beep() = 0;
  // set_video_mode was called; mode 0x13 shows the picture (a window appears).
  virtual void video_mode_changed(std::uint8_t mode) = 0;
  // mouse_move_to placed the pointer at pixel column x, row y.
  virtual void pointer_warped(int x, int y) = 0;
  // set_application_title was called; the title stands in the machine's DOS state.
  virtual void application_title_changed() {}
  // The time that has passed since the host started, as the timer chip counts it.
  virtual std::uint64_t elapsed_microseconds() const { return 0; }
};

// The host that the platform asks. Without one the platform runs on a null host that
// lets no time pass and delivers nothing (enough for unit tests of single routines).
void set_host(Host* host);
Host& host();

// Entry points through which a host delivers input.
namespace input {
// A keystroke as the BIOS stores it. Ctrl-C (scan 0x2E, character 3) and Ctrl-Break
// (scan 0, character 0) reach the break handler on the next console call; Ctrl-Break
// first empties the queue, as the BIOS does.
void key_pressed(std::uint8_t scan_code, std::uint8_t character);
// The BIOS keyboard flags of the shift keys held (see keyboard.h), before the keystroke
// they go with.
void shift_flags_changed(std::uint8_t flags);
// Absolute pointer position in pixels (x 0..319, y 0..199); clamped to the limits.
void pointer_moved_to(int pixel_x, int pixel_y);
// Relative motion in mickeys; the mickey ratio applies (8 pixels per ratio mickeys).
void pointer_moved_by(int mickeys_x, int mickeys_y);
// Bit 0 left, bit 1 right.
void buttons_changed(std::uint8_t buttons);
}  // namespace input

}  // namespace platform
