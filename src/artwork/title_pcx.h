// The title picture as the program stores it: a PCX file of exactly the size the
// program's tables give it, and that file as C++ source for src/data/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace artwork {

// The artwork (pixels, then an 8-bit palette) as a complete PCX file of
// data::title_picture_bytes. The coded pixels are made exactly as long as the file
// needs by coding some pixels of the unused rows one by one instead of as runs; nothing
// when even the tightest coding is too long.
std::optional<std::vector<std::uint8_t>> encode_title_pcx(const std::vector<std::uint8_t>& artwork);
// The length of the tightest coding of the artwork's pixels.
int tightest_title_coding(const std::vector<std::uint8_t>& artwork);

// src/data/title_picture.cpp holding the file.
std::string title_table_source(const std::vector<std::uint8_t>& pcx);

}  // namespace artwork
