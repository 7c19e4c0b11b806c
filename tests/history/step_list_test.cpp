// The list of states behind undo and redo: where it stands, what a new state drops, and
// the two bounds.
#include "history/step_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// A state told apart by its object count, holding extra bytes of objects.
history::Snapshot state(int number, std::size_t extra_bytes = 0) {
  history::Snapshot snapshot;
  snapshot.object_count = static_cast<std::uint8_t>(number);
  snapshot.objects.assign(extra_bytes, 0);
  return snapshot;
}

int current(const history::StepList& steps) {
  return steps.current().object_count;
}

TEST(StepList, UndoAndRedoMoveBetweenTheStatesInOrder) {
  history::StepList steps(10, 1 << 20);
  steps.start(state(0));
  for (int k = 1; k <= 3; ++k) steps.push(state(k));
  EXPECT_EQ(steps.steps_back(), 3u);
  EXPECT_EQ(steps.steps_forward(), 0u);
  steps.undo();
  steps.undo();
  EXPECT_EQ(current(steps), 1);
  EXPECT_EQ(steps.steps_forward(), 2u);
  steps.redo();
  EXPECT_EQ(current(steps), 2);
}

TEST(StepList, ANewStateAfterUndoDropsTheStatesRedoWouldBringBack) {
  history::StepList steps(10, 1 << 20);
  steps.start(state(0));
  steps.push(state(1, 100));
  steps.push(state(2, 100));
  const std::size_t before = steps.bytes();
  steps.undo();
  steps.undo();
  steps.push(state(5));
  EXPECT_EQ(current(steps), 5);
  EXPECT_EQ(steps.steps_forward(), 0u);
  EXPECT_EQ(steps.steps_back(), 1u);
  EXPECT_LT(steps.bytes(), before) << "the dropped states no longer count";
  steps.undo();
  EXPECT_EQ(current(steps), 0);
}

TEST(StepList, TheStepBoundDropsTheOldest) {
  history::StepList steps(3, 1 << 20);
  steps.start(state(0));
  for (int k = 1; k <= 5; ++k) steps.push(state(k));
  EXPECT_EQ(steps.steps_back(), 3u);
  while (steps.steps_back() > 0) steps.undo();
  EXPECT_EQ(current(steps), 2) << "states 0 and 1 went first";
}

TEST(StepList, TheByteBoundDropsTheOldestButKeepsTheCurrentState) {
  const std::size_t each = state(0, 1000).bytes();
  history::StepList steps(100, 3 * each);
  steps.start(state(0, 1000));
  for (int k = 1; k <= 4; ++k) steps.push(state(k, 1000));
  EXPECT_EQ(steps.steps_back(), 2u);
  EXPECT_LE(steps.bytes(), 3 * each);
  steps.push(state(9, 10 * 1000));  // larger than the bound on its own
  EXPECT_EQ(current(steps), 9);
  EXPECT_EQ(steps.steps_back(), 0u);
}

}  // namespace
