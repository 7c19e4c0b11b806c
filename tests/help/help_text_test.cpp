// The help text as stored: its line format, its headings in their order, and the notes
// that must stand where the viewer can show them.
#include "data/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct StoredLine {
  std::uint8_t fill;
  std::string text;
};

// Splits the stored bytes at the end marks; whatever follows the last mark is kept as
// one more "line" so that a missing mark shows.
std::vector<StoredLine> stored_lines() {
  const std::span<const std::uint8_t> bytes = data::help_text();
  std::vector<StoredLine> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '$') continue;
    lines.push_back(
        {bytes[start], std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                                   bytes.begin() + static_cast<std::ptrdiff_t>(at))});
    start = at + 1;
  }
  if (start < bytes.size()) {
    lines.push_back({bytes[start],
                     std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end())});
  }
  return lines;
}

// The text of a line without the blanks around it.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first line at or after `from` whose text contains the words; -1 when none does.
int find_line(const std::vector<StoredLine>& lines, std::string_view words, int from = 0) {
  for (int n = from; n < static_cast<int>(lines.size()); ++n) {
    if (lines[n].text.find(words) != std::string::npos) return n;
  }
  return -1;
}

TEST(HelpText, IsTwoHundredNinetyThreeLinesEachEndedByItsMark) {
  const std::span<const std::uint8_t> bytes = data::help_text();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '$') << "the last line ends with its mark";
  EXPECT_EQ(stored_lines().size(), static_cast<std::size_t>(data::help_line_count));
  EXPECT_LE(bytes.size(), 10152u);
}

// A line printed in the bottom row must end before column 39, or the display scrolls.
TEST(HelpText, EveryLineHasABlankFillAndAtMostThirtyNineDrawableCharacters) {
  const std::vector<StoredLine> lines = stored_lines();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    EXPECT_EQ(lines[n].fill, ' ') << "line " << n;
    EXPECT_LE(lines[n].text.size(), 39u) << "line " << n;
    // The console acts on these instead of drawing them.
    for (const std::uint8_t control : {0, 7, 8, 9, 10, 13}) {
      EXPECT_EQ(lines[n].text.find(static_cast<char>(control)), std::string::npos)
          << "line " << n << " holds the control byte " << int(control);
    }
  }
}

TEST(HelpText, OpensWithTheBannerTheFramedNoteAndTheArrow) {
  const std::vector<StoredLine> lines = stored_lines();
  ASSERT_EQ(lines.size(), 293u);
  EXPECT_EQ(lines[0].text, "") << "line 0 is empty";
  // The banner: bands of the picture characters, nothing else.
  for (int n = 1; n <= 4; ++n) {
    const std::string& band = lines[n].text;
    EXPECT_GE(band.size(), 30u) << "line " << n;
    EXPECT_TRUE(std::all_of(band.begin(), band.end(),
                            [](char c) { return static_cast<std::uint8_t>(c) >= 237; }))
        << "line " << n;
  }
  const int note = find_line(lines, "Use cursorkeys or mouse");
  EXPECT_GE(note, 7);
  EXPECT_LE(note, 12);
  EXPECT_EQ(find_line(lines, "to move in help"), note + 1);
  // The note is framed: the picture characters stand above it on line 7 and below it on
  // line 12, and arrows beside it.
  EXPECT_EQ(static_cast<std::uint8_t>(trimmed(lines[7].text).front()), 241);
  EXPECT_EQ(static_cast<std::uint8_t>(trimmed(lines[12].text).front()), 243);
  EXPECT_NE(lines[note].text.find('\xEE'), std::string::npos) << "an arrow up";
  EXPECT_NE(lines[note + 1].text.find('\xED'), std::string::npos) << "an arrow down";
  // The vertical arrow pointing down ends in the arrow character on line 20.
  EXPECT_EQ(trimmed(lines[20].text), "\xED");
  EXPECT_NE(trimmed(lines[19].text), "");
}

TEST(HelpText, HeadingsStandInTheirOrder) {
  const std::vector<StoredLine> lines = stored_lines();
  const std::vector<std::string> headings = {
      "1.  Minimal hardware required:",
      "2.  Features of editor:",
      "3.  Object editor:",
      "3.1 Choosing actual object size:",
      "3.2 Choosing grid color:",
      "3.3 Choosing mouse speed",
      "3.4 Set of objects",
      "4.  Functions",
      "4.1 Mirror",
      "4.2 Slide",
      "4.3 Changing color of actual object",
      "4.4 Selecting actual color:",
      "4.5 Getting actual edited object",
      "4.6 Putting actual object into buffer:",
      "4.7 Loading objects:",
      "4.8 Saving objects:",
      "4.9 Repairing object:",
      "4.10 Deleting object from object",
      "4.11 Clearing actual object:",
      "5.0 Quiting the editor",
      "6.0 Editing the palette.",
      "6.1 Selecting actual palette color.",
      "6.2 Copying selected color into",
      "6.3 You may set one of default",
      "7.0 Animations.",
      "7.1 Make animation quicker or slower",
      "7.2 Select first animated object",
      "7.3 Press mouse button in lowwer part",
  };
  int previous = 20;  // the sections follow the arrow
  for (const std::string& heading : headings) {
    int found = -1;
    for (int n = previous + 1; n < static_cast<int>(lines.size()); ++n) {
      if (trimmed(lines[n].text) == heading) {
        found = n;
        break;
      }
    }
    ASSERT_NE(found, -1) << "\"" << heading << "\" after line " << previous;
    // A decorative band separates the numbered sections.
    if (heading[2] == ' ' || heading[2] == '0') {
      const std::string& above = lines[found - 2].text + lines[found - 1].text;
      EXPECT_TRUE(std::any_of(above.begin(), above.end(),
                              [](char c) { return static_cast<std::uint8_t>(c) >= 237; }))
          << "a band above \"" << heading << "\"";
    }
    previous = found;
  }
}

// The viewer shows no line after 289: the closing note and its band must stand there.
TEST(HelpText, ClosingNoteAndFinalBandCanBeShown) {
  const std::vector<StoredLine> lines = stored_lines();
  const int note = find_line(lines, "To go back to the editor press", 200);
  ASSERT_NE(note, -1);
  const int escape = find_line(lines, "ESC", note + 1);
  EXPECT_EQ(escape, note + 1);
  EXPECT_LE(escape, 289);
  const std::string& band = lines[289].text;
  EXPECT_GE(band.size(), 30u);
  EXPECT_TRUE(std::all_of(band.begin(), band.end(),
                          [](char c) { return static_cast<std::uint8_t>(c) >= 237; }));
  for (int n = 290; n < 293; ++n) EXPECT_EQ(lines[n].text, "") << "line " << n;
}

}  // namespace
