// The history of steps and the undo and redo commands.
#include "history/undo.h"

#include "buffer/repair.h"
#include "buffer/strip.h"
#include "core/screen.h"
#include "core/state.h"
#include "editor/colour_tools.h"
#include "history/step_list.h"

namespace history {

namespace {

struct UndoState {
  StepList steps{most_undo_steps, most_undo_bytes};
  Snapshot scratch;  // the state read at each boundary; keeps its storage
  std::uint64_t generation = 0;
};
UndoState undo_state;

// Messages stand centred in the message box.
constexpr int short_message_column = 25;
constexpr int long_message_column = 20;

// The modes end as their own ways out end them; the state they leave is not recorded.
void end_modes() {
  core::EditorState& state = core::state();
  if (state.repair_mode == 1) {
    buffer::cancel_repair();
    buffer::repair_follow_up();
  }
  if (state.get_color_mode == 1) editor::get_color_off();
  state.replacement_mode = 0;
}

enum class Direction { back, forward };

void step(Direction direction) {
  StepList& steps = undo_state.steps;
  if (!steps.started()) return;
  // A change not yet on record (a stroke still held) is the step that goes first.
  commit_step();
  const bool possible =
      direction == Direction::back ? steps.steps_back() > 0 : steps.steps_forward() > 0;
  if (!possible) {
    core::show_message(long_message_column,
                       direction == Direction::back ? "NOTHING TO UNDO" : "NOTHING TO REDO");
    return;
  }
  end_modes();
  if (direction == Direction::back) {
    steps.undo();
  } else {
    steps.redo();
  }
  ++undo_state.generation;
  restore(steps.current());
  core::show_message(short_message_column, direction == Direction::back ? "UNDO" : "REDO");
}

}  // namespace

void start_history() {
  capture(undo_state.scratch);
  undo_state.steps.start(undo_state.scratch);
  ++undo_state.generation;
}

bool commit_step() {
  StepList& steps = undo_state.steps;
  if (!steps.started()) return false;
  if (shows_state(steps.current())) {
    steps.current().highlighted_object = core::state().highlighted_object;
    return false;
  }
  capture(undo_state.scratch);
  if (same_state(undo_state.scratch, steps.current())) return false;
  steps.push(undo_state.scratch);
  ++undo_state.generation;
  return true;
}

const Snapshot& committed_state() {
  return undo_state.steps.current();
}

std::uint64_t committed_generation() {
  return undo_state.generation;
}

bool history_started() {
  return undo_state.steps.started();
}

void undo_step() {
  step(Direction::back);
}

void redo_step() {
  step(Direction::forward);
}

void end_step_message() {
  core::clear_bottom_band();
  buffer::redraw_strip();
}

void reset_undo_state() {
  undo_state = UndoState{};
}

}  // namespace history
