// The PCP decoder.
#include "pictures/pcp.h"

#include <algorithm>
#include <optional>

#include "platform/platform.h"

namespace pictures {

namespace {

// Reads fields from the stream, most significant bit first. A field that would need a
// bit past the end is not read; from then on the reader stays run out.
class BitReader {
 public:
  BitReader(std::span<const std::uint8_t> area, std::size_t first_byte, std::size_t end_byte)
      : area_(area), position_(first_byte * 8), end_(end_byte * 8) {}

  std::uint32_t read(int count) {
    if (ran_out_ || position_ + static_cast<std::size_t>(count) > end_) {
      ran_out_ = true;
      return 0;
    }
    std::uint32_t value = 0;
    for (int bit = 0; bit < count; ++bit, ++position_) {
      const std::uint8_t byte = area_[position_ / 8];
      value = (value << 1) | ((byte >> (7 - position_ % 8)) & 1u);
    }
    return value;
  }

  bool ran_out() const { return ran_out_; }
  // The offset of the byte from which the next bit will be read.
  std::size_t next_byte() const { return position_ / 8; }

 private:
  std::span<const std::uint8_t> area_;
  std::size_t position_;
  std::size_t end_;
  bool ran_out_ = false;
};

enum class CodeKind { literal, run, copy };

struct Code {
  CodeKind kind;
  std::size_t length;
  std::size_t distance;  // copies only
  std::uint8_t byte;     // literals and runs
};

Code read_code(BitReader& bits) {
  if (bits.read(1) == 0) {
    return {CodeKind::literal, 1, 0, static_cast<std::uint8_t>(bits.read(8))};
  }
  if (bits.read(1) == 0) {
    const std::uint32_t k = bits.read(3);
    const std::uint32_t extra = bits.read(static_cast<int>(k) + 1);
    const auto byte = static_cast<std::uint8_t>(bits.read(8));
    return {CodeKind::run, pcp_run_base[k + 1] + extra, 0, byte};
  }
  const std::uint32_t k = bits.read(3);
  const std::uint32_t extra = bits.read(static_cast<int>(k) + 4);
  const std::uint32_t more = bits.read(2);
  return {CodeKind::copy, pcp_copy_length_min + more, pcp_copy_base[k] + extra, 0};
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

// One byte at a time, so that a copy longer than its distance repeats what it wrote.
void write_code(const Code& code, std::span<std::uint8_t> area, std::size_t output) {
  for (std::size_t i = 0; i < code.length; ++i) {
    area[output + i] = code.kind == CodeKind::copy ? area[output + i - code.distance] : code.byte;
  }
}

// Unpacks the stream at input[first_byte, end_byte) to the output from offset 0 upward;
// in place, input and output are the same work area.
UnpackResult decode(std::span<const std::uint8_t> input, std::size_t first_byte,
                    std::size_t end_byte, std::span<std::uint8_t> output_area,
                    Placement placement) {
  BitReader bits(input, first_byte, end_byte);
  std::size_t output = 0;
  for (;;) {
    const Code code = read_code(bits);
    if (bits.ran_out()) {
      return {output == pcp_unpacked_bytes ? Unpacked::complete : Unpacked::incomplete, output};
    }
    if (!code_fits(code, output, bits.next_byte(), placement)) return {Unpacked::damaged, output};
    write_code(code, output_area, output);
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
