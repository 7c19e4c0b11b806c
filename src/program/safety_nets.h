// Undo and the recovery file around the commands of the main loop.
#pragma once

namespace program {

// After start-up: the editor screen as drawn is the first state.
void start_safety_nets();
// At the end of every main-loop pass: a command that is complete (no button held, no
// size step waiting) becomes a step of undo, and the recovery file is tended.
void at_command_boundary();
// Whenever the program ends after start-up, by any way out: the recovery file catches
// up with the last complete command.
void keep_recovery_on_way_out();
// While the program goes on, when its host may be stopped from outside without a way out
// (a web page hidden or left): the recovery file catches up with the last complete
// command, as on the way out.
void keep_recovery_now();

void reset_safety_nets_state();

}  // namespace program
