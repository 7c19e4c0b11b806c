// The one editor state record of the program.
#include "core/state.h"

namespace core {

namespace {
EditorState editor_state;
}  // namespace

EditorState& state() {
  return editor_state;
}

void reset_state() {
  editor_state = EditorState{};
}

}  // namespace core
