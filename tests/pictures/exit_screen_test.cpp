// The exit screen: the shipped picture, its turning colours, and the key that ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/storage.h"
#include "pictures/exit_picture.h"
#include "pictures/pcp.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "support/case_name.h"
#include "support/harness.h"

namespace {

using Dac = std::array<std::uint8_t, 768>;
using testing_support::PrintTo;

// Every register a colour of its own.
Dac distinct_colours() {
  Dac dac{};
  for (int entry = 0; entry < 256; ++entry) {
    // Red and green together number the entry, so no two are alike, and all values fit six bits.
    // Entry 200 becomes (8,3,56).
    dac[entry * 3 + 0] = static_cast<std::uint8_t>(entry % 64);
    dac[entry * 3 + 1] = static_cast<std::uint8_t>(entry / 64);
    dac[entry * 3 + 2] = static_cast<std::uint8_t>((entry * 7) % 64);
  }
  return dac;
}

// The expected registers after a number of steps, worked out apart from the code under test. Both
// ends of the range belong to it, and entries outside keep their colour from the initial copy.
Dac rotated(const Dac& dac, int first, int last, int steps) {
  Dac out = dac;
  const int count = last - first + 1;
  for (int entry = first; entry <= last; ++entry) {
    // The remainder of a negative number is negative in C++, so count is added and the remainder
    // taken again. For 1 to 239 and one step, entry 1 gives -1, then 238, and so takes its colour
    // from entry 239.
    const int from = first + ((entry - first - steps) % count + count) % count;
    std::copy_n(dac.begin() + from * 3, 3, out.begin() + entry * 3);
  }
  return out;
}

Dac current_dac() {
  return platform::machine().vga.dac;
}

// A range of registers to turn, with first and last both included.
struct RotationCase {
  const char* name;
  int first;
  int last;
};

class RotatePalette : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotatePalette, MovesEachColourUpOneAndTheLastToTheFirst) {
  platform::reset_machine();
  const Dac start = distinct_colours();
  platform::set_palette_block(0, 256, start.data());
  pictures::rotate_palette(GetParam().first, GetParam().last);
  EXPECT_EQ(current_dac(), rotated(start, GetParam().first, GetParam().last, 1));
}

// A range of two is the shortest that moves at all: one step swaps the pair.
INSTANTIATE_TEST_SUITE_P(Ranges, RotatePalette,
                         ::testing::Values(RotationCase{"ExitScreen", 1, 239},
                                           RotationCase{"PictureView", 1, 255},
                                           RotationCase{"TwoRegisters", 5, 6}),
                         testing_support::case_name<RotationCase>);

TEST(RotatePalette, After239StepsTheExitColoursAreBackInPlace) {
  platform::reset_machine();
  const Dac start = distinct_colours();
  platform::set_palette_block(0, 256, start.data());
  // The range holds 239 registers of different colours, so this is the smallest number of steps
  // that brings them home.
  for (int step = 0; step < 239; ++step) pictures::rotate_palette(1, 239);
  EXPECT_EQ(current_dac(), start);
}

// The number of rotation steps that lead from the picture's palette to the DAC's.
std::optional<int> steps_taken(const Dac& start) {
  // Counts from 0 to 238 cover every position of the turn, and a full circle reads as 0 again. No
  // match means that a register outside the range changed or that the colours are no longer in
  // their order.
  for (int steps = 0; steps < 239; ++steps) {
    if (current_dac() == rotated(start, 1, 239, steps)) return steps;
  }
  return std::nullopt;
}

TEST(ExitScreen, ShowsTheShippedPictureTurningUntilAKey) {
  testing_support::Harness harness;
  // Twenty frames pass before the Enter key, five of them before the click. Ending at the click
  // would leave far fewer steps than the 15 asked for below.
  harness.script()
      .frames(5)
      .click(platform::button_left, 160, 100)
      .frames(15)
      .key(0x1C, 0x0D)
      .frames(5);
  harness.attach();
  platform::set_video_mode(platform::mode_13h);
  platform::input::key_pressed(0x39, ' ');  // before the screen: dropped
  // The counter is noted so that the check at the end shows each hiding of the pointer matched by
  // a showing.
  const int pointer_shown = platform::machine().mouse.show_counter;

  pictures::show_exit_picture();

  // The picture is unpacked a second time into an area of the test's own, on the heap because of
  // its size, to compare with the screen.
  const auto expected = std::make_unique<pictures::PcpWorkArea>();
  ASSERT_EQ(pictures::unpack_pcp("dorn.pcp", *expected).status, pictures::Unpacked::complete);
  const auto& memory = platform::machine().vga.memory;
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), expected->begin()));
  Dac start{};
  for (std::size_t i = 0; i < start.size(); ++i) {
    // The picture stores its palette in 8-bit form after the pixels. Dropping two bits gives
    // register values, so 171 becomes 42.
    start[i] = static_cast<std::uint8_t>((*expected)[pictures::pcp_pixel_bytes + i] >> 2);
  }
  const std::optional<int> steps = steps_taken(start);
  // An assertion that stops the test, because the next line reads the value.
  ASSERT_TRUE(steps.has_value()) << "entries 0 and 240..255 stay, 1..239 turn";
  EXPECT_GE(*steps, 15) << "neither the early key nor the click ended the screen";
  EXPECT_FALSE(platform::key_waiting()) << "the ending key was taken";
  EXPECT_EQ(platform::machine().mouse.show_counter, pointer_shown);
}

// When dorn.pcp has gone, nothing is unpacked: the work area shows as it was, with its
// last 768 bytes as the palette in 8-bit form.
TEST(ExitScreen, WithoutDornPcpShowsTheWorkAreaAsItWas) {
  testing_support::Harness harness;
  harness.script().frames(5).key(0x1C, 0x0D).frames(5);
  std::filesystem::remove(harness.directory() / "dorn.pcp");
  harness.attach();
  platform::set_video_mode(platform::mode_13h);
  // This storage is the screen's work area, so what is put here is what must appear.
  auto& area = core::storage().dialog_screen;
  for (std::size_t i = 0; i < pictures::pcp_pixel_bytes; ++i) {
    // The added row number makes each row differ from a plain count, so pixels moved by a row
    // would show.
    area[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  }
  const Dac start = distinct_colours();
  for (std::size_t i = 0; i < start.size(); ++i) {
    // The two low bits are set to prove that they are dropped: 63 is stored as 255 and must come
    // back as 63.
    area[pictures::pcp_pixel_bytes + i] = static_cast<std::uint8_t>((start[i] << 2) | 3);
  }
  // A copy taken beforehand, so the check does not depend on what the call does to the work area.
  const std::vector<std::uint8_t> pixels(area.begin(), area.begin() + pictures::pcp_pixel_bytes);

  pictures::show_exit_picture();

  const auto& memory = platform::machine().vga.memory;
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), pixels.begin()));
  const std::optional<int> steps = steps_taken(start);
  ASSERT_TRUE(steps.has_value()) << "the palette is the work area's, turning";
  EXPECT_GE(*steps, 5);
  EXPECT_FALSE(platform::key_waiting());
}

}  // namespace
