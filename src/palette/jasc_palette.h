// JASC-PAL, the palette text of Paint Shop Pro that many programs write:
//
//   JASC-PAL
//   0100
//   COUNT          1..256
//   R G B          COUNT lines, each value 0..255
//
// Lines end in CR LF or LF; blanks and tabs around the values are allowed. The command
// line reads and writes it, and start-up reads a pal.pal that begins with its header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "palette/colour_depth.h"

namespace palette {

enum class JascFault {
  none,
  not_jasc,          // the first line is not the header
  not_version_0100,  // the second line
  bad_count,         // the third line is not a count of 1..256
  too_few_colours,   // fewer colour lines than the count
  bad_colour,        // a colour line is not three values 0..255
};

struct JascReading {
  JascFault fault = JascFault::none;
  std::size_t line = 0;  // the line of the fault, counted from 1 (0 when none)
  std::size_t count = 0;
  std::array<Rgb8, 256> colours{};  // 8 bits a value; those past the count black
};

bool begins_with_jasc_header(std::span<const std::uint8_t> bytes);
JascReading read_jasc_palette(std::span<const std::uint8_t> bytes);

// A line of a palette text without the blanks, tabs and CRs around it.
std::string_view trimmed_line(std::string_view text);
// A colour line of a palette text, as JASC-PAL and GIMP write it: three whole numbers
// 0..255 separated by blanks; whatever follows a blank after them is left alone, as some
// writers put a comment or a name there.
bool read_colour_line(std::string_view text, Rgb8& colour);

}  // namespace palette
