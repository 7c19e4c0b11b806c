// The help text: 293 lines back to back, each a fill byte (the colour behind the line;
// a blank stands for colour 0), up to 39 characters of the PC character set and the end
// mark "$". Line n is found by skipping n end marks from the start.
#pragma once

#include <cstdint>
#include <span>

namespace data {

constexpr int help_line_count = 293;
constexpr int help_line_characters = 39;

std::span<const std::uint8_t> help_text();

}  // namespace data
