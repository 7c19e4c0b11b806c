// The safety nets watch the editor from the top floor: undo compares the state after each
// complete command with the last one on record, and the recovery file follows the objects
// at every timer tick, so every command and every screen is covered without a hook of
// its own.
#include "program/safety_nets.h"

#include <cstdio>
#include <cstdlib>

#include "core/pointer.h"
#include "core/state.h"
#include "history/recovery.h"
#include "history/undo.h"
#include "platform/platform.h"

namespace program {

namespace {

// Between start-up and the way out. A process that exits meanwhile without unwinding (the
// X connection of the window lost at a logout) still leaves the copy, or ends with
// status 1 when it could not.
bool running = false;

void keep_recovery_at_exit() {
  if (running && !keep_recovery_on_way_out()) {
    std::fflush(nullptr);
    std::_Exit(1);
  }
}

// The timer tick comes from inside the program's waits, on whatever screen is open.
void tend_recovery_on_tick() {
  if (running) history::tend_recovery(platform::clock_ticks());
}

}  // namespace

void start_safety_nets() {
  static const bool registered = std::atexit(keep_recovery_at_exit) == 0;
  (void)registered;
  history::start_history();
  history::start_recovery();
  running = true;
  platform::set_vector(platform::vector_timer_tick, tend_recovery_on_tick);
}

// A press lasts until its release: one stroke of painting, however long, is one step.
void at_command_boundary() {
  if (core::buttons_last_read() != 0 || core::state().size_request.pending) return;
  history::commit_step();
}

bool keep_recovery_on_way_out() {
  if (!running) return true;
  running = false;
  return history::write_recovery_on_way_out();
}

void reset_safety_nets_state() {
  running = false;
}

}  // namespace program
