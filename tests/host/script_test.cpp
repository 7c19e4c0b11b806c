// Reading scripts: what each command adds to the timeline, and the errors.
#include "host/headless/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/mouse.h"
#include "support/case_name.h"

namespace {

using host::frame_ns;
using Kind = host::InputEvent::Kind;
using testing_support::PrintTo;

// A function that returns a value cannot use ASSERT_TRUE, which leaves with a plain return. When
// the text does not parse, the parser's message is printed and an empty script comes back, so the
// caller goes on and fails at its own check of the events.
host::Script parsed(const std::string& text) {
  std::string error;
  std::optional<host::Script> script = host::parse_script(text, error);
  EXPECT_TRUE(script) << error;
  return script ? std::move(*script) : host::Script{};
}

TEST(Script, CommandsAddTheirEventsAtTheRunningTime) {
  // frames and ms add no event and only move the running time. move, press, release, key, shot and
  // dump add one event each, and click adds three: the move, the press and the release. Together
  // that is nine.
  const host::Script script = parsed(
      "# a comment line\n"
      "\n"
      "frames 2\n"
      "  move 319 199   # the last pixel\n"
      "ms 7\r\n"
      "press both\n"
      "release\n"
      "click right 0 0\n"
      "key Shift+F1\n"
      "shot screen.png\n"
      "dump screen.bin\n");
  const auto& events = script.timeline.events();
  // A wrong count must end the test here: the loop below takes an expected entry for each event
  // from an array of nine.
  ASSERT_EQ(events.size(), 9u);
  const host::Nanoseconds pressed = frame_ns(2) + 7'000'000;
  // A click takes six frames: the button goes up three frames after it went down, and the next
  // command runs three frames after that.
  const host::Nanoseconds clicked = pressed + 2 * frame_ns(3);
  struct Expected {
    host::Nanoseconds time;
    Kind kind;
  };
  const Expected expected[] = {
      {frame_ns(2), Kind::move}, {pressed, Kind::buttons}, {pressed, Kind::buttons},
      {pressed, Kind::move},     {pressed, Kind::buttons}, {pressed + frame_ns(3), Kind::buttons},
      {clicked, Kind::key},      {clicked, Kind::call},    {clicked, Kind::call},
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].time, expected[i].time) << "event " << i;
    EXPECT_EQ(events[i].kind, expected[i].kind) << "event " << i;
  }
  EXPECT_EQ(events[0].x, 319);
  EXPECT_EQ(events[0].y, 199);
  EXPECT_EQ(events[1].buttons, platform::button_left | platform::button_right);
  EXPECT_EQ(events[2].buttons, 0);
  EXPECT_EQ(events[4].buttons, platform::button_right);
  // The scan code the BIOS gives for Shift+F1; F1 alone has 0x3B.
  EXPECT_EQ(events[6].scan_code, 0x54);
  EXPECT_EQ(script.timeline.now(), clicked);
}

TEST(Script, TypeTakesTheRestOfTheLineAfterOneBlank) {
  struct Case {
    const char* line;
    std::string typed;
  };
  // One blank after type is dropped, so the two in the second line leave one in the text. A '#'
  // starts no comment here, blanks before the command are skipped, and a carriage return at the
  // end is no part of the text.
  for (const Case& c : {Case{"type abc", "abc"}, Case{"type  x # y", " x # y"},
                        Case{"  type A!", "A!"}, Case{"type #\r", "#"}}) {
    std::string error;
    const std::optional<host::Script> script = host::parse_script(c.line, error);
    ASSERT_TRUE(script) << c.line << ": " << error;
    const auto& events = script->timeline.events();
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0].kind, Kind::text);
    EXPECT_EQ(script->timeline.text(events[0]), c.typed) << c.line;
  }
}

struct ErrorCase {
  const char* name;
  const char* text;
  const char* message;  // the start of the message
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrors, NameTheLineAndAddNothing) {
  std::string error;
  EXPECT_FALSE(host::parse_script(GetParam().text, error));
  // Searching backwards from position 0 can match only at the start, so this compares a prefix. An
  // expected message may therefore stop early, as the one for "Frames 1" does before the name of
  // the command.
  EXPECT_EQ(error.rfind(GetParam().message, 0), 0u) << error;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ScriptErrors, ::testing::Values(
    ErrorCase{"UnknownCommand", "frames 1\nwiggle 3\n", "script:2: unknown command 'wiggle'"},
    ErrorCase{"CommandsAreLowerCase", "Frames 1", "script:1: unknown command"},
    ErrorCase{"MissingNumber", "frames", "script:1: frames takes 1 argument"},
    ErrorCase{"ExtraArgument", "\n\nrelease now", "script:3: release takes 0 arguments"},
    ErrorCase{"NegativeFrames", "frames -1", "script:1: bad number '-1'"},
    ErrorCase{"NotANumber", "ms 1.5", "script:1: bad number '1.5'"},
    ErrorCase{"HugeNumber", "ms 99999999999999999999", "script:1: bad number"},
    ErrorCase{"PixelColumnOff", "move 320 0", "script:1: bad number '320'"},
    ErrorCase{"PixelRowOff", "move 0 200", "script:1: bad number '200'"},
    ErrorCase{"ClickMissingY", "click left 3", "script:1: click takes 3 arguments"},
    ErrorCase{"ClickBoth", "click both 3 3", "script:1: bad button 'both'"},
    ErrorCase{"PressMiddle", "press middle", "script:1: bad button 'middle'"},
    ErrorCase{"UnknownKey", "key Escape", "script:1: unknown key 'Escape'"},
    ErrorCase{"KeyWithoutName", "key # Esc", "script:1: key takes 1 argument"},
    ErrorCase{"TypeNothing", "type", "script:1: type needs text"},
    ErrorCase{"TypeOnlyTheBlank", "type ", "script:1: type needs text"},
    ErrorCase{"TypeNonAscii", "type caf\xC3\xA9", "script:1: no key types character 195"},
    ErrorCase{"TypeTab", "type \t", "script:1: no key types character 9"},
    ErrorCase{"ShotWithoutFile", "shot", "script:1: shot takes 1 argument"},
    ErrorCase{"DumpTwoFiles", "dump a b", "script:1: dump takes 1 argument"}),
    testing_support::case_name<ErrorCase>);
// clang-format on

// A script that ran for years would take the host's clock past what its arithmetic
// holds; 31 times 1,000,000 s is within a year, 32 times is not.
TEST(Script, LastsAYearAtMost) {
  std::string text;
  for (int i = 0; i < 31; ++i) text += "ms 1000000000\n";
  std::string error;
  EXPECT_TRUE(host::parse_script(text, error)) << error;
  EXPECT_FALSE(host::parse_script(text + "frames 0\nms 1000000000\n", error));
  EXPECT_EQ(error, "script:33: the script lasts longer than a year");
}

// A byte-order mark before the first line is no part of it.
TEST(Script, SkipsAByteOrderMarkAtTheStart) {
  // The mark is a literal of its own because a hexadecimal escape takes in all hex digits that
  // follow it: the f of frames would otherwise become part of the last byte.
  const host::Script script = parsed(
      "\xEF\xBB\xBF"
      "frames 2\nmove 1 1\n");
  ASSERT_EQ(script.timeline.events().size(), 1u);
  EXPECT_EQ(script.timeline.events()[0].time, frame_ns(2));
  std::string error;
  EXPECT_FALSE(
      host::parse_script("frames 1\n\xEF\xBB\xBF"
                         "frames 2\n",
                         error))
      << "only at the start";
}

TEST(Script, ReportsANulByteAsSuch) {
  // The length is given because a string made from the pointer alone would end at the first NUL,
  // after "fra". Columns count from 1, so the NUL behind those three letters is at column 4.
  const std::string text("frames 1\nfra\0mes 2\n", 20);
  std::string error;
  EXPECT_FALSE(host::parse_script(text, error));
  EXPECT_EQ(error, "script:2: a NUL byte at column 4: a script is text");
}

// A path may hold blanks and '#'; a relative one is taken from the folder the script is
// read in, since the run may go on in the folder of the file it was started with.
TEST(Script, DropTakesTheRestOfTheLineAsAPathFromTheScriptsFolder) {
  struct Case {
    const char* line;
    std::filesystem::path dropped;
  };
  const std::filesystem::path here = std::filesystem::current_path();
  for (const Case& c :
       {Case{"drop HERO.Z4", here / "HERO.Z4"},
        Case{"drop my hero # 2.z4", here / "my hero # 2.z4"},
        Case{"  drop /tmp/a b.pcx\r", "/tmp/a b.pcx"}, Case{"drop ../x.Z4", here / "../x.Z4"}}) {
    std::string error;
    const std::optional<host::Script> script = host::parse_script(c.line, error);
    ASSERT_TRUE(script) << c.line << ": " << error;
    ASSERT_EQ(script->timeline.events().size(), 1u) << c.line;
    EXPECT_EQ(script->timeline.events()[0].kind, Kind::drop);
    // Compared as strings, because the folder and the path are joined but not tidied: ../x.Z4
    // keeps its two dots. The absolute path comes through without the folder.
    EXPECT_EQ(script->timeline.text(script->timeline.events()[0]), c.dropped.string()) << c.line;
  }
  std::string error;
  for (const char* line : {"drop", "drop "}) {
    EXPECT_FALSE(host::parse_script(line, error)) << line;
    EXPECT_EQ(error, "script:1: drop needs a path") << line;
  }
}

}  // namespace
