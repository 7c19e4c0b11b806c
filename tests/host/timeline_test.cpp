// The timeline of scripted input and the headless host that plays it in virtual time.
#include "host/headless/timeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "support/case_name.h"

namespace {

using host::frame_ns;
using host::InputEvent;
using host::Nanoseconds;
using Kind = host::InputEvent::Kind;
using testing_support::PrintTo;

struct Expected {
  Nanoseconds time;
  Kind kind;
};

// The size is asserted first so that the loop never indexes past the shorter list. A failed
// assertion returns from this helper only, not from the test that called it.
void expect_events(const host::Timeline& timeline, const std::vector<Expected>& expected) {
  ASSERT_EQ(timeline.events().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(timeline.events()[i].time, expected[i].time) << "event " << i;
    EXPECT_EQ(timeline.events()[i].kind, expected[i].kind) << "event " << i;
  }
}

TEST(Timeline, EachCommandStartsWhereTheOnesBeforeItEnded) {
  host::Timeline timeline;
  timeline.frames(2).move(10, 20).ms(5).key(0x1E, 'a').type("bc").end();
  // Only frames() and ms() move the script's time, here to about 28.6 ms and then 33.6 ms. The
  // key, the text and the end take none, so they share one time and keep the order in which they
  // were added.
  const Nanoseconds after_wait = frame_ns(2) + 5'000'000;
  expect_events(timeline, {{frame_ns(2), Kind::move},
                           {after_wait, Kind::key},
                           {after_wait, Kind::text},
                           {after_wait, Kind::end}});
  EXPECT_EQ(timeline.events()[1].character, 'a');
  EXPECT_EQ(timeline.text(timeline.events()[2]), "bc");
  EXPECT_EQ(timeline.now(), after_wait);
}

TEST(Timeline, AClickHoldsTheButtonForThreeFramesAndWaitsThreeMore) {
  host::Timeline timeline;
  timeline.ms(1).click(platform::button_right, 300, 150);
  const Nanoseconds start = 1'000'000;
  // The move and the press share the start, so the pointer is in place when the button goes down.
  expect_events(
      timeline,
      {{start, Kind::move}, {start, Kind::buttons}, {start + frame_ns(3), Kind::buttons}});
  const auto& events = timeline.events();
  EXPECT_EQ(events[0].x, 300);
  EXPECT_EQ(events[0].y, 150);
  EXPECT_EQ(events[1].buttons, platform::button_right);
  EXPECT_EQ(events[2].buttons, 0);
  // Two waits of three frames are added up, not one of six: three frames are 42,857,142.86 ns, so
  // twice the whole number for three need not equal the whole number for six.
  EXPECT_EQ(timeline.now(), start + 2 * frame_ns(3));
}

TEST(Timeline, UnknownKeyNamesAddNothing) {
  host::Timeline timeline;
  EXPECT_FALSE(timeline.key("Hyper"));
  EXPECT_TRUE(timeline.events().empty());
  // With a name, key() returns whether it knows that name, so it cannot be chained like the form
  // that takes a scan code and a character.
  EXPECT_TRUE(timeline.key("Shift+F1"));
  EXPECT_EQ(timeline.events().back().scan_code, 0x54);
}

// Forgotten events take their actions and texts along; those of the events left stay.
TEST(Timeline, ForgettingEventsKeepsTheActionsOfTheRest) {
  host::Timeline timeline;
  int ran = 0;
  // The two actions add different amounts so that the sum tells which one ran: 10 means the
  // second, 1 would mean that the forgotten action was still found under the first event left.
  timeline.call([&] { ran += 1; }).type("ab").call([&] { ran += 10; }).type("cd");
  timeline.forget_first(2);
  ASSERT_EQ(timeline.events().size(), 2u);
  EXPECT_EQ(timeline.text(timeline.events()[1]), "cd");
  timeline.take_action(timeline.events()[0])();
  EXPECT_EQ(ran, 10);
}

// A fresh machine with the host of the timeline installed; the host goes at the end.
class Playback : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_machine(); }
  // The fixture destroys the host only after this, so the platform never keeps a pointer to a host
  // that is gone.
  void TearDown() override { platform::set_host(nullptr); }

  // The fixture owns the host. Another call destroys the one before, so a reference from an
  // earlier call must not be used after it.
  host::HeadlessHost& play(host::Timeline timeline) {
    headless = std::make_unique<host::HeadlessHost>(std::move(timeline));
    platform::set_host(headless.get());
    return *headless;
  }
  // A host whose clock stands at the time, with the timeline after that: a keystroke
  // placed there is waited for, then taken out of the queue again.
  host::HeadlessHost& play_from(Nanoseconds time, host::Timeline rest = {}) {
    host::Timeline timeline;
    timeline.wait_until(time).key(0x39, ' ');
    for (InputEvent& event : rest.events()) {
      event.time += time;
      timeline.events().push_back(event);
    }
    host::HeadlessHost& host = play(std::move(timeline));
    platform::read_key();
    // Callers measure their waits from this time, so a clock that stands elsewhere has to show
    // here and not as a wrong length of the wait.
    EXPECT_EQ(host.now(), time);
    return host;
  }

  std::unique_ptr<host::HeadlessHost> headless;
};

TEST_F(Playback, RetraceWaitsRunToTheNextFrameBoundary) {
  struct Step {
    Nanoseconds from;
    Nanoseconds to;
  };
  // From a boundary the wait lasts a whole frame; from between two, to the next one.
  for (const Step step :
       {Step{0, frame_ns(1)}, Step{frame_ns(1), frame_ns(2)}, Step{frame_ns(1) + 1, frame_ns(2)},
        Step{frame_ns(2) - 1, frame_ns(2)}, Step{frame_ns(69), frame_ns(70)}}) {
    // Each of the two waits gets a new host at the same start, since the first wait has already
    // moved its own clock on.
    host::HeadlessHost& retrace_end = play_from(step.from);
    retrace_end.wait_frame();
    EXPECT_EQ(retrace_end.now(), step.to) << "wait_frame from " << step.from;
    host::HeadlessHost& retrace_start = play_from(step.from);
    retrace_start.wait_frame_start();
    EXPECT_EQ(retrace_start.now(), step.to) << "wait_frame_start from " << step.from;
  }
  // A frame is 1,000,000,000 / 70 = 14,285,714.29 ns, no whole number. Adding up 70 frames of
  // 14,285,714 ns would end 20 ns short of the second, so a boundary has to be worked out from its
  // frame number.
  EXPECT_EQ(frame_ns(70), 1'000'000'000) << "70 frames make a second";
}

TEST_F(Playback, WaitsAndPollsLetTheirTimePass) {
  host::HeadlessHost& host = play(host::Timeline{});
  host.poll();
  EXPECT_EQ(host.now(), host::HeadlessHost::poll_ns);
  host.sleep_microseconds(15'000);
  EXPECT_EQ(host.now(), host::HeadlessHost::poll_ns + 15'000'000);
  // The clock already stands past zero here, so the pause is measured as a difference. Its
  // constant is in microseconds, hence the factor 1000.
  const Nanoseconds before_pause = host.now();
  platform::pause();
  EXPECT_EQ(host.now() - before_pause, Nanoseconds{platform::pause_microseconds} * 1000);
}

TEST_F(Playback, InputArrivesWhenTheClockReachesItsTime) {
  host::Timeline timeline;
  // The move is due at 0, the press and the key after one frame, the release after two.
  timeline.move(100, 50).frames(1).press(platform::button_left).key(0x1E, 'a').frames(1).release();
  host::HeadlessHost& host = play(std::move(timeline));
  const platform::MouseDriver& mouse = platform::machine().mouse;

  // A sleep of no length still plays what is due at the present time, here the move at 0.
  host.sleep_microseconds(0);
  EXPECT_EQ(mouse.x, 200) << "driver x is twice the pixel column";
  EXPECT_EQ(mouse.y, 50);
  EXPECT_EQ(mouse.buttons, 0);

  // The division drops the last 714 ns or so: the clock stops at 14,285,000 ns, while the press
  // and the key are due at about 14,285,714 ns.
  host.sleep_microseconds(static_cast<std::uint32_t>(frame_ns(1) / 1000));  // just short
  EXPECT_EQ(mouse.buttons, 0);
  EXPECT_EQ(platform::machine().keyboard.count, 0u);

  host.wait_frame();  // the boundary itself counts
  EXPECT_EQ(host.now(), frame_ns(1));
  EXPECT_EQ(mouse.buttons, platform::button_left);
  EXPECT_EQ(platform::machine().keyboard.count, 1u);

  host.wait_frame();
  EXPECT_EQ(mouse.buttons, 0);
}

TEST_F(Playback, EachCallRunsAtItsOwnTime) {
  host::Timeline timeline;
  std::vector<Nanoseconds> seen;
  // The script is written before its host exists. The action therefore goes through the fixture's
  // member, which play() has set by the time the action runs.
  timeline.ms(10).call([&] { seen.push_back(headless->now()); });
  timeline.ms(100).call([&] { seen.push_back(headless->now()); });
  host::HeadlessHost& host = play(std::move(timeline));
  host.sleep_microseconds(200'000);
  // The second wait counts from the first call, so 10 ms and 100 ms more give 110 ms. Both fall
  // inside the one sleep of 200 ms.
  EXPECT_EQ(seen, (std::vector<Nanoseconds>{10'000'000, 110'000'000}))
      << "each call saw its own time, not the end of the wait";
  EXPECT_EQ(host.now(), 200'000'000);
}

TEST_F(Playback, InputAddedDuringPlaybackStartsNoEarlierThanNow) {
  host::Timeline timeline;
  // The action adds Enter to the very timeline that is being played, so the host has to cope with
  // events that grow in number while it runs one.
  timeline.ms(10).call([&] { headless->timeline().key(0x1C, 0x0D); });
  host::HeadlessHost& host = play(std::move(timeline));
  host.sleep_microseconds(50'000);
  // The script had reached 10 ms only; the key must not go back in time to then.
  host.timeline().key(0x01, 0x1B);
  // Enter came in at 10 ms, during the sleep, and Esc is due at 50 ms, where the clock stands.
  // Both reads therefore return without moving the clock, in the order of the events.
  EXPECT_EQ(platform::read_key().scan_code, 0x1C);
  EXPECT_EQ(platform::read_key().scan_code, 0x01);
  EXPECT_EQ(host.timeline().events().back().time, 50'000'000);
  EXPECT_EQ(host.now(), 50'000'000);
}

TEST_F(Playback, WaitingForAKeyJumpsFromEventToEvent) {
  host::Timeline timeline;
  timeline.ms(50).move(10, 10).ms(2000).type("xy");
  host::HeadlessHost& host = play(std::move(timeline));
  EXPECT_EQ(platform::read_key().character, 'x');
  // The two waits add up, 50 ms and 2000 ms, and the clock stops exactly at the text, however far
  // off it was.
  EXPECT_EQ(host.now(), 2'050'000'000);
  EXPECT_EQ(platform::machine().mouse.x, 20) << "what came before the key was played too";
  EXPECT_EQ(platform::read_key().character, 'y');
  EXPECT_EQ(host.now(), 2'050'000'000) << "a waiting key takes no time";
}

struct EndCase {
  const char* name;
  void (*wait)(host::HeadlessHost&);
};

// However the program waits, it cannot outlive its script.
class ProgramEnd : public Playback, public ::testing::WithParamInterface<EndCase> {};
// A suite of its own, because it is instantiated with fewer kinds of wait than ProgramEnd.
class IdleEnd : public Playback, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ProgramEnd, ComesWithTheEndEvent) {
  host::Timeline timeline;
  // The key stands 30 ms behind the end, as a trap: were it played, the keyboard count below would
  // not be 0.
  timeline.ms(30).end().ms(30).key(0x1E, 'a');
  host::HeadlessHost& host = play(std::move(timeline));
  try {
    // The program's end leaves the wait as an exception. The bound on the loop turns an end that
    // is missed by wait after wait into a failed test.
    for (int i = 0; i < 1'000'000; ++i) GetParam().wait(host);
    FAIL() << "the end did not come";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  // A wait under way may run on past the end, but by no more than a frame: from 30 ms the next
  // frame boundary is the third, at about 42.9 ms, and the limit is about 44.3 ms.
  EXPECT_LE(host.now(), 30'000'000 + host::frame_ns(1));
  EXPECT_EQ(platform::machine().keyboard.count, 0u) << "nothing after the end is played";
}

TEST_P(IdleEnd, ComesOnceNothingIsLeftAndTheIdleTimePassed) {
  host::Timeline timeline;
  // There is no end event here; the move at 30 ms is the last thing the script holds.
  timeline.ms(30).move(5, 5);
  host::HeadlessHost& host = play(std::move(timeline));
  bool ended = false;
  try {
    for (int i = 0; i < 100'000'000 && !ended; ++i) GetParam().wait(host);
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
    ended = true;
  }
  ASSERT_TRUE(ended);
  // A key wait ends at once; the others when the idle time has run out, within one wait.
  const host::Nanoseconds longest_wait = host::Nanoseconds{platform::pause_microseconds} * 1000;
  EXPECT_LE(host.now(), 30'000'000 + host::HeadlessHost::idle_limit_ns + longest_wait);
}

const EndCase retrace{"Retrace", [](host::HeadlessHost& host) { host.wait_frame(); }};
const EndCase retrace_start{"RetraceStart",
                            [](host::HeadlessHost& host) { host.wait_frame_start(); }};
// Cases that ignore their argument still wait on the same host, since play() has installed it in
// the platform.
const EndCase pause{"Pause", [](host::HeadlessHost&) { platform::pause(); }};
const EndCase poll{"Poll", [](host::HeadlessHost&) { platform::key_waiting(); }};
const EndCase key{"Key", [](host::HeadlessHost&) { platform::read_key(); }};

INSTANTIATE_TEST_SUITE_P(AnyWait, ProgramEnd,
                         ::testing::Values(retrace, retrace_start, pause, poll, key),
                         testing_support::case_name<EndCase>);
// Polls run into the idle limit the same way, in six million steps: too slow to be worth it.
INSTANTIATE_TEST_SUITE_P(AnyWait, IdleEnd, ::testing::Values(retrace, retrace_start, pause, key),
                         testing_support::case_name<EndCase>);

// A typed text is one event, however long: its characters stand once in the timeline's
// store, not as an event each. A character without a key types nothing.
TEST_F(Playback, ATypedTextIsOneEventAndTypesEachCharacterThatHasAKey) {
  host::Timeline timeline;
  const std::string long_text(100'000, 'q');
  timeline.type(long_text).ms(1);
  // The wait after the text adds no event either; it only moves the time at which a next command
  // would start.
  ASSERT_EQ(timeline.events().size(), 1u);
  EXPECT_EQ(timeline.text(timeline.events()[0]), long_text);
  host::Timeline typed;
  // The literal is split because a hex escape takes in every hex digit that follows: in one piece,
  // \x01B would be the single character 0x1B and the B would be lost.
  typed.type(
      "a\x01"
      "B");
  typed.frames(1);
  play(std::move(typed));
  const platform::Keystroke a = platform::read_key();
  // The second read already gives the B: the character 0x01 between the two was passed over and
  // left no empty keystroke.
  const platform::Keystroke b = platform::read_key();
  EXPECT_EQ(a.character, 'a');
  EXPECT_EQ(b.character, 'B');
  EXPECT_EQ(b.scan_code, 0x30);
  EXPECT_FALSE(platform::peek_key()) << "nothing for the character without a key";
}

}  // namespace
