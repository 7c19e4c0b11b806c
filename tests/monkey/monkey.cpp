#include "monkey/monkey.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "buffer/records.h"
#include "core/state.h"
#include "data/pc_tables.h"
#include "files/pcx_writer.h"
#include "host/headless/headless_host.h"
#include "monkey/invariants.h"
#include "monkey/planted_files.h"
#include "monkey/steps.h"
#include "program/main_loop.h"
#include "support/harness.h"

namespace monkey {

namespace {

// Thrown out of the program when a check fails; the session ends there.
struct Stop {};

// The longest step (a held button, a long wait, a run of commands with their messages)
// lasts a few seconds; one that takes this long hangs.
constexpr host::Nanoseconds longest_step_ns = 30'000'000'000;
// Every screen lets go of Esc or of any key within a few dozen steps.
constexpr long most_steps_outside_main_loop = 3000;
constexpr std::size_t log_length = 40;
// Files kept from one session to the next.
constexpr std::size_t most_carried_files = 300;
// Without a finished step for this long, the program loops without waiting.
constexpr auto watchdog_limit = std::chrono::seconds(120);

using Files = std::map<std::string, std::vector<std::uint8_t>>;

std::vector<std::uint8_t> read_whole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A picture of every colour, the reserved ones among them, with the standard palette.
std::vector<std::uint8_t> fixture_picture() {
  std::vector<std::uint8_t> pixels(files::pcx_pixel_count);
  for (int y = 0; y < files::pcx_height; ++y) {
    for (int x = 0; x < files::pcx_width; ++x) {
      pixels[static_cast<std::size_t>(y * files::pcx_width + x)] =
          static_cast<std::uint8_t>((x / 4 + y / 8 * 40 + (x * y) % 7) & 0xFF);
    }
  }
  std::array<std::uint8_t, files::pcx_palette_bytes> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = static_cast<std::uint8_t>(data::vga_mode13h_palette[i] * 4);
  }
  return files::encode_pcx_file(files::PcxPixels(pixels.data(), files::pcx_pixel_count),
                                files::PcxPalette(palette.data(), palette.size()));
}

class Monkey {
 public:
  explicit Monkey(const Settings& settings) : settings_(settings), random_(settings.seed) {}

  Report run() {
    std::atomic<bool> done{false};
    std::thread watchdog([&] { watch(done); });
    carried_["PIC.PCX"] = fixture_picture();
    while (report_.steps < settings_.steps && report_.failure.empty()) run_session();
    done = true;
    watchdog.join();
    return report_;
  }

 private:
  void run_session() {
    testing_support::Harness harness;
    for (const auto& [name, bytes] : carried_) harness.write_file(name, bytes);
    planted_.plant(harness.directory(), report_.sessions + settings_.seed);
    ++report_.sessions;
    passes_ = 0;
    passes_at_last_step_ = 0;
    steps_outside_main_loop_ = 0;
    check_at_pass_end_ = false;
    harness.script().frames(5).call([this, &harness] {
      host_ = harness.host();
      drive();
    });
    int status = 0;
    try {
      status = harness.run();
    } catch (const Stop&) {
      host_ = nullptr;
      return;
    }
    report_.virtual_seconds += static_cast<double>(host_->now()) / 1e9;
    host_ = nullptr;
    if (status != 0) {
      report_.failure = "the program ended with status " + std::to_string(status) + log_text();
      return;
    }
    if (const std::string broken = planted_.check(harness.directory()); !broken.empty()) {
      report_.failure = "after the session: " + broken + log_text();
      return;
    }
    if (report_.steps < settings_.steps) {
      ++report_.exits;
      ++report_.steps_on[static_cast<std::size_t>(Screen::exit_picture)];
    }
    carry_files(harness.directory());
  }

  void carry_files(const std::filesystem::path& directory) {
    carried_.clear();
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_symlink() || !entry.is_regular_file() || name == "dorn.pcp") continue;
      if (planted_.planted(name)) continue;
      if (carried_.size() == most_carried_files) break;
      carried_[name] = read_whole(entry.path());
    }
  }

  // The main loop, run from the first step on inside the program's own first wait;
  // the start-up has run by then. The end that the harness put behind this call goes:
  // the steps end the session.
  void drive() {
    host_->drop_played_events();
    host_->timeline().events().clear();
    schedule_step(StepContext{});
    for (;;) {
      program::main_loop_pass();
      ++passes_;
      if (check_at_pass_end_) {
        check_at_pass_end_ = false;
        check(editor_holds_together(), "between two passes of the main loop");
      }
    }
  }

  void schedule_step(const StepContext& context) {
    host::Timeline& timeline = host_->timeline();
    step_started_ = timeline.now();
    std::string what = add_step(timeline, context, random_);
    timeline.frames(std::uniform_int_distribution<int>(1, 4)(random_)).call([this] {
      step_done();
    });
    what = "step " + std::to_string(report_.steps + 1) + " on the " +
           std::string(screen_name(context.screen)) + ": " + what;
    if (settings_.trace) std::fprintf(stderr, "%s\n", what.c_str());
    log_.push_back(std::move(what));
    if (log_.size() > log_length) log_.pop_front();
  }

  // Runs when the step's input has all been played, inside whatever wait the program
  // is in.
  void step_done() {
    const host::Nanoseconds took = host_->now() - step_started_;
    if (took > longest_step_ns) {
      fail("the step took " + std::to_string(took / 1'000'000) + " ms of virtual time");
    }
    const Screen screen = screen_shown();
    // A command on the editor screen may stand in a pause halfway (Home waits with the
    // highlight at 255 before it steps on to 0); the check after its pass sees the end.
    // The screens of their own change the buffer only between two of their waits.
    if (screen != Screen::editor) check(buffer_holds_together(), "after the step");
    const bool running = passes_ != passes_at_last_step_;
    passes_at_last_step_ = passes_;
    steps_outside_main_loop_ = running ? 0 : steps_outside_main_loop_ + 1;
    if (steps_outside_main_loop_ > most_steps_outside_main_loop) {
      fail("no pass of the main loop for " + std::to_string(most_steps_outside_main_loop) +
           " steps: a screen does not let go");
    }
    ++report_.steps_on[static_cast<std::size_t>(screen)];
    report_.most_objects = std::max<int>(report_.most_objects, core::state().object_count);
    if (core::bytes_used() > buffer::buffer_full_limit) ++report_.steps_with_full_buffer;
    ++report_.steps;
    progress_ = report_.steps;
    if (report_.steps % 256 == 0) host_->drop_played_events();
    if (report_.steps >= settings_.steps) {
      host_->timeline().end();
      return;
    }
    check_at_pass_end_ = true;
    schedule_step(StepContext{screen, running});
  }

  void check(const ::testing::AssertionResult& result, const char* where) {
    if (!result) fail(std::string(where) + ": " + result.message());
  }

  [[noreturn]] void fail(const std::string& what) {
    report_.failure = what + log_text();
    throw Stop{};
  }

  std::string log_text() const {
    std::ostringstream text;
    text << "\nseed " << settings_.seed << ", the last steps:";
    for (const std::string& line : log_) text << "\n  " << line;
    return text.str();
  }

  // A program that loops without ever waiting lets no virtual time pass and plays no
  // step; only the wall clock sees it.
  void watch(const std::atomic<bool>& done) {
    long last = -1;
    auto since = std::chrono::steady_clock::now();
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const long now_at = progress_;
      if (now_at != last) {
        last = now_at;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > watchdog_limit) {
        std::fprintf(stderr,
                     "monkey: no step finished for %lld s after step %ld (seed %u); the program "
                     "loops without waiting. VGASPRITE_MONKEY_TRACE=1 shows the steps.\n",
                     static_cast<long long>(watchdog_limit.count()), now_at, settings_.seed);
        std::abort();
      }
    }
  }

  Settings settings_;
  std::mt19937 random_;
  Report report_;
  Files carried_;
  PlantedFiles planted_;
  host::HeadlessHost* host_ = nullptr;
  long passes_ = 0;
  long passes_at_last_step_ = 0;
  long steps_outside_main_loop_ = 0;
  bool check_at_pass_end_ = false;
  host::Nanoseconds step_started_ = 0;
  std::deque<std::string> log_;
  std::atomic<long> progress_{0};
};

}  // namespace

Report run_monkey(const Settings& settings) {
  return Monkey(settings).run();
}

std::string summary(const Settings& settings, const Report& report) {
  std::ostringstream text;
  text << "monkey seed " << settings.seed << ": " << report.steps << " steps in " << report.sessions
       << " sessions (" << report.exits << " ended with EXIT and Y), "
       << static_cast<long>(report.virtual_seconds) << " s of virtual time; at most "
       << report.most_objects << " objects, " << report.steps_with_full_buffer
       << " steps with a full buffer\n  steps ending on:";
  for (int s = 0; s < screen_count; ++s) {
    text << " " << screen_name(static_cast<Screen>(s)) << " "
         << report.steps_on[static_cast<std::size_t>(s)] << (s + 1 < screen_count ? "," : "");
  }
  return text.str();
}

}  // namespace monkey
