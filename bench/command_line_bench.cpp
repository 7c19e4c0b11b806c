// The command line as whole processes: vgasprite convert of a PCX picture to PNG beside
// ImageMagick's convert on the same job (each run of the pair gives the ratio), and
// vgasprite export of a full Z4 file as a sheet and as a GIF.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/picture_files.h"
#include "cli/tool_files.h"

extern char** environ;

namespace {

class Workbench {
 public:
  Workbench() {
    char name[] = "/tmp/vgasprite-cli-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("cannot make a directory");
    directory_ = name;
    // The exit picture as a PCX file, as the editor's export writes it.
    const std::filesystem::path dorn = VGASPRITE_BUILD_DATA_DIR "/dorn.pcp";
    const cli::Bytes pcx = cli::pcx_of_picture(cli::picture_of_pcp(cli::read_input(dorn), dorn));
    write("picture.pcx", pcx);
    write("objects.Z4", full_object_file());
  }
  ~Workbench() {
    std::error_code error;
    std::filesystem::remove_all(directory_, error);
  }
  std::string path(const std::string& name) const { return (directory_ / name).string(); }

 private:
  void write(const std::string& name, const cli::Bytes& bytes) const {
    std::ofstream out(directory_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // 39 objects of 32 x 32, as many as a file holds.
  static cli::Bytes full_object_file() {
    cli::Bytes bytes{0};
    for (int k = 0; k < 39; ++k) {
      bytes.push_back(170);
      bytes.push_back(9);
      for (int i = 0; i < 1024; ++i)
        bytes.push_back(static_cast<std::uint8_t>((i / 32 + i % 32 + k) % 160));
    }
    const auto used = static_cast<std::uint16_t>(bytes.size() - 1);
    for (const int byte : {171, 39, 0, used & 0xFF, used >> 8, 0, 0}) {
      bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<std::uint8_t>(i % 64));
    return bytes;
  }
  std::filesystem::path directory_;
};

// Runs the command to its end; the seconds it took.
double run(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + words[0]);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(words[0] + " failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void pcx_to_png_beside_imagemagick(benchmark::State& state) {
  const Workbench bench;
  double ours = 0;
  double theirs = 0;
  try {
    for (auto _ : state) {
      ours += run({VGASPRITE_BINARY, "convert", bench.path("picture.pcx"), bench.path("ours.png")});
      theirs += run({"convert", bench.path("picture.pcx"), bench.path("theirs.png")});
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["vgasprite_ms"] = 1000 * ours / runs;
  state.counters["imagemagick_ms"] = 1000 * theirs / runs;
  state.counters["ratio"] = ours / theirs;
}
BENCHMARK(pcx_to_png_beside_imagemagick)->Unit(benchmark::kMillisecond)->UseRealTime();

void export_command(benchmark::State& state, const char* output) {
  const Workbench bench;
  try {
    for (auto _ : state)
      run({VGASPRITE_BINARY, "export", bench.path("objects.Z4"), bench.path(output)});
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}
BENCHMARK_CAPTURE(export_command, sheet, "sheet.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(export_command, gif, "walk.gif")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
