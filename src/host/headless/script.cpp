// Reading a script into a timeline, and the headless command that runs one.
#include "host/headless/script.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/input_file.h"
#include "host/start_file.h"
#include "host/stop_signals.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "program/main_loop.h"

namespace host {

namespace {

constexpr std::string_view blanks = " \t";
// A script may last a year of virtual time at most, so that the host's arithmetic on
// the time (in nanoseconds, times 70 for the frame count) stays far from overflowing.
constexpr Nanoseconds longest_script = 365LL * 24 * 3600 * 1'000'000'000;
// And it may hold 16 MB of text at most.
constexpr std::uintmax_t longest_script_bytes = std::uintmax_t{16} << 20;
// Editors may begin a UTF-8 file with a byte-order mark; it is no part of the first line.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Thrown by the parsing steps; parse_script turns it into the message.
struct ScriptError {
  // The message alone; parse_script puts the place in front.
  std::string what;
};

// The words are views into the text and must not outlive it. A run of blanks separates like a
// single one, and a text of nothing but blanks gives an empty list.
std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  while (true) {
    const std::size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    // The last word has no blank after it: find_first_of gives npos, and the minimum turns that
    // into the rest of the text.
    const std::size_t length = std::min(text.find_first_of(blanks), text.size());
    words.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return words;
}

int number_argument(std::string_view word, int minimum, int maximum) {
  int value = 0;
  const auto [end, result] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars reports overflow in result and stops at the first character that is no digit, so
  // the check of end is what rejects "12x".
  if (result != std::errc{} || end != word.data() + word.size() || value < minimum ||
      value > maximum) {
    throw ScriptError{"bad number '" + std::string(word) + "' (" + std::to_string(minimum) + ".." +
                      std::to_string(maximum) + ")"};
  }
  return value;
}

// The press command accepts "both", click does not.
enum class ButtonChoice { with_both, without_both };

std::uint8_t buttons_argument(std::string_view word, ButtonChoice choice) {
  if (word == "left") return platform::button_left;
  if (word == "right") return platform::button_right;
  if (word == "both" && choice == ButtonChoice::with_both) {
    return platform::button_left | platform::button_right;
  }
  throw ScriptError{"bad button '" + std::string(word) + "'"};
}

// The list starts with the command itself, hence count + 1; it must not be empty, since the
// message names words[0].
void expect_arguments(const std::vector<std::string_view>& words, std::size_t count) {
  if (words.size() != count + 1) {
    throw ScriptError{std::string(words[0]) + " takes " + std::to_string(count) + " argument" +
                      (count == 1 ? "" : "s")};
  }
}

// A path of the script's, taken from the folder the script is read in: the run may leave
// it for its FILE's folder. As it stands when that folder cannot be told.
std::string from_script_folder(std::string_view path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::string(path) : absolute.string();
}

// A call that writes a file at its time, in the folder the script was read in; a failure
// is told and counted.
std::function<void()> file_writer(bool (*write)(const char*), std::string path, std::string place,
                                  std::shared_ptr<int> failed_writes) {
  std::string target = from_script_folder(path);
  return [write, target = std::move(target), path = std::move(path), place = std::move(place),
          failed_writes] {
    if (write(target.c_str())) return;
    std::cerr << place << ": cannot write " << path << "\n";
    ++*failed_writes;
  };
}

// The rest of the line after its command word and one blank; empty when nothing follows.
std::string_view rest_of_line(std::string_view line, std::string_view command) {
  line.remove_prefix(line.find_first_not_of(blanks));
  line.remove_prefix(command.size());
  if (line.size() < 2) return {};
  return line.substr(1);
}

// The text of "type".
std::string_view text_to_type(std::string_view line) {
  line = rest_of_line(line, "type");
  if (line.empty()) throw ScriptError{"type needs text"};
  for (char character : line) {
    KeyCode code{};
    if (!key_code(std::string_view(&character, 1), code)) {
      throw ScriptError{"no key types character " +
                        std::to_string(static_cast<unsigned char>(character))};
    }
  }
  return line;
}

// The path of "drop".
std::string path_to_drop(std::string_view line) {
  const std::string_view path = rest_of_line(line, "drop");
  if (path.empty()) throw ScriptError{"drop needs a path"};
  return from_script_folder(path);
}

// NAME:LINE, where a message about the line starts.
std::string place_of(std::string_view name, int line_number) {
  return std::string(name) + ":" + std::to_string(line_number);
}

void parse_line(std::string_view line, std::string_view name, int line_number, Script& script) {
  Timeline& timeline = script.timeline;
  std::vector<std::string_view> words = split_words(line);
  if (!words.empty() && words[0] == "type") {
    timeline.type(text_to_type(line));
    return;
  }
  if (!words.empty() && words[0] == "drop") {
    timeline.drop(path_to_drop(line));
    return;
  }
  words = split_words(line.substr(0, line.find('#')));
  if (words.empty()) return;
  const std::string_view command = words[0];
  if (command == "frames") {
    expect_arguments(words, 1);
    timeline.frames(number_argument(words[1], 0, 100'000'000));
  } else if (command == "ms") {
    expect_arguments(words, 1);
    timeline.ms(number_argument(words[1], 0, 1'000'000'000));
  } else if (command == "move") {
    expect_arguments(words, 2);
    timeline.move(number_argument(words[1], 0, platform::screen_width - 1),
                  number_argument(words[2], 0, platform::screen_height - 1));
  } else if (command == "press") {
    expect_arguments(words, 1);
    timeline.press(buttons_argument(words[1], ButtonChoice::with_both));
  } else if (command == "release") {
    expect_arguments(words, 0);
    timeline.release();
  } else if (command == "click") {
    expect_arguments(words, 3);
    const std::uint8_t buttons = buttons_argument(words[1], ButtonChoice::without_both);
    timeline.click(buttons, number_argument(words[2], 0, platform::screen_width - 1),
                   number_argument(words[3], 0, platform::screen_height - 1));
  } else if (command == "key") {
    expect_arguments(words, 1);
    if (!timeline.key(words[1])) throw ScriptError{"unknown key '" + std::string(words[1]) + "'"};
  } else if (command == "shot") {
    expect_arguments(words, 1);
    timeline.call(file_writer(write_screenshot, std::string(words[1]), place_of(name, line_number),
                              script.failed_writes));
  } else if (command == "crash") {
    expect_arguments(words, 0);
    timeline.call([] { std::raise(SIGKILL); });
  } else if (command == "dump") {
    expect_arguments(words, 1);
    timeline.call(file_writer(write_dump, std::string(words[1]), place_of(name, line_number),
                              script.failed_writes));
  } else {
    throw ScriptError{"unknown command '" + std::string(command) + "'"};
  }
}

}  // namespace

std::optional<Script> parse_script(std::string_view text, std::string& error,
                                   std::string_view name) {
  Script script;
  int line_number = 0;
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  while (!text.empty()) {
    ++line_number;
    const std::size_t length = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, length);
    text.remove_prefix(std::min(length + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    try {
      if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
        throw ScriptError{"a NUL byte at column " + std::to_string(nul + 1) + ": a script is text"};
      }
      parse_line(line, name, line_number, script);
      if (script.timeline.now() > longest_script) {
        throw ScriptError{"the script lasts longer than a year"};
      }
    } catch (const ScriptError& failure) {
      error = place_of(name, line_number) + ": " + failure.what;
      return std::nullopt;
    }
  }
  return script;
}

namespace {

// The text of the script file, or nothing when a line on stderr says why not.
std::optional<std::vector<std::uint8_t>> read_script_file(const char* path) {
  FileRead read = read_regular_file(path, longest_script_bytes);
  using Fault = FileRead::Fault;
  const std::string cannot = std::string("vgasprite: cannot read the script ") + path + ": ";
  switch (read.fault) {
    case Fault::none:
      return std::move(read.bytes);
    case Fault::cannot_open:
    case Fault::cannot_read:
      std::cerr << cannot << read.reason << "\n";
      break;
    case Fault::directory:
      std::cerr << cannot << "is a directory\n";
      break;
    case Fault::not_regular:
      std::cerr << cannot << "not a regular file\n";
      break;
    case Fault::too_large:
      std::cerr << "vgasprite: the script " << path
                << " is longer than 16 MB, the most a script may be\n";
      break;
  }
  return std::nullopt;
}

std::optional<Script> script_of_file(const char* path) {
  const std::optional<std::vector<std::uint8_t>> bytes = read_script_file(path);
  if (!bytes) return std::nullopt;
  std::string error;
  std::optional<Script> script = parse_script(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error, path);
  if (!script) std::cerr << error << "\n";
  return script;
}

}  // namespace

int run_script_file(const char* path, const std::filesystem::path* start_file) {
  std::optional<Script> script = script_of_file(path);
  if (!script) return 2;
  if (start_file != nullptr && !start_with_file(*start_file)) return 1;
  script->timeline.end();
  script->timeline.events().shrink_to_fit();
  HeadlessHost headless(std::move(script->timeline));
  platform::set_host(&headless);
  int status = 0;
  {
    const StopSignals stop_signals;
    try {
      status = program::run_program();
    } catch (const platform::ProgramExit& exit) {
      status = exit.status;
    }
  }
  platform::set_host(nullptr);
  std::fflush(stdout);
  if (status == 0 && *script->failed_writes > 0) return 2;
  return status;
}

}  // namespace host
