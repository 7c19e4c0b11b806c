// The window's presentation path, off-screen on SDL's dummy video driver: what the
// window host does for each frame it shows. The screen is captured from the machine,
// the picture is composed where it changed, the changed rectangles are scaled into the
// window surface and handed to SDL. A full frame redraws everything (a new window, a
// new size, full screen); a changed frame is the common case on the editor screen: the
// pointer moved a few pixels and the shimmering mark took its next colour.
#ifdef VGASPRITE_HAVE_SDL

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/state.h"
#include "host/common/presentation.h"
#include "host/common/screen_view.h"
#include "installation.h"

namespace {

namespace common = host::common;

// A window of the dummy driver at a scale, its surface and the host's pictures.
class OffScreenWindow {
 public:
  explicit OffScreenWindow(int scale) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("bench", 0, 0, common::scaled_width(scale),
                               common::scaled_height(scale, common::Aspect::square), 0);
    if (window_ == nullptr) return;
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) return;
    layout_ = common::fit_layout(surface_->w, surface_->h, scale, common::Aspect::square);
  }
  ~OffScreenWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  OffScreenWindow(const OffScreenWindow&) = delete;
  OffScreenWindow& operator=(const OffScreenWindow&) = delete;

  // The window host draws straight into surfaces of 32-bit xRGB.
  bool usable() const {
    return surface_ != nullptr && surface_->format->BytesPerPixel == 4 &&
           surface_->format->Rmask == 0x00FF0000u;
  }

  // One frame as the host presents it; returns the number of changed rectangles.
  std::size_t present(bool full_redraw) {
    const common::TileMask changed = presented_->update(platform::machine(), full_redraw);
    if (!changed.any()) return 0;
    const std::vector<common::Rect> source_rects = common::rectangles_of(changed);
    auto* pixels = static_cast<std::uint32_t*>(surface_->pixels);
    for (const common::Rect& rect : source_rects) {
      common::scale_rectangle(layout_, presented_->picture(), rect, pixels, surface_->pitch / 4);
    }
    if (full_redraw) {
      SDL_UpdateWindowSurface(window_);
    } else {
      std::vector<SDL_Rect> rects;
      rects.reserve(source_rects.size());
      for (const common::Rect& rect : source_rects) {
        const common::Rect scaled = common::scaled_rectangle(layout_, rect);
        rects.push_back(SDL_Rect{scaled.x, scaled.y, scaled.width, scaled.height});
      }
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
    return source_rects.size();
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  common::Layout layout_;
  std::unique_ptr<common::ScreenPicture> presented_ = std::make_unique<common::ScreenPicture>();
};

// The editor screen a second after start-up, the pointer over the zoom area.
void start_editor_screen() {
  static bench_support::Installation installation;
  host::Timeline timeline = bench_support::past_the_title();
  timeline.move(60, 60).frames(70);
  if (bench_support::run_program_headless(std::move(timeline)).status != 0) {
    throw std::runtime_error("the program did not start");
  }
}

void full_frame(benchmark::State& state) {
  start_editor_screen();
  OffScreenWindow window(static_cast<int>(state.range(0)));
  if (!window.usable()) {
    state.SkipWithError("no 32-bit window surface from SDL's dummy video driver");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(window.present(true));
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The pointer moves 3 pixels to and fro, and the mark's colour steps, every frame.
void changed_frame(benchmark::State& state) {
  start_editor_screen();
  OffScreenWindow window(static_cast<int>(state.range(0)));
  if (!window.usable()) {
    state.SkipWithError("no 32-bit window surface from SDL's dummy video driver");
    return;
  }
  platform::Machine& pc = platform::machine();
  const int x = pc.mouse.x;
  const std::size_t mark = static_cast<std::size_t>(core::highlight_color) * 3;
  window.present(true);
  std::size_t rectangles = 0;
  std::int64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    pc.mouse.x = x + (frame % 2 == 0 ? 0 : 6);
    for (std::size_t i = 0; i < 3; ++i) {
      pc.vga.dac[mark + i] = static_cast<std::uint8_t>((pc.vga.dac[mark + i] + 1) % 64);
    }
    rectangles += window.present(false);
  }
  state.counters["rectangles"] =
      benchmark::Counter(static_cast<double>(rectangles), benchmark::Counter::kAvgIterations);
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Scale 3 is the smallest default; 5 fills most of a 1080-line screen.
BENCHMARK(full_frame)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(changed_frame)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif
