// PCP unpacking and packing in bytes of picture (64,768: pixels and palette) a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pictures.h"
#include "pictures/pcp.h"
#include "pictures/pcp_packer.h"

namespace {

using Picture = std::vector<std::uint8_t> (*)();

// Packs the picture afresh and throws if the packer gives nothing, so unpack never times a missing
// stream.
std::vector<std::uint8_t> packed(Picture picture) {
  const std::optional<std::vector<std::uint8_t>> stream = pictures::pack_pcp(picture());
  if (!stream) throw std::runtime_error("the picture does not pack");
  return *stream;
}

// Packing and allocation happen before the loop and stay out of the time; each iteration unpacks
// the same const stream into the one reused work area.
void unpack(benchmark::State& state, Picture picture) {
  const std::vector<std::uint8_t> stream = packed(picture);
  const auto area = std::make_unique<pictures::PcpWorkArea>();
  for (auto _ : state) {
    const pictures::UnpackResult result = pictures::unpack_pcp_stream(stream, *area);
    if (result.status != pictures::Unpacked::complete) state.SkipWithError("not complete");
    benchmark::DoNotOptimize(area->data());
    benchmark::ClobberMemory();
  }
  // Counts unpacked bytes, not stream bytes, so rates compare between pictures that pack
  // differently: 10 iterations count 647,680 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(pictures::pcp_unpacked_bytes));
  // A plain value, not a rate: the stream's size, to set against the 64,768 bytes it unpacks to.
  state.counters["packed_bytes"] = static_cast<double>(stream.size());
}

void pack(benchmark::State& state, Picture picture) {
  const std::vector<std::uint8_t> unpacked = picture();
  for (auto _ : state) {
    // Made inside the loop, so allocating and freeing the result is part of the measured time.
    std::optional<std::vector<std::uint8_t>> stream = pictures::pack_pcp(unpacked);
    if (!stream) state.SkipWithError("the picture does not pack");
    benchmark::DoNotOptimize(stream);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(unpacked.size()));
}

// The function pointer is captured, so the picture is built when the benchmark runs, not at
// registration.
BENCHMARK_CAPTURE(unpack, exit_picture, bench_support::exit_picture);
BENCHMARK_CAPTURE(unpack, editor_screen, bench_support::editor_screen_picture);
BENCHMARK_CAPTURE(unpack, busy, bench_support::busy_picture);
BENCHMARK_CAPTURE(pack, exit_picture, bench_support::exit_picture)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pack, editor_screen, bench_support::editor_screen_picture)
    ->Unit(benchmark::kMillisecond);

}  // namespace
