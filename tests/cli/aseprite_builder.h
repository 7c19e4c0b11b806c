// Aseprite files built in the tests from the published description of the format, field
// by field: a header, frames of chunks, layers, cels raw, zlib-compressed or linked, and
// the palette chunk; and a reader of the fields our export writes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cli_testing {

using AseBytes = std::vector<std::uint8_t>;

class AseFields {
 public:
  AseFields& byte(unsigned v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  AseFields& word(unsigned v) { return byte(v & 0xFF).byte((v >> 8) & 0xFF); }
  AseFields& dword(std::uint32_t v) { return word(v & 0xFFFF).word(v >> 16); }
  AseFields& zeros(std::size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  AseFields& string(const std::string& s) {
    word(static_cast<unsigned>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  AseFields& append(const AseBytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  AseBytes bytes;
};

enum class AseCel { raw, zlib };

struct AseLayer {
  std::string name;
  bool visible = true;
  unsigned type = 0;  // 0 image, 1 group, 2 tilemap
  unsigned child_level = 0;
  bool background = false;
};

class AseBuilder {
 public:
  AseBuilder(int width, int height, int depth = 8, std::uint8_t transparent = 0)
      : width_(width), height_(height), depth_(depth), transparent_(transparent) {}

  void new_frame(unsigned duration = 100) {
    frames_.emplace_back();
    durations_.push_back(duration);
  }
  void layer(const AseLayer& layer) {
    AseFields data;
    data.word((layer.visible ? 1 : 0) | 2 | (layer.background ? 8 : 0))
        .word(layer.type)
        .word(layer.child_level)
        .word(0)
        .word(0)
        .word(0)
        .byte(255)
        .zeros(3)
        .string(layer.name);
    if (layer.type == 2) data.dword(0);
    chunk(0x2004, data);
  }
  // The pixels are width x height samples of the file's depth, row by row.
  void cel(unsigned layer, int x, int y, int width, int height, const AseBytes& pixels, AseCel kind,
           unsigned opacity = 255) {
    AseFields data;
    data.word(layer)
        .word(static_cast<unsigned>(x) & 0xFFFF)
        .word(static_cast<unsigned>(y) & 0xFFFF);
    data.byte(opacity).word(kind == AseCel::raw ? 0 : 2).word(0).zeros(5);
    data.word(static_cast<unsigned>(width)).word(static_cast<unsigned>(height));
    if (kind == AseCel::raw) {
      data.append(pixels);
    } else {
      uLongf length = compressBound(static_cast<uLong>(pixels.size()));
      AseBytes packed(length);
      compress(packed.data(), &length, pixels.data(), static_cast<uLong>(pixels.size()));
      packed.resize(length);
      data.append(packed);
    }
    chunk(0x2005, data);
  }
  void linked_cel(unsigned layer, unsigned frame) {
    AseFields data;
    data.word(layer).word(0).word(0).byte(255).word(1).word(0).zeros(5).word(frame);
    chunk(0x2005, data);
  }
  // Entries first.. of 8-bit colours (red, green, blue), in a palette of size entries.
  void palette(unsigned size, unsigned first, const std::vector<std::uint8_t>& rgb) {
    AseFields data;
    const unsigned count = static_cast<unsigned>(rgb.size() / 3);
    data.dword(size).dword(first).dword(first + count - 1).zeros(8);
    for (unsigned k = 0; k < count; ++k) {
      data.word(0).byte(rgb[3 * k]).byte(rgb[3 * k + 1]).byte(rgb[3 * k + 2]).byte(255);
    }
    chunk(0x2019, data);
  }
  void chunk(unsigned type, const AseFields& data) {
    AseFields& frame = frames_.back();
    frame.dword(static_cast<std::uint32_t>(6 + data.bytes.size())).word(type).append(data.bytes);
    chunk_counts_.resize(frames_.size(), 0);
    ++chunk_counts_[frames_.size() - 1];
  }
  // Old count 0 and the new count set, or the old count alone, as files of either age do.
  AseBytes bytes(bool new_count = true) const {
    AseFields file;
    file.dword(0).word(0xA5E0).word(static_cast<unsigned>(frames_.size()));
    file.word(static_cast<unsigned>(width_)).word(static_cast<unsigned>(height_));
    file.word(static_cast<unsigned>(depth_)).dword(1).word(100).dword(0).dword(0);
    file.byte(transparent_).zeros(3).word(256).byte(1).byte(1);
    file.zeros(128 - file.bytes.size());
    for (std::size_t f = 0; f < frames_.size(); ++f) {
      const unsigned chunks = f < chunk_counts_.size() ? chunk_counts_[f] : 0;
      file.dword(static_cast<std::uint32_t>(16 + frames_[f].bytes.size())).word(0xF1FA);
      file.word(new_count ? 0 : chunks).word(durations_[f]).zeros(2).dword(new_count ? chunks : 0);
      file.append(frames_[f].bytes);
    }
    const auto size = static_cast<std::uint32_t>(file.bytes.size());
    for (int k = 0; k < 4; ++k)
      file.bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(size >> (8 * k));
    return file.bytes;
  }

 private:
  int width_;
  int height_;
  int depth_;
  std::uint8_t transparent_;
  std::vector<AseFields> frames_;
  std::vector<unsigned> durations_;
  std::vector<unsigned> chunk_counts_;
};

}  // namespace cli_testing
