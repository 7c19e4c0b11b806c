// The PCX run-length decoder, the check of a whole file, and read_pcx.
#include "files/pcx_reader.h"

#include <algorithm>
#include <optional>

#include "platform/platform.h"

namespace files {

namespace {

constexpr std::uint8_t first_count_byte = 193;
constexpr std::size_t reader_buffer_bytes = 1000;
// Header and palette: a file shorter than this holds neither completely.
constexpr std::uint32_t header_and_palette = pcx_header_bytes + pcx_palette_bytes;

// Takes the bytes one at a time; a count waits for its value. Pixels go to the
// destination when there is one, up to the limit; beyond it they are only noted.
class RunDecoder {
 public:
  explicit RunDecoder(std::uint8_t* destination) : destination_(destination) {}

  // False once the picture is full: further bytes can only ask for more than it holds.
  bool feed(std::uint8_t byte) {
    if (count_ == 0 && byte >= first_count_byte) {
      count_ = byte - 192;
      return !full();
    }
    write(byte, count_ == 0 ? 1 : count_);
    count_ = 0;
    return !full();
  }

  PcxDecoding result() const { return {pixels_, overran_}; }

 private:
  bool full() const { return pixels_ == pcx_pixel_count; }

  void write(std::uint8_t value, std::size_t times) {
    const std::size_t fitting = std::min(times, pcx_pixel_count - pixels_);
    if (fitting < times) overran_ = true;
    if (destination_ != nullptr) std::fill_n(destination_ + pixels_, fitting, value);
    pixels_ += fitting;
  }

  std::uint8_t* destination_;
  std::size_t pixels_ = 0;
  std::size_t count_ = 0;
  bool overran_ = false;
};

PcxDecoding decode(std::span<const std::uint8_t> data, std::uint8_t* destination) {
  RunDecoder decoder(destination);
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (!decoder.feed(data[i])) {
      // The picture is full: what follows overruns it unless it is a lone count byte,
      // which yields nothing without its value.
      PcxDecoding result = decoder.result();
      const std::size_t rest = data.size() - i - 1;
      if (rest >= 2 || (rest == 1 && data[i + 1] < first_count_byte)) result.overran = true;
      return result;
    }
  }
  return decoder.result();
}

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

bool known_version(std::uint8_t version) {
  return version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
}

bool is_320x200x256(std::span<const std::uint8_t> header) {
  const int x_min = word_at(header, 4), y_min = word_at(header, 6);
  const int x_max = word_at(header, 8), y_max = word_at(header, 10);
  return header[3] == 8 && header[65] == 1 && x_max - x_min + 1 == pcx_width &&
         y_max - y_min + 1 == pcx_height && word_at(header, 66) == pcx_width;
}

// The reading state of read_pcx: the file, the image bytes still to take, and the
// reader buffer with what is left in it.
struct ReaderState {
  platform::FileHandle handle = 0;
  std::uint32_t remaining = 0;
  std::array<std::uint8_t, reader_buffer_bytes> buffer{};
  std::size_t fill = 0;
  std::size_t position = 0;
};
ReaderState reader;

// The next image byte; nothing at the end of the image data (the byte that brings the
// count to 0 is the mark before the palette and is dropped) or when a read gives none.
std::optional<std::uint8_t> fetch() {
  if (reader.remaining == 0) return std::nullopt;
  if (reader.position == reader.fill) {
    const std::optional<std::uint32_t> count =
        platform::file_read(reader.handle, reader.buffer.data(), reader_buffer_bytes);
    if (!count || *count == 0) return std::nullopt;
    reader.fill = *count;
    reader.position = 0;
  }
  const std::uint8_t byte = reader.buffer[reader.position++];
  if (--reader.remaining == 0) return std::nullopt;
  return byte;
}

void read_image(PcxPixelArea destination) {
  platform::file_seek(reader.handle, static_cast<std::int32_t>(pcx_header_bytes),
                      platform::SeekFrom::start);
  reader.fill = 0;
  reader.position = 0;
  RunDecoder decoder(destination.data());
  for (std::optional<std::uint8_t> byte = fetch(); byte && decoder.feed(*byte); byte = fetch()) {
  }
}

bool read_palette(std::uint32_t size) {
  platform::file_seek(reader.handle, static_cast<std::int32_t>(size - pcx_palette_bytes),
                      platform::SeekFrom::start);
  const std::optional<std::uint32_t> count =
      platform::file_read(reader.handle, reader.buffer.data(), pcx_palette_bytes);
  return count && *count == pcx_palette_bytes;
}

void divide_palette_by_4() {
  for (std::size_t i = 0; i < pcx_palette_bytes; ++i) reader.buffer[i] >>= 2;
}

ReadPcx finish(ReadPcx result) {
  platform::file_close(reader.handle);
  return result;
}

}  // namespace

PcxDecoding decode_pcx_image(std::span<const std::uint8_t> data, PcxPixelArea picture) {
  return decode(data, picture.data());
}

PcxDecoding count_pcx_pixels(std::span<const std::uint8_t> data) {
  return decode(data, nullptr);
}

PcxProblem check_pcx_file(std::span<const std::uint8_t> file) {
  if (file.size() < pcx_header_bytes) return PcxProblem::not_pcx;
  if (file[0] != 10 || !known_version(file[1]) || file[2] != 1) return PcxProblem::not_pcx;
  if (!is_320x200x256(file.first(pcx_header_bytes))) return PcxProblem::not_320x200;
  if (file.size() > pcx_largest_file) return PcxProblem::damaged;
  if (file.size() < pcx_header_bytes + 1 + pcx_palette_bytes ||
      file[file.size() - pcx_palette_bytes - 1] != pcx_palette_mark) {
    return PcxProblem::no_palette;
  }
  const PcxDecoding decoding = count_pcx_pixels(pcx_image_data(file));
  if (decoding.overran || decoding.pixels != pcx_pixel_count) return PcxProblem::damaged;
  return PcxProblem::none;
}

std::span<const std::uint8_t> pcx_image_data(std::span<const std::uint8_t> file) {
  return file.subspan(pcx_header_bytes, file.size() - pcx_header_bytes - 1 - pcx_palette_bytes);
}

std::span<const std::uint8_t, pcx_palette_bytes> pcx_file_palette(
    std::span<const std::uint8_t> file) {
  return file.last<pcx_palette_bytes>();
}

PcxProblem decode_pcx_file(std::span<const std::uint8_t> file, PcxPicture& picture) {
  const PcxProblem problem = check_pcx_file(file);
  if (problem != PcxProblem::none) return problem;
  decode_pcx_image(pcx_image_data(file), picture.pixels);
  const auto palette = pcx_file_palette(file);
  std::copy(palette.begin(), palette.end(), picture.palette.begin());
  return PcxProblem::none;
}

ReadPcx read_pcx(std::uint8_t mode, std::string_view file_name, PcxPixelArea destination) {
  const std::optional<platform::FileHandle> file =
      platform::file_open(file_name, platform::Access::read);
  if (!file) return ReadPcx::open_failed;
  reader.handle = *file;
  const std::optional<std::uint32_t> size =
      platform::file_seek(reader.handle, 0, platform::SeekFrom::end);
  if (!size || *size < header_and_palette) return finish(ReadPcx::too_short);
  if (mode != 0) {
    if (!read_palette(*size)) return finish(ReadPcx::too_short);
    if (mode != 2) divide_palette_by_4();
    if (mode != 2 && mode != 3) platform::set_palette_block(0, 256, reader.buffer.data());
    if (mode >= 2 && mode <= 4) return finish(ReadPcx::done);
  }
  reader.remaining = *size - header_and_palette;
  read_image(destination);
  return finish(ReadPcx::done);
}

std::span<const std::uint8_t, pcx_palette_bytes> pcx_reader_palette() {
  return std::span<const std::uint8_t, pcx_palette_bytes>(reader.buffer.data(), pcx_palette_bytes);
}

void reset_pcx_reader_state() {
  reader = ReaderState{};
}

}  // namespace files
