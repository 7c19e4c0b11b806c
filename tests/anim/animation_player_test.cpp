// The animation player through the whole program: opened with ANIM, driven by clicks
// and keys, left back to the editor screen.
#include "anim/animation_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "buffer/fixture.h"
#include "buffer/strip.h"
#include "core/cp437.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/scan_codes.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using testing_support::anim_item;
using testing_support::cell_shows;
using testing_support::del_item;
using testing_support::Spot;
using testing_support::text_shows;
using testing_support::whole_screen;

constexpr std::uint8_t left = platform::button_left;
constexpr std::uint8_t right = platform::button_right;
constexpr std::uint8_t both = platform::button_left | platform::button_right;

// Places of the player's screen, inside their hit boxes.
constexpr Spot play_item{40, 12};
constexpr Spot exit_item{40, 44};
constexpr Spot direction_item{40, 28};
constexpr Spot from_item{200, 52};
constexpr Spot to_item{200, 60};
constexpr Spot lower_part{160, 150};
constexpr Spot track(int x) {
  return {x, 28};
}

struct Click {
  std::uint8_t buttons;
  Spot spot;
};

anim::AnimationState& animation() {
  return anim::animation_state();
}

int position_of(int x, int y) {
  return y * platform::screen_width + x;
}

// count 16 x 16 objects in the object buffer, object k filled with colour k + 1.
void store_filled_objects(int count, int highlighted) {
  std::vector<buffer_testing::Object> objects;
  for (int k = 0; k < count; ++k) {
    objects.push_back({1, std::vector<std::uint8_t>(16 * 16, static_cast<std::uint8_t>(k + 1))});
  }
  buffer_testing::store_objects(objects, highlighted);
}

// The objects of store_filled_objects are filled with their number + 1.
int shown_object() {
  return platform::video_memory()[animation().object_position] - 1;
}

bool player_is_open() {
  return text_shows(1, 3, ">>PLAY<<") && text_shows(5, 3, ">>EXIT<<");
}

std::vector<std::uint8_t> object_buffer() {
  return {core::storage().object_buffer.begin(), core::storage().object_buffer.end()};
}

class Player : public testing_support::EditorScript {
 protected:
  void open_with(int count) {
    script().frames(2).call([count] { store_filled_objects(count, 0); });
    click(anim_item);
  }
  // FROM and TO pause after a change; the next click comes after the pause.
  void click_all(const std::vector<Click>& clicks) {
    for (const Click& c : clicks) {
      click(c.buttons, c.spot);
      script().ms(200);
    }
  }
  // Each object shown anew, looked at frame by frame.
  void watch(std::vector<int>& seen, int frames) {
    for (int i = 0; i < frames; ++i) {
      script()
          .call([&seen] {
            const int k = shown_object();
            if (seen.empty() || seen.back() != k) seen.push_back(k);
          })
          .frames(1);
    }
  }
};

// The screen of the player: texts, numbers and the speed button at the wait of 5, the
// double line, and object 1 at row 125, column 0.
TEST_F(Player, OpensWithItsScreen) {
  open_with(2);
  bool open = false;
  script().frames(10).call([&] {
    open = player_is_open();
    EXPECT_TRUE(text_shows(1, 16, " WAIT:5  "));
    EXPECT_TRUE(text_shows(2, 16, core::cp437("╔════════════════╗")));
    EXPECT_TRUE(text_shows(3, 3, "PLAYNG:1  "));
    EXPECT_TRUE(text_shows(3, 16, core::cp437("║-----█----------║")));
    EXPECT_TRUE(text_shows(4, 16, core::cp437("╚════════════════╝")));
    EXPECT_TRUE(text_shows(6, 16, "ANIMATION FROM:0  "));
    EXPECT_TRUE(text_shows(7, 16, "ANIMATION   TO:1  "));
    EXPECT_TRUE(text_shows(10, 0, std::string(40, static_cast<char>(205))));
    EXPECT_EQ(shown_object(), 1);
    EXPECT_EQ(platform::pixel(0, 125), 2);
    EXPECT_TRUE(testing_support::screen_matches("anim_player_opened",
                                                testing_support::PointerInPicture::hidden));
  });
  run();
  EXPECT_TRUE(open);
}

// The order of the objects shown once PLAY is clicked, after the clicks of the case.
struct SequenceCase {
  std::string name;
  int objects;
  std::vector<Click> clicks;
  std::vector<int> shown;
};

class Sequence : public Player, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(Sequence, ShowsTheRangeInItsOrder) {
  const SequenceCase& sequence = GetParam();
  open_with(sequence.objects);
  click_all(sequence.clicks);
  std::vector<int> seen;
  watch(seen, 3);
  click(play_item);
  watch(seen, 100);
  run();
  ASSERT_GE(seen.size(), sequence.shown.size());
  seen.resize(sequence.shown.size());
  EXPECT_EQ(seen, sequence.shown);
}

const std::vector<Click> first_1_last_3 = {{left, from_item}, {right, to_item}};

INSTANTIATE_TEST_SUITE_P(
    Player, Sequence,
    ::testing::Values(
        SequenceCase{"TwoObjectsAlternate", 2, {}, {1, 0, 1, 0, 1}},
        SequenceCase{"Forward", 5, first_1_last_3, {1, 2, 3, 1, 2, 3}},
        SequenceCase{"Backward",
                     5,
                     {{left, from_item}, {right, to_item}, {left, direction_item}},
                     {3, 2, 1, 3, 2, 1}},
        SequenceCase{"BackwardFromObjectZero", 3, {{left, direction_item}}, {2, 1, 0, 2, 1, 0}}),
    testing_support::case_name<SequenceCase>);

// The speed track: the wait is the column clicked, and a step comes on every
// (wait + 1)-th pass of the loop.
struct SpeedCase {
  std::string name;
  int x;
  int wait;
};

class Speed : public Player, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Speed, SetsTheWaitAndTheSteps) {
  const SpeedCase& speed = GetParam();
  open_with(2);
  click(track(speed.x));
  run();
  EXPECT_EQ(animation().wait, speed.wait);
  EXPECT_TRUE(cell_shows(3, 17 + speed.wait, 219));
  if (speed.wait != 5) {
    EXPECT_TRUE(cell_shows(3, 22, '-'));
  }
  EXPECT_TRUE(text_shows(1, 22, std::to_string(speed.wait)));

  animation().playing = 1;
  // The countdown left from the wait before runs out first.
  for (int pass = 0; pass < 16; ++pass) anim::player_pass();
  std::vector<int> step_passes;
  int shown = animation().current_animated_object;
  for (int pass = 0; pass < 4 * (speed.wait + 1); ++pass) {
    ASSERT_EQ(anim::player_pass(), anim::PassOutcome::stay);
    if (animation().current_animated_object != shown) step_passes.push_back(pass);
    shown = animation().current_animated_object;
  }
  ASSERT_EQ(step_passes.size(), 4u);
  for (std::size_t i = 1; i < step_passes.size(); ++i) {
    EXPECT_EQ(step_passes[i] - step_passes[i - 1], speed.wait + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Player, Speed,
                         ::testing::Values(SpeedCase{"LeftEnd", 136, 0},
                                           SpeedCase{"LastOfTheFirstColumn", 143, 0},
                                           SpeedCase{"SecondColumn", 144, 1},
                                           SpeedCase{"RightEnd", 263, 15}),
                         testing_support::case_name<SpeedCase>);

// FROM and TO: the left button alone raises, any other lowers, never past the limits.
struct RangeCase {
  std::string name;
  int objects;
  std::vector<Click> clicks;
  int first;
  int last;
  int current;
};

class Range : public Player, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(Range, KeepsToItsLimits) {
  const RangeCase& range = GetParam();
  open_with(range.objects);
  click_all(range.clicks);
  script().ms(300);
  run();
  EXPECT_EQ(animation().first_animated_object, range.first);
  EXPECT_EQ(animation().range_end - 1, range.last);
  EXPECT_EQ(animation().current_animated_object, range.current);
  EXPECT_TRUE(text_shows(6, 31, std::to_string(range.first)));
  EXPECT_TRUE(text_shows(7, 31, std::to_string(range.last)));
}

INSTANTIATE_TEST_SUITE_P(
    Player, Range,
    ::testing::Values(
        RangeCase{"FromRisesUpToTheLast",
                  3,
                  {{left, from_item}, {left, from_item}, {left, from_item}},
                  2,
                  2,
                  2},
        RangeCase{"FromStopsAtZero", 3, {{right, from_item}, {right, from_item}}, 0, 2, 1},
        RangeCase{"BothButtonsLower",
                  3,
                  {{left, from_item}, {left, from_item}, {both, from_item}},
                  1,
                  2,
                  1},
        RangeCase{"ToStopsAtTheLastObject", 3, {{left, to_item}, {left, to_item}}, 0, 2, 1},
        RangeCase{"ToStopsAtTheFirst",
                  3,
                  {{left, from_item}, {right, to_item}, {right, to_item}, {right, to_item}},
                  1,
                  1,
                  1},
        RangeCase{"FromStopsAtTheLast",
                  3,
                  {{right, to_item}, {left, from_item}, {left, from_item}},
                  1,
                  1,
                  1},
        RangeCase{
            "ToBackwardShowsTheLast", 5, {{left, direction_item}, {right, to_item}}, 0, 3, 3}),
    testing_support::case_name<RangeCase>);

// A held button goes on changing the range, about once a pause.
TEST_F(Player, FromRepeatsWhileTheButtonIsHeld) {
  open_with(10);
  script().move(from_item.x, from_item.y).press(left).ms(1000).release().frames(3);
  run();
  EXPECT_GE(animation().first_animated_object, 3);
  EXPECT_LE(animation().first_animated_object, 7);
}

TEST_F(Player, PlayAndDirectionLabelsShowTheirState) {
  open_with(3);
  click(play_item);
  script().call([] {
    EXPECT_TRUE(text_shows(1, 5, "PLAY", 15));
    EXPECT_EQ(animation().playing, 1);
  });
  click(play_item);
  click(direction_item);
  script().frames(2).call([] {
    EXPECT_TRUE(text_shows(1, 5, "PLAY", 7));
    EXPECT_EQ(animation().playing, 0);
    EXPECT_TRUE(text_shows(3, 3, "REPEAT:2  "));
  });
  click(direction_item);
  script().frames(2).call([] { EXPECT_TRUE(text_shows(3, 3, "PLAYNG:0  ")); });
  run();
}

// Follow mode: the pointer hidden, the object's top-left pixel where the pointer is,
// within x 2..288 and y 90..167; a second click ends it.
TEST_F(Player, FollowModeKeepsTheObjectOnTheScreen) {
  struct Move {
    Spot to;
    Spot object;
  };
  const std::vector<Move> moves = {{{100, 120}, {100, 120}},
                                   {{319, 199}, {288, 167}},
                                   {{0, 0}, {2, 90}},
                                   {{300, 100}, {288, 100}}};
  open_with(2);
  click(lower_part);
  script().call([] {
    EXPECT_EQ(animation().follow_mode, 1);
    EXPECT_LT(platform::machine().mouse.show_counter, 0);
  });
  for (const Move& move : moves) {
    script().move(move.to.x, move.to.y).frames(8).call([move] {
      EXPECT_EQ(animation().object_position, position_of(move.object.x, move.object.y))
          << move.to.x << "," << move.to.y;
      EXPECT_EQ(platform::pixel(move.object.x, move.object.y), 2);
      EXPECT_EQ(platform::pixel(move.object.x + 15, move.object.y + 15), 2);
    });
  }
  click(lower_part);
  script().frames(3).call([] {
    EXPECT_EQ(animation().follow_mode, 0);
    EXPECT_EQ(platform::machine().mouse.show_counter, 0);
  });
  script().move(50, 100).frames(8);
  run();
  EXPECT_EQ(animation().object_position, position_of(lower_part.x, lower_part.y));
  EXPECT_TRUE(player_is_open());
}

// In follow mode Esc only ends it and ">>EXIT<<" does nothing; a further Esc leaves.
TEST_F(Player, EscEndsFollowModeFirstAndExitWaitsForIt) {
  open_with(2);
  click(lower_part);
  click(exit_item);
  script().frames(5).call([] {
    EXPECT_TRUE(player_is_open());
    EXPECT_EQ(animation().follow_mode, 1);
  });
  script().key(platform::scan::escape, 27);
  script().frames(5).call([] {
    EXPECT_TRUE(player_is_open());
    EXPECT_EQ(animation().follow_mode, 0);
  });
  script().key(platform::scan::escape, 27);
  script().frames(5).call([] { EXPECT_FALSE(player_is_open()); });
  run();
}

// However the player is left, the editor screen comes back byte for byte, with the
// pointer shown, and the object buffer is as it was.
struct LeaveCase {
  std::string name;
  void (*leave)(host::Timeline&);
};

void by_exit(host::Timeline& script) {
  script.click(left, play_item.x, play_item.y).frames(20).click(left, exit_item.x, exit_item.y);
}
void by_esc(host::Timeline& script) {
  script.click(left, play_item.x, play_item.y).frames(20);
  script.key("Esc");
}
void by_esc_after_follow_mode(host::Timeline& script) {
  script.click(left, lower_part.x, lower_part.y).move(200, 120).frames(10);
  script.key("Esc");
  script.frames(5).key("Esc");
}
// The click that ends follow mode is still held when Esc comes.
void by_esc_as_follow_mode_ends(host::Timeline& script) {
  script.click(left, lower_part.x, lower_part.y).move(200, 120).frames(10);
  script.press(left).frames(2);
  script.key("Esc");
  script.frames(2).release();
}

class Leaving : public Player, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, GivesBackTheEditorScreenAndTheBuffer) {
  std::vector<std::uint8_t> screen_before;
  std::vector<std::uint8_t> buffer_before;
  script().frames(2).call([&] {
    store_filled_objects(4, 1);
    buffer::redraw_strip();
  });
  // The object number box follows on the next passes of the main loop.
  script().frames(3).call([&] {
    screen_before = whole_screen();
    buffer_before = object_buffer();
  });
  click(anim_item);
  GetParam().leave(script());
  script().frames(10);
  run();
  const std::vector<std::uint8_t> screen_after = whole_screen();
  const auto differing =
      std::mismatch(screen_after.begin(), screen_after.end(), screen_before.begin());
  EXPECT_TRUE(differing.first == screen_after.end())
      << "first differing pixel at offset " << (differing.first - screen_after.begin());
  EXPECT_EQ(object_buffer(), buffer_before);
  EXPECT_EQ(core::state().object_count, 4);
  EXPECT_EQ(core::state().highlighted_object, 1);
  EXPECT_EQ(animation().playing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Player, Leaving,
    ::testing::Values(LeaveCase{"ByExit", by_exit}, LeaveCase{"ByEsc", by_esc},
                      LeaveCase{"ByEscAfterFollowMode", by_esc_after_follow_mode},
                      LeaveCase{"ByEscAsFollowModeEnds", by_esc_as_follow_mode_ends}),
    testing_support::case_name<LeaveCase>);

// The first object, the wait and the position hold at the next opening; the range end,
// the current object, the direction and playing start anew.
TEST_F(Player, KeepsFirstWaitAndPositionToTheNextOpening) {
  open_with(3);
  click(left, from_item);
  script().ms(200);
  click(left, track(136));
  click(left, lower_part);
  script().move(200, 140).frames(8);
  script().key("Esc");
  script().frames(3);
  click(left, direction_item);
  click(left, play_item);
  click(left, exit_item);
  script().frames(5);
  click(anim_item);
  script().frames(10).call([] {
    EXPECT_EQ(animation().first_animated_object, 1);
    EXPECT_EQ(animation().wait, 0);
    EXPECT_EQ(animation().object_position, position_of(200, 140));
    EXPECT_EQ(animation().range_end, 3);
    EXPECT_EQ(animation().backward, 0);
    EXPECT_EQ(animation().playing, 0);
    EXPECT_EQ(animation().current_animated_object, 1);
    EXPECT_TRUE(text_shows(1, 3, ">>PLAY<<"));
    EXPECT_TRUE(text_shows(3, 3, "PLAYNG:1  "));
    EXPECT_TRUE(text_shows(1, 22, "0  "));
    EXPECT_TRUE(cell_shows(3, 17, 219));
    EXPECT_TRUE(text_shows(6, 31, "1  "));
    EXPECT_EQ(platform::pixel(200, 140), 2);
  });
  run();
}

// Deleting objects between two openings can leave the kept first object at or beyond
// the end of the range; the range then starts from object 0 again and no other object
// is ever shown.
struct DeletionCase {
  const char* name;
  int deletions;               // of object 0, after FROM was raised to 4 of 5 objects
  const char* last_shown;      // the TO number
  std::vector<int> remaining;  // the objects left, by their old numbers
};

class FirstObjectOutOfRange : public Player, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(FirstObjectOutOfRange, ComesBackToObjectZero) {
  const DeletionCase& c = GetParam();
  open_with(5);
  for (int i = 0; i < 4; ++i) {
    click(left, from_item);
    script().ms(200);
  }
  click(left, exit_item);
  script().frames(5);
  for (int i = 0; i < c.deletions; ++i) {
    click(del_item);
    script().frames(3).key("o");
    script().ms(300);
  }
  click(anim_item);
  script().frames(5).call([&c] {
    EXPECT_EQ(core::state().object_count, 5 - c.deletions);
    EXPECT_EQ(animation().first_animated_object, 0);
    EXPECT_TRUE(text_shows(6, 31, "0  "));
    EXPECT_TRUE(text_shows(7, 31, c.last_shown));
  });
  click(play_item);
  std::vector<int> seen;
  watch(seen, 120);
  run();
  // The objects keep their fill: old number + 1.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, c.remaining);
}

INSTANTIATE_TEST_SUITE_P(Deletions, FirstObjectOutOfRange,
                         ::testing::Values(DeletionCase{"BeyondTheLast", 3, "1  ", {3, 4}},
                                           DeletionCase{"AtTheRangeEnd", 1, "3  ", {1, 2, 3, 4}}),
                         testing_support::case_name<DeletionCase>);

}  // namespace
