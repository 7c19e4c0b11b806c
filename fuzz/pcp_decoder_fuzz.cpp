// Feeds arbitrary bytes to the PCP decoder as a packed stream.
//
// The decoder works in place: the stream at the top of the work area, the output
// growing from offset 0 towards it. Whatever the bytes, it must write only its output
// and leave the unread input, the rest of the work area and everything beyond it alone,
// and its output must agree with a plain decoder that keeps input and output apart.
// The same bytes as dorn.pcp in a private directory must unpack the same way.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz_support.h"
#include "pictures/pcp.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

using fuzz_support::check;
using fuzz_support::write_platform_file;

constexpr std::uint8_t sentinel = 0xEE;

// A plain reading of the format, output apart from input.
enum class Stop { ran_out, bad_copy, too_long };
struct Plain {
  std::vector<std::uint8_t> output;
  Stop stop;
};

Plain plain_decode(const std::uint8_t* data, std::size_t size) {
  Plain plain{{}, Stop::ran_out};
  std::size_t bit = 0;
  const std::size_t bits = size * 8;
  bool out_of_bits = false;
  auto read = [&](int count) -> std::uint32_t {
    if (bit + static_cast<std::size_t>(count) > bits) {
      out_of_bits = true;
      return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++bit) {
      value = (value << 1) | ((data[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return value;
  };
  for (;;) {
    std::size_t length = 0;
    std::size_t distance = 0;
    std::uint8_t byte = 0;
    if (read(1) == 0) {
      byte = static_cast<std::uint8_t>(read(8));
      length = 1;
    } else if (read(1) == 0) {
      const std::uint32_t k = read(3);
      const std::uint32_t extra = read(static_cast<int>(k) + 1);
      byte = static_cast<std::uint8_t>(read(8));
      length = (std::size_t{2} << k) + extra;
    } else {
      const std::uint32_t k = read(3);
      const std::uint32_t extra = read(static_cast<int>(k) + 4);
      length = 2 + read(2);
      distance = pictures::pcp_copy_base[k] + extra;
    }
    if (out_of_bits) return plain;
    if (plain.output.size() + length > pictures::pcp_unpacked_bytes) {
      plain.stop = Stop::too_long;
      return plain;
    }
    if (distance > plain.output.size()) {
      plain.stop = Stop::bad_copy;
      return plain;
    }
    for (std::size_t i = 0; i < length; ++i) {
      plain.output.push_back(distance ? plain.output[plain.output.size() - distance] : byte);
    }
  }
}

void check_work_area(const std::uint8_t* data, std::size_t size, const pictures::PcpWorkArea& area,
                     const pictures::UnpackResult& result) {
  if (size > pictures::pcp_stream_end) {
    check(result.status == pictures::Unpacked::not_read, "a stream too long is not read");
    check(std::all_of(area.begin(), area.end(), [](std::uint8_t v) { return v == sentinel; }),
          "a stream too long writes nothing");
    return;
  }
  const std::size_t written = result.bytes_written;
  check(written <= pictures::pcp_unpacked_bytes, "at most a picture and its palette");
  check(
      (result.status == pictures::Unpacked::complete) ==
          (written == pictures::pcp_unpacked_bytes && result.status != pictures::Unpacked::damaged),
      "complete exactly with a whole picture");
  const std::size_t first_byte = pictures::pcp_stream_end - size;
  for (std::size_t i = written; i < first_byte; ++i) {
    check(area[i] == sentinel, "nothing written between the output and the stream");
  }
  for (std::size_t i = std::max(written, first_byte); i < pictures::pcp_stream_end; ++i) {
    check(area[i] == data[i - first_byte], "unread input stays");
  }
  for (std::size_t i = pictures::pcp_stream_end; i < area.size(); ++i) {
    check(area[i] == sentinel, "nothing written beyond the stream");
  }
  const Plain plain = plain_decode(data, size);
  check(plain.output.size() >= written, "the plain decoder goes at least as far");
  check(std::equal(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(written),
                   plain.output.begin()),
        "both decoders give the same bytes");
  if (result.status != pictures::Unpacked::damaged) {
    check(plain.stop == Stop::ran_out && plain.output.size() == written,
          "both decoders stop at the end of the stream");
  }
}

}  // namespace

// Once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_private_directory();
  platform::reset_machine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto area = std::make_unique<pictures::PcpWorkArea>();
  area->fill(sentinel);
  const pictures::UnpackResult result =
      pictures::unpack_pcp_stream(std::span<const std::uint8_t>(data, size), *area);
  check_work_area(data, size, *area, result);

  if (!write_platform_file("FUZZ.PCP", data, size)) std::abort();
  const auto from_file = std::make_unique<pictures::PcpWorkArea>();
  from_file->fill(sentinel);
  const pictures::UnpackResult file_result = pictures::unpack_pcp("FUZZ.PCP", *from_file);
  check(file_result.status == result.status && file_result.bytes_written == result.bytes_written,
        "the file unpacks as the stream does");
  check(*from_file == *area, "the file unpacks to the same work area");
  check(platform::machine().dos.files.empty(), "the file is closed");
  return 0;
}
