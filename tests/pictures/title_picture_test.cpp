// The title picture: the stored PCX file, the title over the editor screen with its
// palette and pulsing colour, and how a key or a button ends it.
#include "pictures/title_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/storage.h"
#include "data/pc_tables.h"
#include "data/title_picture.h"
#include "palette/presets.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/scan_codes.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/temporary_directory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Title = testing_support::Harness::Title;
using PaletteFile = testing_support::Harness::PaletteFile;
using pictures::hint_region;
using pictures::title_region;

// The registers are compared with the stored palette as 768 single bytes, so i / 3 gives the entry
// a byte belongs to. Entry pulse is left out there because its three bytes change at each retrace.
constexpr int pulse = pictures::title_pulse_entry;

// The coded pixels decoded by the PCX rule to the end, and where each run began.
struct Decoded {
  // Row after row without padding, so pixel (x, y) is at y * 320 + x.
  Bytes pixels;
  // Count bytes are included. If the data ended on a count byte, the value after it would still be
  // read and this would come out one higher than title_data_bytes.
  std::size_t bytes_read = 0;
  bool run_crosses_a_row = false;
  bool count_byte_alone = false;  // a byte from 0xC0 up standing for itself
};

// Expands the data between the header and the palette without stopping at row ends, and only notes
// the oddities, so that the tests can judge them.
Decoded decode_all() {
  Decoded out;
  const std::uint8_t* data = data::title_picture.data() + data::title_header_bytes;
  std::size_t in = 0;
  while (in < static_cast<std::size_t>(data::title_data_bytes)) {
    std::uint8_t value = data[in++];
    std::size_t count = 1;
    // 0xC5 followed by 7 gives five pixels of colour 7. A single pixel of colour 255 has to be
    // stored as 0xC1 0xFF, since 0xFF alone would read as a count of 63.
    if (value > 0xC0) {
      count = value - 0xC0u;
      value = data[in++];
    } else if (value == 0xC0) {
      // Here the byte counts as one pixel of colour 0xC0, while a reader that takes it as a count
      // would get a run of zero.
      out.count_byte_alone = true;
    }
    // The column must be taken before the run is appended. At column 316 a run of 4 ends exactly
    // at the row's end, and a run of 5 reaches 321 and crosses it.
    const std::size_t column = out.pixels.size() % 320;
    if (column + count > 320) out.run_crosses_a_row = true;
    out.pixels.insert(out.pixels.end(), count, value);
  }
  out.bytes_read = in;
  return out;
}

// There is no range check: x has to stay within 0 to 319 and y within the decoded rows.
std::uint8_t picture_pixel(const Bytes& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * 320 + x)];
}

// The title palette in the DAC's 6-bit form.
Bytes title_dac() {
  // 256 entries of red, green and blue.
  Bytes dac(768);
  for (std::size_t i = 0; i < dac.size(); ++i) {
    // The file stores 8 bits for each component and the DAC takes 6, so 255 becomes 63 and 3
    // becomes 0.
    dac[i] = data::title_picture[data::title_palette_offset + i] >> 2;
  }
  return dac;
}

// The low byte comes first: 0x3F 0x01 reads as 0x013F, which is 319.
std::uint16_t word_at(std::size_t offset) {
  return static_cast<std::uint16_t>(data::title_picture[offset] |
                                    (data::title_picture[offset + 1] << 8));
}

TEST(TitleFile, IsACompletePcxFileOf320By200In256Colours) {
  EXPECT_EQ(data::title_picture[0], 10);
  EXPECT_EQ(data::title_picture[1], 5);
  EXPECT_EQ(data::title_picture[2], 1);
  EXPECT_EQ(data::title_picture[3], 8);
  EXPECT_EQ(word_at(4), 0);
  EXPECT_EQ(word_at(6), 0);
  // The corners are inclusive, so 0 to 319 and 0 to 199 make 320 by 200 pixels.
  EXPECT_EQ(word_at(8), 319);
  EXPECT_EQ(word_at(10), 199);
  EXPECT_EQ(data::title_picture[65], 1) << "one plane";
  EXPECT_EQ(word_at(66), 320) << "bytes per line";
  // The PCX header takes 128 bytes and the coded pixels 6649, so the mark falls at 128 + 6649 =
  // 6777, with the 768 palette bytes after it.
  EXPECT_EQ(data::title_picture[6777], 12) << "the palette mark";

  const Decoded decoded = decode_all();
  EXPECT_EQ(decoded.bytes_read, 6649u);
  EXPECT_EQ(decoded.pixels.size(), 64000u);
  EXPECT_FALSE(decoded.run_crosses_a_row) << "as readers that go by rows expect";
  EXPECT_FALSE(decoded.count_byte_alone) << "readers differ on a lone 0xC0";
}

// Both regions have transparent pixels, the hint is drawn in colour 15, and the title
// holds the pulsing colour.
TEST(TitleFile, RegionsHoldWhatTheTitleShows) {
  const Bytes pixels = decode_all().pixels;
  int transparent = 0;
  int pulsing = 0;
  for (int y = 0; y < title_region.height; ++y) {
    for (int x = 0; x < title_region.width; ++x) {
      // Each comparison adds 0 or 1 to its count.
      transparent += picture_pixel(pixels, x, y) == 255;
      pulsing += picture_pixel(pixels, x, y) == pulse;
    }
  }
  EXPECT_GT(transparent, 0);
  EXPECT_GT(pulsing, 0);
  int hint = 0;
  for (int y = 0; y < hint_region.height; ++y) {
    for (int x = 0; x < hint_region.width; ++x) {
      // The hint lies hint_region.left columns to the right in the picture, and its rows start at
      // the picture's top row, as the title's do.
      const std::uint8_t colour = picture_pixel(pixels, hint_region.left + x, y);
      ASSERT_TRUE(colour == 15 || colour == 255) << x << "," << y;
      hint += colour == 15;
    }
  }
  EXPECT_GT(hint, 0);
}

// Runs the packing tool in a directory of its own and compares its output with the table built
// into the program, so the two can't drift apart.
TEST(TitleFile, TheToolStillMakesTheseBytes) {
  const testing_support::TemporaryDirectory directory("vgasprite-title");
  const std::filesystem::path out = directory.path() / "title.pcx";
  // VGASPRITE_PACK is a string literal joined at compile time. The single quotes keep a path with
  // spaces together as one argument for the shell.
  const std::string command = "'" VGASPRITE_PACK "' title-picture '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(out, std::ios::binary);
  const Bytes made{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // With both ends given for both ranges, a difference in length fails as well as a difference in
  // a byte.
  EXPECT_TRUE(
      std::equal(made.begin(), made.end(), data::title_picture.begin(), data::title_picture.end()))
      << "run `ninja title_table` after changing the artwork";
}

// What stands on the screen and in the registers a few frames into the title, and after
// a key has ended it.
struct Seen {
  Bytes screen;
  Bytes dac;
  // The editor screen as the program saved it in screen_save, copied while the title stands. It is
  // the reference for the pixels that the title and the hint leave alone.
  Bytes editor_screen;
};

// Each test queues its steps in the script, and nothing happens until run() plays them. What is
// true only while the title stands has to be copied or checked in a callback; the final state is
// read after run().
class TitleScreen : public ::testing::Test {
 protected:
  TitleScreen() : harness(Title::keep) {}

  // Looks at the title after five frames, then presses the key.
  void run_title(std::uint8_t scan_code = platform::scan::enter, std::uint8_t character = 13) {
    harness.script().frames(5).call([&] {
      const platform::Vga& vga = platform::machine().vga;
      // These are copies because the same memory goes on changing once the key has ended the
      // title.
      standing.screen.assign(vga.memory.begin(), vga.memory.end());
      standing.dac.assign(vga.dac.begin(), vga.dac.end());
      const auto& saved = core::storage().screen_save;
      standing.editor_screen.assign(saved.begin(), saved.end());
    });
    harness.script().key(scan_code, character).frames(5).end();
    ASSERT_EQ(harness.run(), 0);
  }

  testing_support::Harness harness;
  Seen standing;
};

TEST_F(TitleScreen, StandsOverTheEditorScreenInItsOwnPalette) {
  run_title();
  const Bytes pixels = decode_all().pixels;
  int editor_shown_through = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Screen position to picture position. Left of or above the title this goes negative, which
      // the range test below takes as outside.
      const int px = x - title_region.screen_left;
      const int py = y - title_region.screen_top;
      const std::uint8_t editor = standing.editor_screen[static_cast<std::size_t>(y * 320 + x)];
      std::uint8_t expected = editor;
      if (px >= 0 && px < title_region.width && py >= 0 && py < title_region.height) {
        if (picture_pixel(pixels, px, py) != 255) {
          expected = picture_pixel(pixels, px, py);
        } else {
          // Only editor pixels that aren't black are counted. Where the editor is black, a
          // see-through pixel and one painted black look the same and would prove nothing.
          editor_shown_through += editor != 0;
        }
      }
      ASSERT_EQ(standing.screen[static_cast<std::size_t>(y * 320 + x)], expected) << x << "," << y;
    }
  }
  EXPECT_GT(editor_shown_through, 0) << "colour 255 shows the editor screen, not black";
  const Bytes title = title_dac();
  for (int i = 0; i < 768; ++i) {
    if (i / 3 == pulse) continue;
    ASSERT_EQ(standing.dac[static_cast<std::size_t>(i)], title[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(TitleScreen, LeavesTheEditorScreenWithTheHintOnIt) {
  run_title();
  const Bytes pixels = decode_all().pixels;
  const platform::Vga& vga = platform::machine().vga;
  // Rows from 166 down are not compared.
  for (int y = 0; y < 166; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int hx = x - hint_region.screen_left;
      const int hy = y - hint_region.screen_top;
      std::uint8_t expected = standing.editor_screen[static_cast<std::size_t>(y * 320 + x)];
      if (hx >= 0 && hx < hint_region.width && hy >= 0 && hy < hint_region.height &&
          picture_pixel(pixels, hint_region.left + hx, hy) != 255) {
        // RegionsHoldWhatTheTitleShows makes sure that the hint region holds only 15 and 255, so
        // each pixel that isn't transparent must be 15.
        expected = 15;
      }
      ASSERT_EQ(vga.memory[static_cast<std::size_t>(y * 320 + x)], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
}

// The pulse steps once a retrace from the brightest grey down, and wraps after black.
// Each reading falls half a frame after a retrace.
TEST_F(TitleScreen, EntryFortySevenPulsesFromWhiteToBlack) {
  std::vector<int> levels;
  // A frame lasts about 14.3 ms at the 70 Hz of this video mode. The 7 ms move the readings away
  // from the retrace, where the old or the new level might be seen.
  harness.script().ms(7);
  // The cycle has 64 levels, 63 down to 0. Two more readings show the wrap: reading 63 is 0,
  // reading 64 is 63 again and reading 65 is 62.
  for (int i = 0; i < 66; ++i) {
    harness.script().frames(1).call([&] {
      const platform::Rgb rgb = platform::read_palette_register(pulse);
      EXPECT_TRUE(rgb.red == rgb.green && rgb.green == rgb.blue);
      levels.push_back(rgb.red);
    });
  }
  harness.script().end();
  ASSERT_EQ(harness.run(), 0);
  ASSERT_EQ(levels.size(), 66u);
  EXPECT_EQ(levels[0], 63);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    // Adding 63 modulo 64 steps down by one without going negative: 63 gives 62, and 0 gives 63.
    EXPECT_EQ(levels[i], (levels[i - 1] + 63) % 64) << i;
  }
}

// The key that ends the title goes no further: N does not load a preset.
TEST_F(TitleScreen, TheKeyThatEndsItIsTaken) {
  run_title(platform::scan::n, 'n');
  EXPECT_EQ(palette::preset_index(), 0);
  // The key must not be left in the keyboard buffer either, where the main loop would find it.
  EXPECT_EQ(platform::machine().keyboard.count, 0u);
  const auto& dac = platform::machine().vga.dac;
  const auto& buffer = core::storage().palette;
  for (int i = 0; i < 768; ++i) {
    // The entries for the highlight and the frame are not compared with the buffer.
    if (i / 3 == core::highlight_color || i / 3 == core::frame_color) continue;
    ASSERT_EQ(dac[static_cast<std::size_t>(i)], buffer[static_cast<std::size_t>(i)]) << i;
  }
}

// A button ends the title too, without waiting for its release: the main loop sees it
// still held and picks the colour under the pointer.
TEST_F(TitleScreen, AButtonEndsItAndTheMainLoopSeesItHeld) {
  const testing_support::Spot swatch = testing_support::swatch(9);
  // The pointer moves first, so it is already on the swatch when the button goes down. The three
  // frames with the button held give the main loop time to see it after the title has gone.
  harness.script().frames(5).move(swatch.x, swatch.y).press(platform::button_left).frames(3);
  harness.script().release().frames(3).end();
  ASSERT_EQ(harness.run(), 0);
  EXPECT_EQ(core::state().actual_color, 9);
}

TEST_F(TitleScreen, GoldenPicture) {
  // The comparison runs inside the script, while the title is still standing, and no key is sent.
  harness.script().frames(20).call([] {
    EXPECT_TRUE(testing_support::screen_matches("title_standing",
                                                testing_support::PointerInPicture::hidden));
  });
  harness.script().end();
  ASSERT_EQ(harness.run(), 0);
}

// The title's palette stands whatever pal.pal holds; afterwards the registers hold the
// palette buffer, which start-up filled from pal.pal or from the standard palette.
struct PalPalCase {
  const char* name;
  bool present;
  // The size of pal.pal, which may be shorter or longer than the 768 bytes of a full palette.
  std::size_t bytes;
};

class TitleWithPalPal : public ::testing::TestWithParam<PalPalCase> {};

TEST_P(TitleWithPalPal, TitlePaletteWhileItStandsThePaletteBufferAfter) {
  const PalPalCase& c = GetParam();
  // The harness is made here and not in a fixture because pal.pal has to be in place, or missing,
  // before run() starts the program.
  testing_support::Harness harness(PaletteFile::absent, Title::keep);
  Bytes file(c.bytes);
  // The values run from 1 to 61: they fit the DAC's 6 bits and are never 0, so a byte from the
  // file can't be mistaken for the zero fill after a short one.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(1 + i % 61);
  if (c.present) harness.write_file("pal.pal", file);
  Bytes standing;
  harness.script().frames(3).call([&] {
    standing.assign(platform::machine().vga.dac.begin(), platform::machine().vga.dac.end());
  });
  harness.script().key("Enter");
  harness.script().frames(3).end();
  ASSERT_EQ(harness.run(), 0);

  const Bytes title = title_dac();
  for (int i = 0; i < 768; ++i) {
    if (i / 3 == pulse) continue;
    ASSERT_EQ(standing[static_cast<std::size_t>(i)], title[static_cast<std::size_t>(i)]) << i;
  }
  const auto& buffer = core::storage().palette;
  const auto& dac = platform::machine().vga.dac;
  for (std::size_t i = 0; i < 768; ++i) {
    std::uint8_t expected = data::vga_mode13h_palette[i];
    // A short file is filled up with zeros, not with the standard palette. With 300 bytes, byte
    // 299 is 1 + 299 % 61 = 56 and byte 300 is 0; an empty file gives all black, and bytes past
    // 768 are ignored.
    if (c.present) expected = i < file.size() ? file[i] : 0;
    ASSERT_EQ(buffer[i], expected) << i;
    if (i / 3 == core::highlight_color || i / 3 == core::frame_color) continue;
    ASSERT_EQ(dac[i], expected) << i;
  }
  // Only a missing file beeps; an empty or short one is taken silently.
  EXPECT_EQ(harness.beeps(), c.present ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(PalPal, TitleWithPalPal,
                         ::testing::Values(PalPalCase{"None", false, 0},
                                           PalPalCase{"Empty", true, 0},
                                           PalPalCase{"HundredEntries", true, 300},
                                           PalPalCase{"Longer", true, 900}),
                         testing_support::case_name<PalPalCase>);

}  // namespace
