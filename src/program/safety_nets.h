// Undo and the recovery file around the commands of the main loop.
#pragma once

namespace program {

// After start-up: the editor screen as drawn is the first state, and the timer tick
// tends the recovery file from now on, on every screen.
void start_safety_nets();
// At the end of every main-loop pass: a command that is complete (no button held, no
// size step waiting) becomes a step of undo.
void at_command_boundary();
// Whenever the program ends after start-up, by any way out: the recovery file catches
// up with the objects as they are, and is tended no more. False when it could not.
bool keep_recovery_on_way_out();

void reset_safety_nets_state();

}  // namespace program
