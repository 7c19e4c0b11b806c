// libpng reports errors by longjmp: the functions that call it keep every C++ object
// that must outlive a jump outside the jump's reach, and hand out results only after
// libpng has returned normally.
#include "cli/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>

namespace cli {

namespace {

// Sheets and pictures of the editor are far smaller; this keeps a PNG that inflates to
// gigabytes out.
constexpr std::uint64_t most_pixels = 4096 * 4096;

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flush_nothing(png_structp) {}

struct Source {
  const Bytes* bytes;
  std::size_t position;
};

void read_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (length > source->bytes->size() - source->position) png_error(png, "the file ends early");
  std::memcpy(data, source->bytes->data() + source->position, length);
  source->position += length;
}

// The message of libpng's last error, kept for the Failure.
void keep_error(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  *text = message;
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// Everything a read needs, allocated before setjmp.
struct ReadState {
  Source source;
  std::string error;
  PngImage image;
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> samples;
  int channels = 0;
  bool too_large = false;
};

// Returns false with state.error set when libpng refuses the file.
bool read_png(ReadState& state) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.error, keep_error, ignore_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &state.source, read_bytes);
  png_read_info(png, info);
  if (static_cast<std::uint64_t>(png_get_image_width(png, info)) * png_get_image_height(png, info) >
      most_pixels) {
    state.too_large = true;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const int bit_depth = png_get_bit_depth(png, info);
  const int colour_type = png_get_color_type(png, info);
  // Of a 16-bit sample the high byte counts, as image programs take it.
  if (bit_depth == 16) png_set_strip_16(png);
  PngImage& image = state.image;
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.indexed = colour_type == PNG_COLOR_TYPE_PALETTE;
  if (image.indexed) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    for (int k = 0; k < count; ++k) {
      image.palette.push_back({entries[k].red, entries[k].green, entries[k].blue});
    }
    png_set_packing(png);
  } else {
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
      png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  state.channels = png_get_channels(png, info);
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  state.samples.resize(row_bytes * static_cast<std::size_t>(image.height));
  state.rows.resize(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < state.rows.size(); ++y) state.rows[y] = &state.samples[y * row_bytes];
  png_read_image(png, state.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct WriteState {
  Bytes out;
  std::string error;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  std::vector<png_bytep> rows;
};

bool write_png(const IndexedImage& image, WriteState& state) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state.error, keep_error, ignore_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &state.out, append_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, state.palette.data(), static_cast<int>(state.palette.size()));
  if (!state.alpha.empty()) {
    png_set_tRNS(png, info, state.alpha.data(), static_cast<int>(state.alpha.size()), nullptr);
  }
  // Palette pictures pack best unfiltered. Level 3 packs our pictures within a third of
  // level 6's size (noisy ones smaller) in a little over half its time, most of the
  // time of a conversion; a window of 8 KB (25 rows of a screen) and a smaller hash
  // table need a quarter of zlib's usual 256 KB, a fifth of the pages a conversion
  // touches, for a few per cent of size.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_set_compression_mem_level(png, 6);
  png_set_compression_window_bits(png, 13);
  png_write_info(png, info);
  png_write_image(png, state.rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Bytes encode_png(const IndexedImage& image) {
  WriteState state;
  for (const Rgb& colour : image.palette) {
    state.palette.push_back({colour.red, colour.green, colour.blue});
  }
  if (image.transparent) {
    state.alpha.assign(static_cast<std::size_t>(*image.transparent) + 1, 0xFF);
    state.alpha.back() = 0;
  }
  auto* pixels = const_cast<std::uint8_t*>(image.pixels.data());
  for (int y = 0; y < image.height; ++y) {
    state.rows.push_back(pixels +
                         static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width));
  }
  if (!write_png(image, state)) throw std::runtime_error("libpng: " + state.error);
  return std::move(state.out);
}

bool is_png(const Bytes& bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

PngImage decode_png(const Bytes& bytes, const std::filesystem::path& name) {
  if (!is_png(bytes)) throw Failure(name, "not a PNG file");
  ReadState state;
  state.source = {&bytes, 0};
  if (!read_png(state)) {
    if (state.too_large) throw Failure(name, "too large a picture (at most 4096 x 4096 pixels)");
    throw Failure(name, "damaged PNG: " + state.error);
  }
  PngImage& image = state.image;
  const auto count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (image.indexed) {
    image.indices = std::move(state.samples);
    if (image.palette.empty())
      throw Failure(name, "damaged PNG: an indexed picture without a palette");
    const auto highest = *std::max_element(image.indices.begin(), image.indices.end());
    if (highest >= image.palette.size()) {
      throw Failure(name, "damaged PNG: index " + std::to_string(highest) +
                              " beyond its palette of " + std::to_string(image.palette.size()));
    }
    return std::move(image);
  }
  image.rgba.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* sample = &state.samples[i * 4];
    image.rgba[i] = {sample[0], sample[1], sample[2], sample[3]};
  }
  return std::move(image);
}

}  // namespace cli
