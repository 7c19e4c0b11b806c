// Feeds arbitrary text to the parser of headless scripts.
//
// A script that is refused names a line of the text, as "fuzz.script:LINE: what"; one
// that is accepted gives a timeline whose events come in the order of their times,
// inside the script's time, with the pointer on the screen and buttons a mouse has.
// Nothing is run: the shot and dump commands would write files of any name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "host/headless/script.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace {

using fuzz_support::check;

constexpr std::string_view script_name = "fuzz.script";

// Lines as the parser counts them: one more than the line feeds, unless the text ends
// with one (or is empty).
int line_count(std::string_view text) {
  int lines = 0;
  for (std::size_t start = 0; start < text.size(); ++lines) {
    const std::size_t feed = text.find('\n', start);
    start = feed == std::string_view::npos ? text.size() : feed + 1;
  }
  return lines;
}

void check_refusal(const std::string& error, std::string_view text) {
  const std::string prefix = std::string(script_name) + ":";
  check(error.rfind(prefix, 0) == 0, "the message starts with the script's name");
  const std::size_t colon = error.find(':', prefix.size());
  check(colon != std::string::npos, "the line number ends with a colon");
  const std::string number = error.substr(prefix.size(), colon - prefix.size());
  check(!number.empty() && number.size() < 10 &&
            number.find_first_not_of("0123456789") == std::string::npos,
        "the line is a number");
  const int line = std::stoi(number);
  check(line >= 1 && line <= line_count(text), "the line is one of the text");
  check(error.size() > colon + 2 && error.compare(colon, 2, ": ") == 0, "a message follows");
}

void check_timeline(host::Timeline timeline) {
  host::Nanoseconds previous = 0;
  for (const host::InputEvent& event : timeline.events()) {
    check(event.time >= previous, "events in the order of their times");
    check(event.time <= timeline.now(), "events inside the script's time");
    previous = event.time;
    switch (event.kind) {
      case host::InputEvent::Kind::move:
        check(event.x >= 0 && event.x < platform::screen_width && event.y >= 0 &&
                  event.y < platform::screen_height,
              "the pointer goes to a pixel of the screen");
        break;
      case host::InputEvent::Kind::buttons:
        check((event.buttons & ~(platform::button_left | platform::button_right)) == 0,
              "only the left and the right button");
        break;
      case host::InputEvent::Kind::call:
        check(static_cast<bool>(timeline.take_action(event)), "a shot or dump has its writer");
        break;
      case host::InputEvent::Kind::text:
        check(!timeline.text(event).empty(), "a type line has its text");
        break;
      case host::InputEvent::Kind::drop:
        check(!timeline.text(event).empty(), "a dropped file has its path");
        break;
      case host::InputEvent::Kind::key:
        break;
      case host::InputEvent::Kind::end:
        check(false, "a script holds no end of its own");
        break;
    }
  }
  // About a year: far below the time the host's arithmetic holds.
  check(timeline.now() <= 400LL * 24 * 3600 * 1'000'000'000, "the script lasts a year at most");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<host::Script> script = host::parse_script(text, error, script_name);
  if (script) {
    check(error.empty(), "no message for a script that is read");
    check_timeline(script->timeline);
  } else {
    check_refusal(error, text);
  }
  return 0;
}
