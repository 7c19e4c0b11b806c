// How long the program takes to run headless: 10,000 display frames of the editor
// screen (more than two minutes of real time at 70 frames a second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/pc_tables.h"
#include "host/headless/headless_host.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "program/main_loop.h"

namespace {

// A temporary directory as an installation leaves it for the user: dorn.pcp and pal.pal.
class Installation {
 public:
  Installation() : previous_(std::filesystem::current_path()) {
    char name[] = "/tmp/vgasprite-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("cannot make a directory");
    directory_ = name;
    std::filesystem::copy_file(VGASPRITE_BUILD_DATA_DIR "/dorn.pcp", directory_ / "dorn.pcp");
    std::ofstream palette(directory_ / "pal.pal", std::ios::binary);
    palette.write(reinterpret_cast<const char*>(data::vga_mode13h_palette.data()),
                  static_cast<std::streamsize>(data::vga_mode13h_palette.size()));
    std::filesystem::current_path(directory_);
  }
  ~Installation() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(directory_, error);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

void run_frames(benchmark::State& state) {
  Installation installation;
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state) {
    platform::reset_machine();
    program::reset_program();
    host::Timeline timeline;
    timeline.frames(frames).end();
    host::HeadlessHost headless(std::move(timeline));
    platform::set_host(&headless);
    const int status = program::run_program();
    platform::set_host(nullptr);
    if (status != 0) state.SkipWithError("the program did not run to the end of the script");
    benchmark::DoNotOptimize(platform::machine().vga.memory.data());
    state.counters["virtual_seconds"] = static_cast<double>(headless.now()) / 1e9;
  }
  state.counters["frames"] = frames;
}

BENCHMARK(run_frames)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
