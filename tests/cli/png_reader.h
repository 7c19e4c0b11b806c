// A PNG reader for the tests, on libpng's own low-level calls and apart from the
// program's reader: the header, the palette, tRNS and the rows exactly as stored.
// Also writes the true-colour and 16-bit PNGs that the program has no writer for.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cli_testing {

// The picture as the file stores it, filled in by read_stored_png. Check read first: after a
// failure the vectors may be empty or hold only part of the picture.
struct StoredPng {
  bool read = false;
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> alpha;    // tRNS of a palette picture
  std::vector<std::uint8_t> samples;  // rows back to back, as stored
  // Length of one stored row. With 8-bit indices it equals the width; at lower depths several
  // pixels share a byte.
  std::size_t row_bytes = 0;

  // Valid only for pictures of one byte a pixel, such as 8-bit indexed ones. Neither coordinate is
  // checked, so x and y must lie inside the picture.
  std::uint8_t index(int x, int y) const {
    return samples[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x)];
  }
};

namespace detail {
// Borrows the caller's bytes. The position never passes their end, so the subtraction in
// read_bytes can't wrap below zero.
struct Source {
  const std::vector<std::uint8_t>* bytes;
  std::size_t position;
};
inline void read_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // A read callback has to deliver the full length or fail. png_error doesn't return: it jumps
  // back to the setjmp in read_stored_png.
  if (length > source->bytes->size() - source->position) png_error(png, "short");
  std::memcpy(data, source->bytes->data() + source->position, length);
  source->position += length;
}
}  // namespace detail

// No libpng transformation is requested, so indices stay indices and samples keep their bit depth.
inline StoredPng read_stored_png(const std::vector<std::uint8_t>& bytes) {
  StoredPng stored;
  detail::Source source{&bytes, 0};
  // Declared ahead of setjmp, so that a jump back from libpng stays within its scope.
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Zero on the first pass; libpng errors in the calls below come back here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    stored.read = false;
    return stored;
  }
  png_set_read_fn(png, &source, detail::read_bytes);
  png_read_info(png, info);
  stored.width = static_cast<int>(png_get_image_width(png, info));
  stored.height = static_cast<int>(png_get_image_height(png, info));
  stored.bit_depth = png_get_bit_depth(png, info);
  stored.colour_type = png_get_color_type(png, info);
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count)) stored.palette.assign(entries, entries + count);
  png_bytep alpha = nullptr;
  int alpha_count = 0;
  // For grey and true-colour pictures tRNS names a single colour instead of a list of alphas,
  // hence the test of the colour type. The list may be shorter than the palette; entries past it
  // are opaque.
  if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr) && alpha != nullptr &&
      stored.colour_type == PNG_COLOR_TYPE_PALETTE) {
    stored.alpha.assign(alpha, alpha + alpha_count);
  }
  stored.row_bytes = png_get_rowbytes(png, info);
  // Sized once before the row pointers are taken, as a later reallocation would leave them
  // dangling.
  stored.samples.resize(stored.row_bytes * static_cast<std::size_t>(stored.height));
  for (int y = 0; y < stored.height; ++y) {
    rows.push_back(stored.samples.data() + static_cast<std::size_t>(y) * stored.row_bytes);
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // Set last, after the end of the file has been read too, so a picture cut short doesn't count as
  // read.
  stored.read = true;
  return stored;
}

// A PNG of the format (PNG_FORMAT_RGB, _RGBA, _GRAY, or with PNG_FORMAT_FLAG_LINEAR for
// 16 bits) from samples of one byte each (two for the linear formats).
inline std::vector<std::uint8_t> png_of(int width, int height, png_uint_32 format,
                                        const void* samples) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  // With a null buffer this call only works out the size; the second one writes. The zero before
  // the samples keeps 16-bit data at 16 bits, the one after them means rows without padding.
  png_image_write_to_memory(&image, nullptr, &size, 0, samples, 0, nullptr);
  std::vector<std::uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, samples, 0, nullptr);
  bytes.resize(size);
  png_image_free(&image);
  return bytes;
}

// An 8-bit indexed PNG written with libpng directly.
inline std::vector<std::uint8_t> indexed_png_of(int width, int height,
                                                const std::vector<png_color>& palette,
                                                const std::vector<std::uint8_t>& indices) {
  std::vector<std::uint8_t> out;
  std::vector<png_bytep> rows;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  // Each piece that libpng produces is appended to out. Memory needs no flush, so that callback is
  // empty.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      [](png_structp) {});
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // The cast is needed because libpng takes non-const rows, though writing leaves them alone.
    // Row y starts at y * width, one byte an index, so indices must hold width * height bytes.
    rows.push_back(const_cast<std::uint8_t*>(indices.data()) + static_cast<std::size_t>(y * width));
  }
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace cli_testing
