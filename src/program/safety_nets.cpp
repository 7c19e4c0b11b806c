// The safety nets watch the editor from the top floor: they compare the state after each
// complete command with the last one on record, so every command is covered without a
// hook of its own.
#include "program/safety_nets.h"

#include <cstdlib>

#include "core/pointer.h"
#include "core/state.h"
#include "history/recovery.h"
#include "history/undo.h"
#include "platform/platform.h"

namespace program {

namespace {

// Between start-up and the way out. A process that exits meanwhile without unwinding (the
// X connection of the window lost at a logout) still leaves the copy.
bool running = false;

void keep_recovery_at_exit() {
  if (running) keep_recovery_on_way_out();
}

}  // namespace

void start_safety_nets() {
  static const bool registered = std::atexit(keep_recovery_at_exit) == 0;
  (void)registered;
  history::start_history();
  history::start_recovery();
  running = true;
}

// A press lasts until its release: one stroke of painting, however long, is one step.
void at_command_boundary() {
  if (core::buttons_last_read() != 0 || core::state().size_request.pending) return;
  history::commit_step();
  history::tend_recovery(platform::clock_ticks());
}

void keep_recovery_on_way_out() {
  running = false;
  history::write_recovery_on_way_out();
}

void keep_recovery_now() {
  if (running) history::write_recovery_now();
}

void reset_safety_nets_state() {
  running = false;
}

}  // namespace program
