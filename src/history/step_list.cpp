// The list of states behind undo and redo.
#include "history/step_list.h"

namespace history {

// Keeps the states in a row with at_ marking the one on the screen; bytes_ follows every addition
// and removal, so the limits are checked without a recount.
StepList::StepList(std::size_t max_steps, std::size_t max_bytes)
    : max_steps_(max_steps), max_bytes_(max_bytes) {}

void StepList::start(const Snapshot& first) {
  states_.clear();
  states_.push_back(first);
  at_ = 0;
  bytes_ = first.bytes();
}

void StepList::push(const Snapshot& next) {
  while (states_.size() > at_ + 1) {
    bytes_ -= states_.back().bytes();
    states_.pop_back();
  }
  states_.push_back(next);
  bytes_ += next.bytes();
  at_ = states_.size() - 1;
  while (states_.size() > 1 && (at_ > max_steps_ || bytes_ > max_bytes_)) drop_oldest();
}

// Every index moves down by one, so at_ moves too; push calls this only while two states remain.
void StepList::drop_oldest() {
  bytes_ -= states_.front().bytes();
  states_.pop_front();
  --at_;
}

}  // namespace history
