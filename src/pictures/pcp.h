// The PCP packed picture: a bit stream of literals, byte runs and back-references that
// unpacks to a 320 x 200 picture and its palette.
//
// The stream is read from the most significant bit of each byte down. Codes:
//   literal  0   b:8                   the byte b
//   run      10  k:3 e:k+1 b:8         the byte b, 2^(k+1) + e times
//   copy     11  k:3 e:k+4 m:2         m + 2 bytes from distance base[k] + e behind
// There is no end code: decoding stops at the first code that runs past the last byte.
//
// The decoder works in place: the stream sits at the top of the work area, ending at
// offset 64,800, and the output grows from offset 0 towards it. A stream that a writer
// made keeps its output below the unread input after every code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pictures {

constexpr std::size_t pcp_pixel_bytes = 64000;
constexpr std::size_t pcp_palette_bytes = 768;
constexpr std::size_t pcp_unpacked_bytes = pcp_pixel_bytes + pcp_palette_bytes;
// The packed stream ends here in the work area, so a file has at most this many bytes.
constexpr std::size_t pcp_stream_end = 64800;
constexpr std::size_t pcp_work_area_bytes = 64832;

using PcpWorkArea = std::array<std::uint8_t, pcp_work_area_bytes>;

// Code lengths and distances.
constexpr int pcp_run_length_max = 511;
constexpr int pcp_copy_length_min = 2;
constexpr int pcp_copy_length_max = 5;
constexpr int pcp_copy_distance_min = 3;
constexpr int pcp_copy_distance_max = 4082;
// clang-format off
constexpr std::array<std::uint16_t, 9> pcp_run_base = {0, 2, 4, 8, 16, 32, 64, 128, 256};
constexpr std::array<std::uint16_t, 8> pcp_copy_base = {3, 19, 51, 115, 243, 499, 1011, 2035};
// clang-format on

enum class Unpacked {
  complete,    // exactly the 64,768 bytes of a picture and its palette
  incomplete,  // the stream ended before the picture was complete
  damaged,     // a code reached before the start, past the end or into unread input
  not_read,    // the file could not be opened or read, or is too long
};

struct UnpackResult {
  Unpacked status;
  std::size_t bytes_written;  // output bytes from offset 0 of the work area
};

// Opens the file (in the current directory, else in the program's data directory, as
// start-up finds it) and unpacks it into the work area. When the file cannot be opened
// the work area keeps whatever it held. Decoding stops at a code that would write
// outside the picture or over unread input; nothing of that code is written.
UnpackResult unpack_pcp(std::string_view file_name,
                        std::span<std::uint8_t, pcp_work_area_bytes> work_area);

// The same for a stream held in memory: it is placed at the top of the work area first.
UnpackResult unpack_pcp_stream(std::span<const std::uint8_t> stream,
                               std::span<std::uint8_t, pcp_work_area_bytes> work_area);

// The same codes for a stream kept apart from its output, without the in-place
// condition: a stream that unpacks here but not in place is one that a writer packed
// without minding where the decoder keeps it.
UnpackResult unpack_pcp_apart(std::span<const std::uint8_t> stream,
                              std::span<std::uint8_t, pcp_unpacked_bytes> output);

}  // namespace pictures
