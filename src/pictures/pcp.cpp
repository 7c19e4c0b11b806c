// The PCP decoder.
#include "pictures/pcp.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/platform.h"

namespace pictures {

namespace {

enum class CodeKind { literal, run, copy };

struct Code {
  CodeKind kind;
  int bits;  // the length of the whole code in the stream
  std::size_t length;
  std::size_t distance;  // copies only
  std::uint8_t byte;     // literals and runs
};

// The longest code, a run with k = 7, takes 2 + 3 + 8 + 8 bits; a peek of 25 bits holds
// any code whole.
constexpr int peek_bits = 25;

// The stream's bits from the bit position on, most significant first, as the top bits
// of a word. Bits past the end of the area read as 0.
std::uint32_t peek(std::span<const std::uint8_t> area, std::size_t position) {
  const std::size_t byte = position / 8;
  std::uint32_t word = 0;
  if (byte + 4 <= area.size()) {
    // One load of the four bytes, most significant first.
    std::memcpy(&word, area.data() + byte, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  } else {
    for (std::size_t i = 0; i < 4; ++i) {
      word = (word << 8) | (byte + i < area.size() ? area[byte + i] : 0u);
    }
  }
  return word << (position % 8);
}

// The field of count bits that starts at bit offset first of the peeked word.
std::uint32_t field(std::uint32_t word, int first, int count) {
  return (word << first) >> (32 - count);
}

// The code at the top of the peeked word. Its length in bits comes from its own leading
// fields, so when bits run past the end of the stream only the fields within it count:
// a code that ends past the end is the same run out code whatever the missing bits are.
Code read_code(std::uint32_t word) {
  if (field(word, 0, 1) == 0) {
    return {CodeKind::literal, 9, 1, 0, static_cast<std::uint8_t>(field(word, 1, 8))};
  }
  const int k = static_cast<int>(field(word, 2, 3));
  if (field(word, 1, 1) == 0) {
    const std::uint32_t extra = field(word, 5, k + 1);
    const auto byte = static_cast<std::uint8_t>(field(word, 6 + k, 8));
    return {CodeKind::run, 14 + k, pcp_run_base[k + 1] + extra, 0, byte};
  }
  const std::uint32_t extra = field(word, 5, k + 4);
  const std::uint32_t more = field(word, 9 + k, 2);
  return {CodeKind::copy, 11 + k, pcp_copy_length_min + more, pcp_copy_base[k] + extra, 0};
}

enum class Placement { in_place, apart };

// A code may write only inside the picture, only from bytes already written, and in
// place only below the unread input.
bool code_fits(const Code& code, std::size_t output, std::size_t next_input_byte,
               Placement placement) {
  const std::size_t end = output + code.length;
  if (end > pcp_unpacked_bytes) return false;
  if (placement == Placement::in_place && end > next_input_byte) return false;
  return code.kind != CodeKind::copy || code.distance <= output;
}

// A copy goes one byte at a time, so that a copy longer than its distance repeats what
// it wrote.
void write_code(const Code& code, std::span<std::uint8_t> area, std::size_t output) {
  switch (code.kind) {
    case CodeKind::literal:
      area[output] = code.byte;
      return;
    case CodeKind::run:
      std::fill_n(area.begin() + static_cast<std::ptrdiff_t>(output), code.length, code.byte);
      return;
    case CodeKind::copy:
      for (std::size_t i = 0; i < code.length; ++i) {
        area[output + i] = area[output + i - code.distance];
      }
      return;
  }
}

// A run of two to five bytes, the commonest run of a busy picture, without a call to
// fill it and without a branch on its length, which such a picture would make the
// processor guess wrong: two bytes at each end and the middle one cover just its bytes.
void write_short_run(std::uint8_t byte, std::size_t length, std::uint8_t* output) {
  output[0] = byte;
  output[1] = byte;
  output[length / 2] = byte;
  output[length - 2] = byte;
  output[length - 1] = byte;
}

// Unpacks the stream at input[first_byte, end_byte) to the output from offset 0 upward.
// In place, input and output are the same work area: the output never reaches the byte
// the next code starts in, so the stream is read from the area as it is written.
UnpackResult decode(std::span<const std::uint8_t> input, std::size_t first_byte,
                    std::size_t end_byte, std::span<std::uint8_t> output_area,
                    Placement placement) {
  static_assert(peek_bits <= 32 - 7, "a peek at any bit offset of a byte holds a whole code");
  std::size_t position = first_byte * 8;
  const std::size_t end = end_byte * 8;
  std::size_t output = 0;
  for (;;) {
    std::uint32_t word = peek(input, position);
    // Literals, the commonest codes of a busy picture, go straight, without the fields
    // of the other codes; each is checked as any code is.
    while ((word >> 31) == 0) {
      const std::size_t next = position + 9;
      if (next > end) {
        return {output == pcp_unpacked_bytes ? Unpacked::complete : Unpacked::incomplete, output};
      }
      if (output + 1 > pcp_unpacked_bytes ||
          (placement == Placement::in_place && output + 1 > next / 8)) {
        return {Unpacked::damaged, output};
      }
      output_area[output++] = static_cast<std::uint8_t>(word >> 23);
      position = next;
      word = peek(input, position);
    }
    const Code code = read_code(word);
    if (position + static_cast<std::size_t>(code.bits) > end) {
      return {output == pcp_unpacked_bytes ? Unpacked::complete : Unpacked::incomplete, output};
    }
    position += static_cast<std::size_t>(code.bits);
    if (!code_fits(code, output, position / 8, placement)) return {Unpacked::damaged, output};
    if (code.kind == CodeKind::run && code.length <= 5) {
      write_short_run(code.byte, code.length, output_area.data() + output);
    } else {
      write_code(code, output_area, output);
    }
    output += code.length;
  }
}

UnpackResult decode_in_place(std::span<std::uint8_t> area, std::size_t first_byte,
                             std::size_t end_byte) {
  return decode(area, first_byte, end_byte, area, Placement::in_place);
}

std::optional<platform::FileHandle> open_picture(std::string_view file_name) {
  std::optional<platform::FileHandle> file = platform::file_open(file_name, platform::Access::read);
  if (!file) file = platform::file_open_program_data(file_name);
  return file;
}

std::optional<std::uint32_t> file_size(platform::FileHandle file) {
  const std::optional<std::uint32_t> size = platform::file_seek(file, 0, platform::SeekFrom::end);
  if (!size || !platform::file_seek(file, 0, platform::SeekFrom::start)) return std::nullopt;
  return size;
}

}  // namespace

UnpackResult unpack_pcp(std::string_view file_name,
                        std::span<std::uint8_t, pcp_work_area_bytes> work_area) {
  const std::optional<platform::FileHandle> file = open_picture(file_name);
  if (!file) return {Unpacked::not_read, 0};
  const std::optional<std::uint32_t> size = file_size(*file);
  if (!size || *size > pcp_stream_end) {
    platform::file_close(*file);
    return {Unpacked::not_read, 0};
  }
  const std::size_t first_byte = pcp_stream_end - *size;
  const std::optional<std::uint32_t> count =
      platform::file_read(*file, work_area.data() + first_byte, *size);
  platform::file_close(*file);
  if (!count) return {Unpacked::not_read, 0};
  return decode_in_place(work_area, first_byte, first_byte + std::min(*count, *size));
}

UnpackResult unpack_pcp_stream(std::span<const std::uint8_t> stream,
                               std::span<std::uint8_t, pcp_work_area_bytes> work_area) {
  if (stream.size() > pcp_stream_end) return {Unpacked::not_read, 0};
  const std::size_t first_byte = pcp_stream_end - stream.size();
  std::copy(stream.begin(), stream.end(), work_area.begin() + first_byte);
  return decode_in_place(work_area, first_byte, pcp_stream_end);
}

UnpackResult unpack_pcp_apart(std::span<const std::uint8_t> stream,
                              std::span<std::uint8_t, pcp_unpacked_bytes> output) {
  return decode(stream, 0, stream.size(), output, Placement::apart);
}

}  // namespace pictures
