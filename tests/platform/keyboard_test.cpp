// The BIOS keyboard queue and the break check of the console calls.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "recording_host.h"

namespace {

using platform_testing::RecordingHost;
using platform_testing::ScopedHost;

// Feeds keystrokes through platform::input and takes them back with peek_key, key_waiting and
// read_key, to pin down the order, capacity and break handling of the queue. A recording host
// counts polls and waits, and its hooks can supply a key while the platform is waiting. Breaks are
// observed through a handler installed with set_vector that raises a counter shared by the whole
// file, so the counter has to be cleared before each test.
int breaks = 0;
void count_break() {
  ++breaks;
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_machine();
    breaks = 0;
  }
  void TearDown() override { platform::reset_machine(); }
  RecordingHost host;
  // Declared after host, so it is destroyed first: the platform is back on the null host before
  // the recording host goes away.
  ScopedHost scoped{host};
};

// The last pass, i = 15, stores scan code 0x1F with 'p' into a full ring. It is the new key that
// is lost, not the oldest one.
TEST_F(KeyboardTest, RingHoldsFifteenKeystrokesInOrderAndDropsTheSixteenth) {
  for (int i = 0; i < 16; ++i) {
    platform::input::key_pressed(static_cast<std::uint8_t>(0x10 + i),
                                 static_cast<std::uint8_t>('a' + i));
  }
  for (int i = 0; i < 15; ++i) {
    ASSERT_TRUE(platform::key_waiting());
    const platform::Keystroke key = platform::read_key();
    EXPECT_EQ(key.scan_code, 0x10 + i);
    EXPECT_EQ(key.character, 'a' + i);
  }
  EXPECT_FALSE(platform::key_waiting());
}

// Two keys go in and two come out in each of 40 rounds, 80 in all, so a ring of 15 wraps several
// times without ever filling. Scan code 0 in round 0 is no break because its character is 'x'.
TEST_F(KeyboardTest, RingKeepsWorkingAcrossItsEnd) {
  for (int round = 0; round < 40; ++round) {
    platform::input::key_pressed(static_cast<std::uint8_t>(round), 'x');
    platform::input::key_pressed(static_cast<std::uint8_t>(round + 1), 'y');
    EXPECT_EQ(platform::read_key().scan_code, round);
    EXPECT_EQ(platform::read_key().scan_code, round + 1);
  }
}

// The three polls are the empty peek, the successful peek and key_waiting, one for each call.
TEST_F(KeyboardTest, PeekLeavesTheKeyAndPollsTheHost) {
  EXPECT_FALSE(platform::peek_key());
  platform::input::key_pressed(0x1C, 13);
  const std::optional<platform::Keystroke> key = platform::peek_key();
  ASSERT_TRUE(key);
  EXPECT_EQ(key->scan_code, 0x1C);
  EXPECT_TRUE(platform::key_waiting());
  EXPECT_EQ(host.polls, 3);
}

// The host counts a wait before it runs the hook, so the key arrives during the second wait. The
// first wait ends without a key and read_key must wait again.
TEST_F(KeyboardTest, ReadKeyWaitsOnTheHostUntilAKeyArrives) {
  host.on_wait_for_key = [this] {
    if (host.key_waits == 2) platform::input::key_pressed(0x01, 27);
  };
  EXPECT_EQ(platform::read_key().scan_code, 0x01);
  EXPECT_EQ(host.key_waits, 2);
}

// With no recording host there is nobody to deliver a key, so the wait has to leave by an
// exception.
TEST_F(KeyboardTest, ReadKeyOnTheNullHostEndsTheProgramInsteadOfHanging) {
  platform::set_host(nullptr);
  EXPECT_THROW(platform::read_key(), platform::ProgramExit);
}

TEST_F(KeyboardTest, FlushEmptiesTheQueue) {
  for (int i = 0; i < 5; ++i) platform::input::key_pressed(0x39, ' ');
  platform::flush_keys();
  EXPECT_FALSE(platform::key_waiting());
}

// key_waiting takes the break out, runs the handler and then answers for the key behind it, so the
// result is true because of the 'a'. Reading that 'a' empties the queue, which puts the next
// case's break at the head again.
TEST_F(KeyboardTest, BreakKeystrokesAtTheHeadRunTheHandlerFromKeyWaiting) {
  struct Case {
    const char* name;
    std::uint8_t scan_code, character;
  };
  // DOS reads characters: 3 typed with Alt on the keypad is a Ctrl-C to it as well.
  const Case cases[] = {{"Ctrl-C", 0x2E, 3}, {"Ctrl-Break", 0x00, 0}, {"Alt+keypad 3", 0x00, 3}};
  for (const Case& c : cases) {
    breaks = 0;
    platform::set_vector(platform::vector_break, count_break);
    platform::input::key_pressed(c.scan_code, c.character);
    platform::input::key_pressed(0x1E, 'a');
    EXPECT_TRUE(platform::key_waiting()) << c.name;
    EXPECT_EQ(breaks, 1) << c.name;
    EXPECT_EQ(platform::read_key().scan_code, 0x1E) << c.name << " is taken out of the queue";
  }
}

// Only the head of the queue is checked for a break. The Ctrl-C takes effect at the first
// key_waiting after the 'a' has been read, and since nothing follows it the answer is false.
TEST_F(KeyboardTest, BreakBehindAnotherKeyWaitsItsTurn) {
  platform::set_vector(platform::vector_break, count_break);
  platform::input::key_pressed(0x1E, 'a');
  platform::input::key_pressed(0x2E, 3);
  EXPECT_TRUE(platform::key_waiting());
  EXPECT_EQ(breaks, 0);
  platform::read_key();
  EXPECT_FALSE(platform::key_waiting());
  EXPECT_EQ(breaks, 1);
}

// The BIOS empties its ring before it stores Ctrl-Break, so the break is the next
// keystroke even behind a full ring, and the keys typed before it are gone. A Ctrl-C is
// an ordinary keystroke to the BIOS and is lost when the ring is full.
TEST_F(KeyboardTest, CtrlBreakEmptiesTheRingAndAlwaysFindsRoom) {
  platform::set_vector(platform::vector_break, count_break);
  // Fifteen keys fill the ring, so the Ctrl-C after them is dropped. Had it been kept, the handler
  // would have run twice.
  for (int i = 0; i < 15; ++i) platform::input::key_pressed(0x1E, 'a');
  platform::input::key_pressed(0x2E, 3);
  platform::input::key_pressed(0x00, 0);
  EXPECT_FALSE(platform::key_waiting());
  EXPECT_EQ(breaks, 1);

  // The 'a' is discarded when Ctrl-Break is stored, and 'b' is queued behind the break.
  // key_waiting therefore runs the handler at once and then finds 0x30.
  platform::input::key_pressed(0x1E, 'a');
  platform::input::key_pressed(0x00, 0);
  platform::input::key_pressed(0x30, 'b');
  EXPECT_TRUE(platform::key_waiting());
  EXPECT_EQ(breaks, 2) << "the break is not behind the key typed before it";
  EXPECT_EQ(platform::read_key().scan_code, 0x30);
  EXPECT_FALSE(platform::key_waiting());
}

TEST_F(KeyboardTest, CtrlCWithoutAHandlerIsOnlyTakenOut) {
  platform::input::key_pressed(0x2E, 3);
  EXPECT_FALSE(platform::key_waiting());
}

// The scan code is the same 0x2E as for Ctrl-C. The character decides, and 'c' is not 3.
TEST_F(KeyboardTest, LetterCIsNoBreak) {
  platform::set_vector(platform::vector_break, count_break);
  platform::input::key_pressed(0x2E, 'c');
  EXPECT_TRUE(platform::key_waiting());
  EXPECT_EQ(breaks, 0);
}

// Printing makes the same check as key_waiting, and the empty peek afterwards shows that the
// Ctrl-C was consumed.
TEST_F(KeyboardTest, PrintStringRunsTheBreakHandler) {
  platform::set_video_mode(platform::mode_13h);
  platform::set_vector(platform::vector_break, count_break);
  platform::input::key_pressed(0x2E, 3);
  platform::print_string("x$");
  EXPECT_EQ(breaks, 1);
  EXPECT_FALSE(platform::peek_key());
}

// exit_program throws, so the exception has to pass from the handler out through key_waiting to
// its caller.
TEST_F(KeyboardTest, BreakHandlerThatLeavesEndsTheConsoleCall) {
  platform::set_vector(platform::vector_break, [] { platform::exit_program(0); });
  platform::input::key_pressed(0, 0);
  EXPECT_THROW(platform::key_waiting(), platform::ProgramExit);
}

}  // namespace
