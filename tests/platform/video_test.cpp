// The VGA: mode set, DAC, refresh and the picture a monitor shows.
#include "platform/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "data/pc_tables.h"
#include "platform/machine.h"
#include "recording_host.h"

namespace {

using platform_testing::RecordingHost;
using platform_testing::ScopedHost;

// The tests change the VGA state through the platform calls and read it back through the getters,
// directly from machine().vga, or as a rendered picture. The host records mode changes and retrace
// waits. Block palette calls drop registers outside 0..255, while single-register calls wrap the
// index. A mode 13h set clears the memory and reloads the palette, so a test that sets the mode
// does so before it writes colours or pixels.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_machine(); }
  void TearDown() override { platform::reset_machine(); }
  RecordingHost host;
  ScopedHost scoped{host};
};

TEST_F(VideoTest, Mode13hStartsClearedWithDefaultPaletteFontAndHomeCursor) {
  auto& vga = platform::machine().vga;
  // Each field gets a value that differs from the one expected later, so a field the mode set
  // leaves alone fails the test.
  vga.memory.fill(9);
  vga.dac.fill(1);
  vga.font.fill(0x55);
  vga.cursor_row = 7;
  vga.cursor_column = 3;
  vga.refresh_on = false;

  platform::set_video_mode(platform::mode_13h);

  EXPECT_EQ(platform::get_video_mode(), platform::mode_13h);
  EXPECT_EQ(std::count(vga.memory.begin(), vga.memory.end(), 0), platform::screen_bytes);
  EXPECT_EQ(vga.dac, data::vga_mode13h_palette);
  EXPECT_EQ(vga.font, data::pc_rom_font_8x8);
  EXPECT_EQ(vga.cursor_row, 0);
  EXPECT_EQ(vga.cursor_column, 0);
  EXPECT_TRUE(vga.refresh_on);
  EXPECT_EQ(host.modes, std::vector<std::uint8_t>{platform::mode_13h});
}

TEST_F(VideoTest, TextModeOnlyRecordsTheModeAndTellsTheHost) {
  platform::set_video_mode(platform::mode_13h);
  platform::pixel(5, 5) = 44;
  platform::set_video_mode(platform::mode_text);
  EXPECT_EQ(platform::get_video_mode(), platform::mode_text);
  // The pixel written in mode 13h is still there, so the switch to text mode does not clear the
  // memory.
  EXPECT_EQ(platform::read_pixel(5, 5), 44);
  EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{platform::mode_13h, platform::mode_text}));
}

TEST_F(VideoTest, DacKeepsTheLowSixBitsOfEveryWrite) {
  const std::uint8_t block[6] = {64, 65, 127, 0xFF, 63, 0x80};
  const auto generation = platform::machine().vga.dac_generation;
  platform::set_palette_block(254, 2, block);
  std::uint8_t back[6] = {};
  platform::get_palette_block(254, 2, back);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 6),
            (std::vector<std::uint8_t>{0, 1, 63, 63, 63, 0}));

  // Each channel carries different high bits above its six-bit value: 87, 158 and 220 come back as
  // 23, 30 and 28.
  platform::write_palette_register(170, platform::Rgb{64 + 23, 128 + 30, 192 + 28});
  const platform::Rgb entry = platform::read_palette_register(170);
  EXPECT_EQ(entry.red, 23);
  EXPECT_EQ(entry.green, 30);
  EXPECT_EQ(entry.blue, 28);
  // The generation goes up once per call and not per register: the block of two registers counts
  // one, the single write another.
  EXPECT_EQ(platform::machine().vga.dac_generation, generation + 2);
}

TEST_F(VideoTest, PaletteBlockPastTheLastRegisterIsIgnored) {
  const std::array<std::uint8_t, 9> block = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  platform::set_palette_block(255, 3, block.data());
  EXPECT_EQ(platform::read_palette_register(255).red, 1);
  // Entries for registers 256 and 257 are dropped. Had they wrapped, register 0 would hold red 4
  // from the second triple.
  EXPECT_EQ(platform::read_palette_register(0).red, 0);
}

// Each register r of the DAC holds (r mod 64, r div 4, 5) before the block calls.
void fill_dac_with_register_numbers() {
  // Red keeps the low six bits of r and green the high six, so the pair identifies the register
  // and both fit the DAC: r = 200 gives 8 and 50.
  for (int r = 0; r < 256; ++r) {
    auto* entry = &platform::machine().vga.dac[static_cast<std::size_t>(r) * 3];
    entry[0] = static_cast<std::uint8_t>(r % 64);
    entry[1] = static_cast<std::uint8_t>(r / 4);
    entry[2] = 5;
  }
}

// Block calls whose registers lie partly or wholly outside 0..255. The caller's table is
// exactly as long as the call may touch, so the sanitizer sees any access beyond it.
struct BlockCase {
  const char* name;
  int first;
  int count;
  std::size_t table_entries;  // what the call may touch: count, or the registers that exist
  int first_existing;         // the first register inside 0..255 and
  int existing;               // how many there are
};

// In the first row table entries 0 and 1 belong to registers -2 and -1 and are skipped; entries 2
// and 3 belong to registers 0 and 1. In the INT_MAX rows first + count does not fit an int, so the
// range cannot be found by a plain int sum.
const BlockCase block_cases[] = {
    {"below the first register", -2, 4, 4, 0, 2},
    {"past the last register", 254, 5, 5, 254, 2},
    {"the whole DAC and more", 0, 300, 256, 0, 256},
    {"negative count", 10, -1, 0, 0, 0},
    {"zero count", 10, 0, 0, 0, 0},
    {"all past the end", 300, 2, 2, 0, 0},
    {"all before the start", -10, 5, 5, 0, 0},
    {"largest first", INT_MAX, INT_MAX, 0, 0, 0},
    {"smallest first", INT_MIN, 10, 0, 0, 0},
    {"largest count", 250, INT_MAX, 6, 250, 6},
};

TEST_F(VideoTest, SetPaletteBlockLoadsOnlyRegistersThatExist) {
  for (const BlockCase& c : block_cases) {
    // Refilled for each case, because the previous call may have loaded registers.
    fill_dac_with_register_numbers();
    const auto before = platform::machine().vga.dac;
    // With no entries the vector is empty and data() may be null, so such a call must not read the
    // table.
    std::vector<std::uint8_t> table(c.table_entries * 3);
    for (std::size_t k = 0; k < c.table_entries; ++k) {
      // Green carries the entry number, which shows which entry reached which register; blue is 71
      // and must arrive as 7.
      table[k * 3] = 40;
      table[k * 3 + 1] = static_cast<std::uint8_t>(k % 64);
      table[k * 3 + 2] = 64 + 7;
    }
    platform::set_palette_block(c.first, c.count, table.data());
    for (int r = 0; r < 256; ++r) {
      const platform::Rgb entry = platform::read_palette_register(r);
      const bool loaded = r >= c.first_existing && r < c.first_existing + c.existing;
      // The unsigned subtraction wraps back to the right entry for a negative first: r = 0 and
      // first = -2 give 2. For registers that are not loaded k has no meaning and is not used.
      const std::size_t k = static_cast<std::size_t>(r) - static_cast<std::size_t>(c.first);
      const std::size_t base = static_cast<std::size_t>(r) * 3;
      EXPECT_EQ(entry.red, loaded ? 40 : before[base]) << c.name << ", register " << r;
      EXPECT_EQ(entry.green, loaded ? k % 64 : before[base + 1]) << c.name << ", register " << r;
      EXPECT_EQ(entry.blue, loaded ? 7 : before[base + 2]) << c.name << ", register " << r;
    }
  }
}

TEST_F(VideoTest, GetPaletteBlockFillsOnlyTheEntriesOfRegistersThatExist) {
  fill_dac_with_register_numbers();
  for (const BlockCase& c : block_cases) {
    // 0xEE is above 63, the largest DAC value, so an untouched entry cannot be mistaken for one
    // that was read.
    std::vector<std::uint8_t> table(c.table_entries * 3, 0xEE);
    platform::get_palette_block(c.first, c.count, table.data());
    for (std::size_t k = 0; k < table.size() / 3; ++k) {
      // Widened before adding, so the sum cannot overflow an int. With first = -2, entries 0 and 1
      // stay 0xEE and entry 2 receives register 0.
      const std::int64_t r = std::int64_t{c.first} + static_cast<std::int64_t>(k);
      const bool read = r >= c.first_existing && r < c.first_existing + c.existing;
      const std::uint8_t* entry = &table[k * 3];
      EXPECT_EQ(entry[0], read ? r % 64 : 0xEE) << c.name << ", entry " << k;
      EXPECT_EQ(entry[1], read ? r / 4 : 0xEE) << c.name << ", entry " << k;
      EXPECT_EQ(entry[2], read ? 5 : 0xEE) << c.name << ", entry " << k;
    }
  }
}

TEST_F(VideoTest, SingleRegistersTakeTheIndexModulo256AsThePortDoes) {
  platform::write_palette_register(256 + 3, platform::Rgb{1, 2, 3});
  platform::write_palette_register(-1, platform::Rgb{4, 5, 6});
  EXPECT_EQ(platform::read_palette_register(3).blue, 3);
  EXPECT_EQ(platform::read_palette_register(255).blue, 6);
  // -253 + 256 = 3, the same register that index 259 wrote above.
  EXPECT_EQ(platform::read_palette_register(-253).red, 1);
}

TEST_F(VideoTest, RetraceWaitsAskTheHost) {
  platform::wait_retrace();
  platform::wait_retrace();
  platform::wait_retrace_start();
  EXPECT_EQ(host.frames, 2);
  EXPECT_EQ(host.frame_starts, 1);
}

TEST_F(VideoTest, RenderShowsMemoryThroughTheDacAndBlackWhenRefreshIsOffOrInTextMode) {
  // The mode comes first, since setting it would replace the palette entry and clear the pixel.
  platform::set_video_mode(platform::mode_13h);
  platform::write_palette_register(3, platform::Rgb{63, 32, 1});
  platform::pixel(10, 20) = 3;
  std::array<std::uint32_t, 64000> out{};

  platform::render_screen(out);
  // The picture is 0xAARRGGBB, with six-bit levels stretched to eight: 63 becomes 0xFF, 32 becomes
  // 0x82 and 1 becomes 0x04.
  EXPECT_EQ(out[20 * 320 + 10], 0xFFFF8204u);
  EXPECT_EQ(out[0], 0xFF000000u);

  platform::screen_refresh(platform::Refresh::off);
  platform::render_screen(out);
  EXPECT_EQ(out[20 * 320 + 10], 0xFF000000u);
  EXPECT_EQ(platform::read_pixel(10, 20), 3) << "the memory survives the refresh switch";

  // Refresh goes back on, so the black picture that follows is due to text mode alone.
  platform::screen_refresh(platform::Refresh::on);
  platform::set_video_mode(platform::mode_text);
  platform::render_screen(out);
  EXPECT_EQ(out[20 * 320 + 10], 0xFF000000u);
}

TEST_F(VideoTest, ReadPixelOutsideTheScreenIsZero) {
  platform::set_video_mode(platform::mode_13h);
  platform::video_memory()[0] = 1;
  EXPECT_EQ(platform::read_pixel(0, 0), 1);
  // Columns run 0..319 and rows 0..199; these calls step just past the left, right and bottom
  // edges.
  EXPECT_EQ(platform::read_pixel(-1, 0), 0);
  EXPECT_EQ(platform::read_pixel(320, 0), 0);
  EXPECT_EQ(platform::read_pixel(0, 200), 0);
}

TEST_F(VideoTest, DisplayCombinationReportsTheMachine) {
  // The active display is reported even while the combination is marked unsupported.
  platform::machine().vga.active_display = 2;
  platform::machine().vga.display_combination_supported = false;
  const platform::DisplayCombination combination = platform::get_display_combination();
  EXPECT_FALSE(combination.supported);
  EXPECT_EQ(combination.active_display, 2);
}

}  // namespace
