// How long the program takes to run headless: 10,000 display frames of the editor
// screen (more than two minutes of real time at 70 frames a second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/pc_tables.h"
#include "host/headless/headless_host.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "program/main_loop.h"
#include "support/temporary_directory.h"

namespace {

// A temporary directory as an installation leaves it for the user: dorn.pcp and pal.pal.
class Installation {
 public:
  Installation() : previous_(std::filesystem::current_path()) {
    const std::filesystem::path& directory = directory_.path();
    std::filesystem::copy_file(VGASPRITE_BUILD_DATA_DIR "/dorn.pcp", directory / "dorn.pcp");
    std::ofstream palette(directory / "pal.pal", std::ios::binary);
    palette.write(reinterpret_cast<const char*>(data::vga_mode13h_palette.data()),
                  static_cast<std::streamsize>(data::vga_mode13h_palette.size()));
    std::filesystem::current_path(directory);
  }
  ~Installation() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
  }

 private:
  testing_support::TemporaryDirectory directory_{"vgasprite-bench"};
  std::filesystem::path previous_;
};

void run_frames(benchmark::State& state) {
  Installation installation;
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state) {
    platform::reset_machine();
    program::reset_program();
    host::Timeline timeline;
    timeline.key("Enter");  // closes the title picture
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
