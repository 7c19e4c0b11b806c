// Checks of text cells and pixel areas in video memory, and copies of screen rows.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/video.h"

namespace testing_support {

// The cell shows the character as the text services paint it: the set bits of the
// installed glyph in the colour (the console colour 7 unless told), every other pixel of
// the cell in colour 0.
inline ::testing::AssertionResult cell_shows(int row, int column, std::uint8_t character,
                                             std::uint8_t colour = 7) {
  const auto& font = platform::machine().vga.font;
  for (int y = 0; y < 8; ++y) {
    const std::uint8_t bits = font[character * 8 + y];
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t expected = (bits & (0x80 >> x)) ? colour : 0;
      const std::uint8_t actual = platform::pixel(column * 8 + x, row * 8 + y);
      if (actual != expected) {
        return ::testing::AssertionFailure()
               << "cell row " << row << " column " << column << " (character " << int(character)
               << "): pixel " << x << "," << y << " is " << int(actual) << ", expected "
               << int(expected);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Each byte of the text (code page 437) in the cells from the column on.
inline ::testing::AssertionResult text_shows(int row, int column, std::string_view text,
                                             std::uint8_t colour = 7) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    ::testing::AssertionResult result =
        cell_shows(row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), colour);
    if (!result) return result;
  }
  return ::testing::AssertionSuccess();
}

// Every pixel of the inclusive rectangle holds the colour.
inline ::testing::AssertionResult area_is(int left, int top, int right, int bottom,
                                          std::uint8_t colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (platform::pixel(x, y) != colour) {
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << int(platform::pixel(x, y)) << ", expected "
               << int(colour);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every pixel of the cell holds the colour.
inline ::testing::AssertionResult cell_is(int row, int column, std::uint8_t colour) {
  return area_is(column * 8, row * 8, column * 8 + 7, row * 8 + 7, colour);
}

// A copy of the screen rows top .. end_row - 1 of video memory.
inline std::vector<std::uint8_t> screen_rows(int top, int end_row) {
  const std::uint8_t* memory = platform::video_memory();
  return {memory + top * platform::screen_width, memory + end_row * platform::screen_width};
}

inline std::vector<std::uint8_t> whole_screen() {
  return screen_rows(0, platform::screen_height);
}

// How many differing pixels a failed comparison lists.
constexpr std::size_t listed_differences = 8;

// Two copies of screen rows, 320 pixels a row from the row top on, compared pixel by
// pixel. A failure says how many differ and lists the first of them with their places
// and colour indices, instead of printing the rows whole.
inline ::testing::AssertionResult pixels_agree(const std::vector<std::uint8_t>& actual,
                                               const std::vector<std::uint8_t>& expected,
                                               int top = 0) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << actual.size() << " pixels instead of " << expected.size();
  }
  std::size_t differing = 0;
  std::string listed;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    if (++differing > listed_differences) continue;
    listed += (differing == 1 ? "" : "; ") + std::string("x ") +
              std::to_string(i % platform::screen_width) + ", y " +
              std::to_string(top + static_cast<int>(i / platform::screen_width)) + ": " +
              std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]);
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  result << differing << " pixels differ, the first at " << listed;
  if (differing > listed_differences)
    result << " (and " << differing - listed_differences << " more)";
  return result;
}

}  // namespace testing_support
