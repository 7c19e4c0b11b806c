// Undo and redo of the editor's commands. A step is one command as the user sees it:
// whatever changed the actual object, the object buffer with its fields or the display
// palette between two command boundaries of the main loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "history/snapshot.h"
#include "platform/timer.h"

namespace history {

// At least this many steps are kept, as long as they fit into the memory bound.
constexpr std::size_t most_undo_steps = 256;
constexpr std::size_t most_undo_bytes = std::size_t{32} << 20;

// The state that start-up drew is the first one.
void start_history();
// At a command boundary: when the state differs from the one on record, it becomes a new
// step and the steps redo would bring back are gone. A move of the highlight alone is
// kept with the state on record, as no step of its own. True for a new step.
bool commit_step();
// Whether start_history has run; the state on record needs it.
bool history_started();
// The state on record, and a number that changes whenever it is replaced.
const Snapshot& committed_state();
std::uint64_t committed_generation();

// The steps of the commands: they end repair mode, GET COLOR mode and replacement mode
// first, as Esc, a right press and a colour choice would, put the state one step back
// (forward) on the screen and tell so in the message box ("UNDO", "REDO", "NOTHING TO
// UNDO", "NOTHING TO REDO"). The message stays until end_step_message, which the caller
// runs once the message has stood for step_message_microseconds after the last step.
void undo_step();
void redo_step();
void end_step_message();
constexpr std::uint32_t step_message_microseconds = 2 * platform::pause_microseconds;

void reset_undo_state();

}  // namespace history
