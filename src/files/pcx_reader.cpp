// The PCX run-length decoder, the check of a whole file, and read_pcx.
#include "files/pcx_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/platform.h"

namespace files {

namespace {

constexpr std::uint8_t first_count_byte = 193;
// The decoder's fast loop: the bytes it looks at together, and the pixels that a code
// writes at once.
constexpr std::size_t window = 16;
constexpr std::size_t block = 16;

// Bit k set when in[k], k < 16, is a count byte.
std::uint32_t count_bytes(const std::uint8_t* in) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i counts = _mm_cmpeq_epi8(
      _mm_max_epu8(bytes, _mm_set1_epi8(static_cast<char>(first_count_byte))), bytes);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(counts));
#else
  std::uint32_t counts = 0;
  for (std::size_t k = 0; k < window; ++k) {
    counts |= static_cast<std::uint32_t>(in[k] >= first_count_byte) << k;
  }
  return counts;
#endif
}
constexpr std::size_t reader_buffer_bytes = 1000;
// Header and palette: a file shorter than this holds neither completely.
constexpr std::uint32_t header_and_palette = pcx_header_bytes + pcx_palette_bytes;

// Takes the bytes in blocks of any length; a count at the end of one block takes the
// first byte of the next as its value. Pixels go to the destination when there is one,
// up to the limit; beyond it they are only noted.
class RunDecoder {
 public:
  explicit RunDecoder(std::uint8_t* destination) : destination_(destination) {}

  // Returns how many of the bytes it took: all of them, or those up to the one that
  // filled the picture, since further bytes can only ask for more than it holds.
  std::size_t feed(std::span<const std::uint8_t> bytes) {
    return destination_ != nullptr ? feed<true>(bytes) : feed<false>(bytes);
  }

  bool full() const { return pixels_ == pcx_pixel_count; }
  PcxDecoding result() const { return {pixels_, overran_}; }

 private:
  template <bool store>
  std::size_t feed(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* in = bytes.data();
    const std::uint8_t* const end = in + bytes.size();
    if (count_ != 0 && in != end && !full()) {
      write<store>(*in++, count_);
      count_ = 0;
    }
    std::size_t pixels = pixels_;
    // Far from the ends of the bytes and of the picture, the codes go eight at a time:
    // eight codes take at most the 16 bytes of a window, and which of those are counts
    // is found for the whole window at once, so the walk from code to code waits on no
    // load and no branch. Each code writes a block of its value, longer than most runs:
    // the pixels of the block beyond the run are written again by the codes that
    // follow, since the 32 bytes or more behind a code give at least 16 pixels (a code
    // takes one byte or two) or fill the picture. No run reaches the end of the picture
    // here.
    constexpr std::ptrdiff_t ahead = window + 2 * block + 2;
    constexpr std::size_t codes = window / 2;
    constexpr std::size_t last_start = pcx_pixel_count - codes * pcx_longest_run;
    while (end - in >= ahead && pixels < last_start) {
      const std::uint32_t counts = count_bytes(in);
      std::size_t at = 0;
      for (std::size_t k = 0; k < codes; ++k) {
        const std::size_t run = (counts >> at) & 1u;
        const std::uint8_t value = in[at + run];
        // 1 for a pixel, the count for a run: a mask rather than a branch, which the
        // mix of kinds in a busy picture would mispredict.
        const std::size_t times =
            1u + ((std::size_t{in[at]} - first_count_byte) & (std::size_t{0} - run));
        if constexpr (store) {
          std::memset(destination_ + pixels, value, block);
          if (times > block) std::memset(destination_ + pixels + block, value, times - block);
        }
        pixels += times;
        at += 1 + run;
      }
      in += at;
    }
    // The rest exactly, a code at a time.
    while (in != end && pixels != pcx_pixel_count) {
      const std::uint8_t byte = *in++;
      if (byte < first_count_byte) {
        if constexpr (store) destination_[pixels] = byte;
        ++pixels;
        continue;
      }
      if (in == end) {
        count_ = byte - 192u;
        break;
      }
      pixels_ = pixels;
      write<store>(*in++, byte - 192u);
      pixels = pixels_;
    }
    pixels_ = pixels;
    return static_cast<std::size_t>(in - bytes.data());
  }

  template <bool store>
  void write(std::uint8_t value, std::size_t times) {
    const std::size_t fitting = std::min(times, pcx_pixel_count - pixels_);
    if (fitting < times) overran_ = true;
    if constexpr (store) std::memset(destination_ + pixels_, value, fitting);
    pixels_ += fitting;
  }

  std::uint8_t* destination_;
  std::size_t pixels_ = 0;
  std::size_t count_ = 0;
  bool overran_ = false;
};

PcxDecoding decode(std::span<const std::uint8_t> data, std::uint8_t* destination) {
  RunDecoder decoder(destination);
  const std::size_t taken = decoder.feed(data);
  PcxDecoding result = decoder.result();
  // The picture is full: what follows overruns it unless it is a lone count byte,
  // which yields nothing without its value.
  const std::size_t rest = data.size() - taken;
  if (decoder.full() && (rest >= 2 || (rest == 1 && data[taken] < first_count_byte))) {
    result.overran = true;
  }
  return result;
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

constexpr std::uint8_t uncompressed = 0;
constexpr std::uint8_t run_length_encoded = 1;

bool is_uncompressed(std::span<const std::uint8_t> file) {
  return file[2] == uncompressed;
}

// Everything the check of a file looks at but the image data.
PcxProblem check_pcx_layout(std::span<const std::uint8_t> file) {
  const PcxProblem header = check_pcx_header(file);
  if (header != PcxProblem::none) return header;
  if (file.size() > pcx_largest_file) return PcxProblem::damaged;
  if (file.size() < pcx_header_bytes + 1 + pcx_palette_bytes ||
      file[file.size() - pcx_palette_bytes - 1] != pcx_palette_mark) {
    return PcxProblem::no_palette;
  }
  return PcxProblem::none;
}

// Image data that gives exactly the 64,000 pixels.
bool whole_picture(const PcxDecoding& decoding) {
  return !decoding.overran && decoding.pixels == pcx_pixel_count;
}

// The reading state of read_pcx: the file, the bytes of image data and the mark behind
// it, and the reader buffer.
struct ReaderState {
  platform::FileHandle handle = 0;
  std::uint32_t remaining = 0;
  std::array<std::uint8_t, reader_buffer_bytes> buffer{};
};
ReaderState reader;

// The image data through the reader buffer, a buffer at a time, until the picture is
// full, the data ends or a read gives nothing. The last byte, the mark before the
// palette, is read but not decoded.
void read_image(PcxPixelArea destination) {
  platform::file_seek(reader.handle, static_cast<std::int32_t>(pcx_header_bytes),
                      platform::SeekFrom::start);
  RunDecoder decoder(destination.data());
  while (reader.remaining > 0 && !decoder.full()) {
    const std::optional<std::uint32_t> count =
        platform::file_read(reader.handle, reader.buffer.data(), reader_buffer_bytes);
    if (!count || *count == 0) return;
    const std::uint32_t taken = std::min(*count, reader.remaining);
    const std::uint32_t image = std::min(taken, reader.remaining - 1);
    decoder.feed(std::span<const std::uint8_t>(reader.buffer.data(), image));
    reader.remaining -= taken;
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

PcxProblem check_pcx_header(std::span<const std::uint8_t> file) {
  if (file.size() < pcx_header_bytes) return PcxProblem::not_pcx;
  if (file[0] != 10 || !known_version(file[1]) ||
      (file[2] != uncompressed && file[2] != run_length_encoded)) {
    return PcxProblem::not_pcx;
  }
  if (!is_320x200x256(file.first(pcx_header_bytes))) return PcxProblem::not_320x200;
  return PcxProblem::none;
}

PcxDecoding decode_pcx_pixels(std::span<const std::uint8_t> file, std::uint8_t* destination) {
  const std::span<const std::uint8_t> data = pcx_image_data(file);
  if (!is_uncompressed(file)) return decode(data, destination);
  // One byte a pixel, 320 to a line.
  const std::size_t pixels = std::min(data.size(), pcx_pixel_count);
  if (destination != nullptr) std::copy_n(data.begin(), pixels, destination);
  return {pixels, data.size() > pcx_pixel_count};
}

PcxDecoding count_pcx_pixels(std::span<const std::uint8_t> data) {
  return decode(data, nullptr);
}

PcxProblem check_pcx_file(std::span<const std::uint8_t> file) {
  const PcxProblem problem = check_pcx_layout(file);
  if (problem != PcxProblem::none) return problem;
  return whole_picture(decode_pcx_pixels(file, nullptr)) ? PcxProblem::none : PcxProblem::damaged;
}

std::span<const std::uint8_t> pcx_image_data(std::span<const std::uint8_t> file) {
  return file.subspan(pcx_header_bytes, file.size() - pcx_header_bytes - 1 - pcx_palette_bytes);
}

std::span<const std::uint8_t, pcx_palette_bytes> pcx_file_palette(
    std::span<const std::uint8_t> file) {
  return file.last<pcx_palette_bytes>();
}

PcxProblem decode_pcx_file(std::span<const std::uint8_t> file, PcxPicture& picture) {
  const PcxProblem problem = check_pcx_layout(file);
  if (problem != PcxProblem::none) return problem;
  // One pass over the image data, into a picture of its own that becomes the caller's
  // only when it is whole.
  const auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(pcx_pixel_count);
  if (!whole_picture(decode_pcx_pixels(file, pixels.get()))) return PcxProblem::damaged;
  std::copy_n(pixels.get(), pcx_pixel_count, picture.pixels.begin());
  const auto palette = pcx_file_palette(file);
  std::copy(palette.begin(), palette.end(), picture.palette.begin());
  return PcxProblem::none;
}

ReadPcx read_pcx(std::uint8_t mode, std::string_view file_name, PcxPixelArea destination) {
  return read_pcx(mode, platform::file_open(file_name, platform::Access::read), destination);
}

ReadPcx read_pcx(std::uint8_t mode, std::optional<platform::FileHandle> file,
                 PcxPixelArea destination) {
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
