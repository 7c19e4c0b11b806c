// Reading JASC-PAL text, line by line.
#include "palette/jasc_palette.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace palette {

namespace {

constexpr std::string_view jasc_header = "JASC-PAL";
constexpr std::string_view jasc_version = "0100";
constexpr int most_colours = 256;

// The lines of the text without their CR LF or LF ends.
std::vector<std::string_view> lines_of(std::span<const std::uint8_t> bytes) {
  // The views point into the caller's bytes and copy nothing, so they hold only while those bytes
  // do.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // A final line feed adds no empty line: "A\nB\n" gives two lines, as does "A\nB". Empty lines in
  // between are kept, so line numbers stay true.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The whole text must be the number: "16" passes, while "16x", an empty text or a value too large
// for int fails.
bool whole_number(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

JascReading fault_at(JascFault fault, std::size_t line) {
  JascReading reading;
  reading.fault = fault;
  reading.line = line;
  return reading;
}

}  // namespace

bool begins_with_jasc_header(std::span<const std::uint8_t> bytes) {
  // The size test comes first so that the comparison can't read past the end of a short file.
  return bytes.size() >= jasc_header.size() &&
         std::equal(jasc_header.begin(), jasc_header.end(), bytes.begin());
}

JascReading read_jasc_palette(std::span<const std::uint8_t> bytes) {
  const std::vector<std::string_view> lines = lines_of(bytes);
  if (lines.empty() || trimmed_line(lines[0]) != jasc_header) {
    return fault_at(JascFault::not_jasc, 1);
  }
  if (lines.size() < 2 || trimmed_line(lines[1]) != jasc_version) {
    return fault_at(JascFault::not_version_0100, 2);
  }
  int count = 0;
  // The upper limit also keeps the loop below inside the 256 entries of colours.
  if (lines.size() < 3 || !whole_number(trimmed_line(lines[2]), count) || count < 1 ||
      count > most_colours) {
    return fault_at(JascFault::bad_count, 3);
  }
  JascReading reading;
  reading.count = static_cast<std::size_t>(count);
  // No single line is at fault here, so the line is 0. Lines beyond the count are ignored.
  if (lines.size() < 3 + reading.count) return fault_at(JascFault::too_few_colours, 0);
  for (std::size_t k = 0; k < reading.count; ++k) {
    if (!read_colour_line(trimmed_line(lines[3 + k]), reading.colours[k])) {
      // Colour k = 0 stands on the fourth line. The fresh reading drops the colours read so far.
      return fault_at(JascFault::bad_colour, 4 + k);
    }
  }
  return reading;
}

std::string_view trimmed_line(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // A line of blanks alone gives an empty view.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool read_colour_line(std::string_view text, Rgb8& colour) {
  int values[3] = {0, 0, 0};
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  for (int& value : values) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    const auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc{} || value < 0 || value > 255) return false;
    p = next;
  }
  // "255 0 0 red" passes, but "255 0 0x" and "1 2 3.5" fail.
  if (p != end && *p != ' ' && *p != '\t') return false;
  // Assigned only once the whole line has passed, so a failure leaves colour unchanged.
  colour = {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
            static_cast<std::uint8_t>(values[2])};
  return true;
}

}  // namespace palette
