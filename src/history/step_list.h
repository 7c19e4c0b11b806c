// The states that undo and redo move between: the oldest first, the one on the screen
// somewhere among them, the states that redo brings back after it.
#pragma once

#include <cstddef>
#include <deque>

#include "history/snapshot.h"

namespace history {

class StepList {
 public:
  // At most max_steps steps back, and at most max_bytes held in all; the oldest state
  // goes first when either would be exceeded.
  StepList(std::size_t max_steps, std::size_t max_bytes);

  // The state on the screen now becomes the only one.
  void start(const Snapshot& first);
  bool started() const { return !states_.empty(); }
  // The state on the screen.
  const Snapshot& current() const { return states_[at_]; }
  Snapshot& current() { return states_[at_]; }
  // A new state after the current one: the states redo would bring back are dropped.
  void push(const Snapshot& next);

  std::size_t steps_back() const { return at_; }
  std::size_t steps_forward() const { return states_.size() - 1 - at_; }
  // Move to the state before or after the current one; they need a step that way.
  void undo() { --at_; }
  void redo() { ++at_; }
  std::size_t bytes() const { return bytes_; }

 private:
  void drop_oldest();

  std::size_t max_steps_;
  std::size_t max_bytes_;
  std::deque<Snapshot> states_;
  std::size_t at_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace history
