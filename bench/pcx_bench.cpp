// PCX writing and reading in bytes of picture (64,768: pixels and palette) a second, for
// the three pictures of pictures.h: the exit picture, the editor screen and a busy one.
//
//   encode       encode_pcx_file, the writer of key S and the command line
//   decode_file  decode_pcx_file: the check of the whole file that F8 and the command
//                line make, then the decoding of pixels and palette
//   decode_image decode_pcx_image alone, over the image data of a file
//   read_pcx     read_pcx mode 1 (palette and image), the reader of the picture view,
//                through the emulated PC's file services
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/storage.h"
#include "files/pcx_reader.h"
#include "files/pcx_writer.h"
#include "installation.h"
#include "pictures.h"
#include "platform/platform.h"

namespace {

using Picture = std::vector<std::uint8_t> (*)();

constexpr std::int64_t picture_bytes = files::pcx_pixel_count + files::pcx_palette_bytes;

files::PcxPixels pixels_of(const std::vector<std::uint8_t>& picture) {
  return files::PcxPixels(picture.data(), files::pcx_pixel_count);
}

files::PcxPalette palette_of(const std::vector<std::uint8_t>& picture) {
  return files::PcxPalette(picture.data() + files::pcx_pixel_count, files::pcx_palette_bytes);
}

std::vector<std::uint8_t> file_of(Picture picture) {
  const std::vector<std::uint8_t> unpacked = picture();
  std::vector<std::uint8_t> file =
      files::encode_pcx_file(pixels_of(unpacked), palette_of(unpacked));
  if (files::check_pcx_file(file) != files::PcxProblem::none) {
    throw std::runtime_error("our own PCX file does not pass the check");
  }
  return file;
}

void count_bytes(benchmark::State& state, const std::vector<std::uint8_t>& file) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * picture_bytes);
  state.counters["file_bytes"] = static_cast<double>(file.size());
}

void encode(benchmark::State& state, Picture picture) {
  const std::vector<std::uint8_t> unpacked = picture();
  std::vector<std::uint8_t> file;
  for (auto _ : state) {
    file = files::encode_pcx_file(pixels_of(unpacked), palette_of(unpacked));
    benchmark::DoNotOptimize(file.data());
    benchmark::ClobberMemory();
  }
  count_bytes(state, file);
}

void decode_file(benchmark::State& state, Picture picture) {
  const std::vector<std::uint8_t> file = file_of(picture);
  const auto decoded = std::make_unique<files::PcxPicture>();
  for (auto _ : state) {
    if (files::decode_pcx_file(file, *decoded) != files::PcxProblem::none) {
      state.SkipWithError("refused");
    }
    benchmark::DoNotOptimize(decoded->pixels.data());
    benchmark::ClobberMemory();
  }
  count_bytes(state, file);
}

void decode_image(benchmark::State& state, Picture picture) {
  const std::vector<std::uint8_t> file = file_of(picture);
  const std::span<const std::uint8_t> data = files::pcx_image_data(file);
  const auto decoded = std::make_unique<files::PcxPicture>();
  for (auto _ : state) {
    const files::PcxDecoding decoding = files::decode_pcx_image(data, decoded->pixels);
    if (decoding.pixels != files::pcx_pixel_count) state.SkipWithError("short");
    benchmark::DoNotOptimize(decoded->pixels.data());
    benchmark::ClobberMemory();
  }
  count_bytes(state, file);
}

void read_pcx(benchmark::State& state, Picture picture) {
  const std::vector<std::uint8_t> file = file_of(picture);
  const bench_support::Installation installation;
  platform::reset_machine();
  const auto created = platform::file_create("BENCH.PCX");
  if (!created) throw std::runtime_error("cannot create BENCH.PCX");
  platform::file_write(*created, file.data(), static_cast<std::uint32_t>(file.size()));
  platform::file_close(*created);
  const files::PcxPixelArea picture_area(core::storage().picture.data(), files::pcx_pixel_count);
  for (auto _ : state) {
    if (files::read_pcx(1, "BENCH   .pcx", picture_area) != files::ReadPcx::done) {
      state.SkipWithError("not read");
    }
    benchmark::DoNotOptimize(picture_area.data());
    benchmark::ClobberMemory();
  }
  count_bytes(state, file);
}

BENCHMARK_CAPTURE(encode, exit_picture, bench_support::exit_picture);
BENCHMARK_CAPTURE(encode, editor_screen, bench_support::editor_screen_picture);
BENCHMARK_CAPTURE(encode, busy, bench_support::busy_picture);
BENCHMARK_CAPTURE(decode_file, exit_picture, bench_support::exit_picture);
BENCHMARK_CAPTURE(decode_file, editor_screen, bench_support::editor_screen_picture);
BENCHMARK_CAPTURE(decode_file, busy, bench_support::busy_picture);
BENCHMARK_CAPTURE(decode_image, exit_picture, bench_support::exit_picture);
BENCHMARK_CAPTURE(decode_image, editor_screen, bench_support::editor_screen_picture);
BENCHMARK_CAPTURE(decode_image, busy, bench_support::busy_picture);
BENCHMARK_CAPTURE(read_pcx, exit_picture, bench_support::exit_picture);
BENCHMARK_CAPTURE(read_pcx, busy, bench_support::busy_picture);

}  // namespace
