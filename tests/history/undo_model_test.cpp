// Random commands, undos and redos, checked after each against a plain list of the
// states seen: a command that changes something adds a state and drops those after the
// current one, undo and redo move along the list, and undoing every step gives back the
// state start-up drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "buffer/strip.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/editor_view.h"
#include "history/undo_fixture.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

using testing_support::cell;
using testing_support::swatch;
namespace spots = testing_support;

// What the user sees of a state, read without the code under test.
struct Seen {
  int size_index = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> records;  // the buffer up to its terminator
  int object_count = 0;
  int bytes_used = 0;
  int highlighted = 0;
  std::array<std::uint8_t, 768> palette{};

  // Reads the live program, so it has to run inside a script action or after run(). The size index
  // is read first, because it tells which pixels of the preview belong to the actual object.
  static Seen now() {
    Seen seen;
    seen.size_index = core::state().size_index;
    seen.pixels = testing_support::preview_pixels(seen.size_index);
    seen.records = history_testing::records_now();
    seen.object_count = core::state().object_count;
    seen.bytes_used = core::state().bytes_used;
    seen.highlighted = core::state().highlighted_object;
    seen.palette = history_testing::palette_now();
    return seen;
  }
  // A change of anything but where the highlight stands.
  bool same_but_highlight(const Seen& other) const {
    return size_index == other.size_index && pixels == other.pixels && records == other.records &&
           object_count == other.object_count && bytes_used == other.bytes_used &&
           palette == other.palette;
  }
  // Compares the highlight too, so undo and redo must also bring back the highlighted object the
  // model remembers for that state.
  bool operator==(const Seen&) const = default;
};

struct Model {
  std::vector<Seen> states;
  // Index of the current state, below states.size() once the test has put in the start state.
  // Before that the list is empty, and command_done would read past its end.
  std::size_t at = 0;

  // With states A, B, C and at = 1, a command that gives D cuts the list to A, B and adds D: at
  // becomes 2 and C can no longer be redone.
  void command_done(const Seen& seen) {
    if (seen.same_but_highlight(states[at])) {
      // A highlight move is noted in the current state without touching the list, so the states
      // ahead can still be redone and a later undo to this state expects the newest highlight.
      states[at].highlighted = seen.highlighted;
      return;
    }
    // Cuts before adding: at + 1 is at most the size, so this drops just the states ahead of the
    // current one.
    states.resize(at + 1);
    states.push_back(seen);
    ++at;
  }
  // At either end of the list undo and redo leave the model where it is, which matches a program
  // that has nothing to undo or redo.
  void undo() {
    if (at > 0) --at;
  }
  void redo() {
    if (at + 1 < states.size()) ++at;
  }
};

enum class Command {
  paint,
  erase,
  put,
  insert,
  remove,
  take,
  next,
  previous,
  clr,
  mirror,
  slide,
  grow,
  shrink,
  undo,
  redo,
  redo_shifted
};

// Picks a command with a chance in proportion to its weight. The weights add up to 90, so undo
// comes about once in four. A pick of 20 loses 14 for paint and 4 for erase, and the 2 left is
// below 8: put.
Command choose(std::mt19937& random) {
  struct Weighted {
    Command command;
    int weight;
  };
  static constexpr Weighted weights[] = {
      {Command::paint, 14}, {Command::erase, 4},  {Command::put, 8},   {Command::insert, 4},
      {Command::remove, 5}, {Command::take, 3},   {Command::next, 3},  {Command::previous, 3},
      {Command::clr, 2},    {Command::mirror, 3}, {Command::slide, 3}, {Command::grow, 2},
      {Command::shrink, 3}, {Command::undo, 22},  {Command::redo, 8},  {Command::redo_shifted, 3}};
  int total = 0;
  for (const Weighted& w : weights) total += w.weight;
  int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
  for (const Weighted& w : weights) {
    if (pick < w.weight) return w.command;
    pick -= w.weight;
  }
  // Not reached, since pick starts below the total; it gives the function a value on its last
  // path.
  return Command::paint;
}

class UndoModel : public history_testing::UndoScript,
                  public ::testing::WithParamInterface<unsigned> {
 protected:
  // After the command has ended: the model follows and checks the screen.
  void check(Command command) {
    // Queued here and run later, when the script gets to this point. That is why the command is
    // captured by value, while model and step are read as they stand at that moment.
    at_this_time([this, command] {
      const Seen seen = Seen::now();
      switch (command) {
        case Command::undo:
          model.undo();
          EXPECT_EQ(seen, model.states[model.at]) << "after undo, step " << step;
          break;
        case Command::redo:
        case Command::redo_shifted:
          model.redo();
          EXPECT_EQ(seen, model.states[model.at]) << "after redo, step " << step;
          break;
        default:
          model.command_done(seen);
          break;
      }
      EXPECT_TRUE(editor_testing::images_agree(platform::pixel(3, 4))) << "step " << step;
      // The strip is copied before redraw_strip() draws over it. Comparing afterwards shows
      // whether the screen already held what a fresh drawing of the buffer gives.
      std::vector<std::uint8_t> strip(platform::video_memory() + 166 * 320,
                                      platform::video_memory() + platform::screen_bytes);
      buffer::redraw_strip();
      EXPECT_TRUE(std::equal(strip.begin(), strip.end(), platform::video_memory() + 166 * 320))
          << "the strip shows the buffer, step " << step;
      ++step;
    });
  }

  // The random draws happen while the script is being built, so the command list is settled before
  // run(). A seed gives the same list only under one compiler and library, as argument order and
  // the distribution's results are left to them.
  void play(Command command, std::mt19937& random) {
    const auto any = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    switch (command) {
      case Command::paint:
        // Colours stop at 169, short of entry 170, whose color steps by itself.
        paint(any(0, 169), {cell(any(0, 15), any(0, 15))});
        break;
      case Command::erase:
        click(platform::button_right, cell(any(0, 15), any(0, 15)));
        break;
      case Command::put:
        click(spots::put_item);
        break;
      case Command::insert:
        key("Insert");
        break;
      case Command::remove:
        key("Delete");
        break;
      case Command::take:
        click(spots::take_item);
        break;
      case Command::next:
        click(spots::next_item);
        break;
      case Command::previous:
        click(spots::previous_item);
        break;
      case Command::clr:
        click(spots::clr_item);
        break;
      case Command::mirror:
        key(any(0, 1) ? "F5" : "F6");
        break;
      case Command::slide:
        key(any(0, 1) ? "Left" : "Up");
        break;
      case Command::grow:
        click(spots::preview_item);
        break;
      case Command::shrink:
        click(platform::button_right, spots::size_item);
        break;
      case Command::undo:
        key("Ctrl+Z");
        break;
      case Command::redo:
        key("Ctrl+Y");
        break;
      case Command::redo_shifted:
        key("Ctrl+Shift+Z");
        break;
    }
    // Waits out the longest message before the check, since messages are drawn over the buffer
    // strip that the check compares.
    pass_time(history_testing::message_ms);
    check(command);
  }

  Model model;
  int step = 0;
};

TEST_P(UndoModel, FollowsTheListOfStatesAndUndoingAllGivesBackTheStart) {
  // At most 120 steps can arise, below the 256 the history holds, so the step bound drops nothing.
  // The same number of undos is then enough to reach the start, and the surplus ones must change
  // nothing.
  constexpr int commands = 120;
  std::mt19937 random(GetParam());
  script().frames(3);
  at_this_time([this] { model.states = {Seen::now()}; });
  for (int i = 0; i < commands; ++i) play(choose(random), random);
  for (int i = 0; i < commands; ++i) play(Command::undo, random);
  Seen start;
  at_this_time([this, &start] {
    start = model.states.front();
    EXPECT_EQ(model.at, 0u) << "every step undone";
  });
  run();
  EXPECT_EQ(Seen::now(), start);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoModel, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
