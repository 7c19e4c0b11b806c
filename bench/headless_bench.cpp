// How fast the program runs headless on the editor screen: a session of 10,000 display
// frames (more than two minutes of virtual time at 70 frames a second) from start-up
// on, left alone, with the pointer moving every frame, and painting every frame. The
// counters give the time of one frame and the speed as a multiple of real time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "host/headless/timeline.h"
#include "installation.h"
#include "platform/mouse.h"

namespace {

constexpr int session_frames = 10'000;

// The pointer's place in frame i of a sweep to and fro over a band of the screen.
struct Sweep {
  int left, top, width, height, step;
  void place(int i, int& x, int& y) const {
    const int columns = width / step;
    const int row = i / columns;
    const int column = i % columns;
    x = left + step * (row % 2 == 0 ? column : columns - 1 - column);
    y = top + (step * row) % height;
  }
};

// Over every part of the editor screen: zoom area, preview, menu, palette set, strip.
constexpr Sweep whole_screen{0, 0, 320, 200, 3};
// Over the cells of the zoom area, a cell a frame.
constexpr Sweep zoom_cells{2, 2, 124, 124, 4};

host::Timeline idle_session() {
  host::Timeline timeline = bench_support::past_the_title();
  timeline.frames(session_frames);
  return timeline;
}

host::Timeline moving_session() {
  host::Timeline timeline = bench_support::past_the_title();
  int x = 0;
  int y = 0;
  for (int i = 0; i < session_frames; ++i) {
    whole_screen.place(i, x, y);
    timeline.move(x, y).frames(1);
  }
  return timeline;
}

// Colour 40 first; then each sweep over the cells paints them with the left button, the
// next erases them with the right one.
host::Timeline painting_session() {
  host::Timeline timeline = bench_support::past_the_title();
  timeline.click(platform::button_left, 4 * 40 + 1, 141);
  const int sweep_frames =
      (zoom_cells.width / zoom_cells.step) * (zoom_cells.height / zoom_cells.step);
  int x = 0;
  int y = 0;
  for (int i = 0; i < session_frames; ++i) {
    zoom_cells.place(i, x, y);
    timeline.move(x, y);
    if (i % sweep_frames == 0) {
      timeline.press((i / sweep_frames) % 2 == 0 ? platform::button_left : platform::button_right);
    }
    timeline.frames(1);
  }
  return timeline;
}

void run_sessions(benchmark::State& state, const std::function<host::Timeline()>& session) {
  bench_support::Installation installation;
  double virtual_seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host::Timeline timeline = session();
    state.ResumeTiming();
    const bench_support::Run run = bench_support::run_program_headless(std::move(timeline));
    if (run.status != 0) state.SkipWithError("the program did not run to the end of the script");
    benchmark::DoNotOptimize(platform::machine().vga.memory.data());
    virtual_seconds += static_cast<double>(run.virtual_time) / 1e9;
  }
  const double frames = static_cast<double>(state.iterations()) * session_frames;
  state.counters["frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["x_real_time"] = benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
}

void editor_idle(benchmark::State& state) {
  run_sessions(state, idle_session);
}

void editor_pointer_moving(benchmark::State& state) {
  run_sessions(state, moving_session);
}

void editor_painting(benchmark::State& state) {
  run_sessions(state, painting_session);
}

BENCHMARK(editor_idle)->Unit(benchmark::kMillisecond);
BENCHMARK(editor_pointer_moving)->Unit(benchmark::kMillisecond);
BENCHMARK(editor_painting)->Unit(benchmark::kMillisecond);

}  // namespace
