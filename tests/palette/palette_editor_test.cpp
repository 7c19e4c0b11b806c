// The palette editor driven through the whole program: the space bar opens it, Esc
// closes it, and what it does shows in the palette registers, on the screen and in
// pal.pal.
#include "palette/palette_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"
#include "core/state.h"
#include "core/storage.h"
#include "data/preset_palettes.h"
#include "palette/presets.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"
#include "support/case_name.h"
#include "support/file_size_limit.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/message_watch.h"
#include "support/screen_checks.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::cell_shows;
using testing_support::text_shows;

constexpr std::uint8_t left = platform::button_left;
constexpr std::uint8_t both = platform::button_left | platform::button_right;

platform::Rgb rgb_of(int colour) {
  return platform::read_palette_register(colour);
}

bool same(platform::Rgb a, platform::Rgb b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The colour of each swatch of the strip, read off the screen.
std::vector<int> strip_colours() {
  std::vector<int> colours;
  for (int k = 0; k < 38; ++k) colours.push_back(platform::pixel(8 + 8 * k + 3, 154));
  return colours;
}

class PaletteEditor : public ::testing::Test {
 protected:
  host::Timeline& script() { return harness.script(); }
  palette::PaletteEditorState& state() { return palette::palette_editor_state(); }

  // One keystroke of the key's name; keys given one after the other come at once.
  host::Timeline& key(std::string_view name) {
    EXPECT_TRUE(script().key(name)) << name;
    return script();
  }
  void open() { key("Space").frames(2); }
  void close() { key("Esc").frames(2); }
  void check(std::function<void()> check) { script().call(std::move(check)); }

  // One pass of the editor loop sees the button: the loop reads the mouse on every
  // second status poll of a tenth of a millisecond each, so a press of two tenths is
  // read exactly once.
  void one_pass_click(int x, int y) {
    script().move(x, y).press(left);
    script().wait_until(script().now() + 200'000).release().frames(1);
  }
  // A press held over many passes.
  void held_click(int x, int y) { script().click(left, x, y); }

  void run() {
    script().end();
    ASSERT_EQ(harness.run(), 0);
  }

  testing_support::Harness harness;
};

TEST_F(PaletteEditor, FirstOpening) {
  open();
  check([] {
    std::vector<int> expected;
    for (int k = 0; k < 38; ++k) expected.push_back((237 + k) % 256);
    EXPECT_EQ(strip_colours(), expected);
    EXPECT_EQ(palette::selected_colour(), 0);
    EXPECT_TRUE(text_shows(17, 2, "COLOR NUMBER:0  "));
    EXPECT_TRUE(text_shows(12, 6, "COPY COLOR", 7));
    EXPECT_TRUE(text_shows(12, 25, "GREY        "));
    EXPECT_TRUE(text_shows(16, 25, "YOUNG       "));
    EXPECT_TRUE(cell_shows(12, 24, 24, 15));
    EXPECT_TRUE(cell_shows(16, 24, 25, 15));
    // Colour 0 of the standard palette is black: every knob at the left end.
    for (const int row : {2, 5, 8}) {
      EXPECT_TRUE(text_shows(row, 8, "0  "));
      EXPECT_TRUE(cell_shows(row, 12, 219));
      EXPECT_TRUE(text_shows(row, 13, "---------------"));
    }
    EXPECT_TRUE(testing_support::screen_matches("palette_editor_first_opening",
                                                testing_support::PointerInPicture::hidden));
  });
  run();
}

// The marker changes colour on every pass of the loop, which has no wait of its own.
TEST_F(PaletteEditor, MarkerChangesColourOnEveryPass) {
  open();
  std::uint8_t first = 0;
  check([&] { first = platform::pixel(160, 150); });
  script().ms(5);
  check([&] {
    EXPECT_NE(platform::pixel(160, 150), first);
    EXPECT_EQ(platform::pixel(167, 159), platform::pixel(160, 150));
    EXPECT_EQ(platform::pixel(160, 150), state().marker_colour);
  });
  run();
}

// Esc gives back the editor screen exactly; the palette keeps what was changed.
TEST_F(PaletteEditor, ClosingRestoresTheEditorScreenButNotThePalette) {
  Bytes before;
  script().frames(2);
  check([&] {
    before.assign(platform::video_memory(), platform::video_memory() + platform::screen_bytes);
  });
  open();
  held_click(292, 40);  // ">" makes colour 0 brighter
  close();
  check([&] {
    EXPECT_TRUE(std::equal(before.begin(), before.end(), platform::video_memory()));
    EXPECT_GT(rgb_of(0).red, 0);
    EXPECT_EQ(platform::machine().mouse.show_counter, 0);
  });
  run();
}

TEST_F(PaletteEditor, CursorKeysMoveTheStripAndWrapAroundZero) {
  script().call([&] { state().strip_origin = 0; });
  open();
  key("Left").frames(1);
  check([&] {
    EXPECT_EQ(state().strip_origin, 255);
    EXPECT_EQ(strip_colours()[0], 255);
    EXPECT_EQ(strip_colours()[1], 0);
    EXPECT_EQ(palette::selected_colour(), 18);
    EXPECT_TRUE(text_shows(17, 15, "18 "));
  });
  key("Right");
  key("Right").frames(1);
  check([&] { EXPECT_EQ(state().strip_origin, 0) << "keys typed meanwhile are dropped"; });
  run();
}

// A click on the strip selects the colour of the pixel under the pointer, outside the
// swatches too; holding the button and moving selects nothing further.
TEST_F(PaletteEditor, StripClickSelectsThePixelsColour) {
  open();
  int frame_pixel = -1;
  check([&] { frame_pixel = platform::pixel(3, 153); });
  script().move(3, 153).press(left).frames(2).move(200, 153).frames(2).release().frames(1);
  check([&] {
    EXPECT_EQ(palette::selected_colour(), frame_pixel);
    EXPECT_EQ(strip_colours()[19], frame_pixel);
  });
  held_click(8 + 8 * 30 + 2, 156);  // swatch 30 of the strip
  check(
      [&] { EXPECT_EQ(palette::selected_colour(), static_cast<std::uint8_t>(frame_pixel + 11)); });
  run();
}

// value = (x - 96) / 2 with x held to 96..223; only x counts while dragging.
struct SliderCase {
  const char* name;
  int y;
  int x;
  std::uint8_t red, green, blue;
};

class Slider : public PaletteEditor, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(Slider, SetsItsComponentFromThePointersColumn) {
  const SliderCase& c = GetParam();
  script().call([] { platform::write_palette_register(0, {30, 30, 30}); });
  open();
  held_click(c.x, c.y);
  check([&] {
    const platform::Rgb rgb = rgb_of(0);
    EXPECT_EQ(rgb.red, c.red);
    EXPECT_EQ(rgb.green, c.green);
    EXPECT_EQ(rgb.blue, c.blue);
    const int row = c.y < 30 ? 2 : c.y < 50 ? 5 : 8;
    const std::uint8_t value = row == 2 ? c.red : row == 5 ? c.green : c.blue;
    EXPECT_TRUE(text_shows(row, 8, std::to_string(value)));
    EXPECT_TRUE(cell_shows(row, 12 + value / 4, 219));
  });
  run();
}

INSTANTIATE_TEST_SUITE_P(Editor, Slider,
                         ::testing::Values(SliderCase{"LeftEdge", 20, 90, 0, 30, 30},
                                           SliderCase{"LeftOfTheTrack", 20, 95, 0, 30, 30},
                                           SliderCase{"SecondColumn", 20, 97, 0, 30, 30},
                                           SliderCase{"ThirdColumn", 20, 98, 1, 30, 30},
                                           SliderCase{"LastColumn", 20, 223, 63, 30, 30},
                                           SliderCase{"RightOfTheTrack", 44, 224, 30, 63, 30},
                                           SliderCase{"RightEdge", 68, 230, 30, 30, 63},
                                           SliderCase{"Middle", 68, 160, 30, 30, 32}),
                         testing_support::case_name<SliderCase>);

TEST_F(PaletteEditor, ADraggedSliderFollowsOnlyThePointersColumn) {
  open();
  script().move(100, 20).press(left).frames(1).move(150, 120).frames(1).move(140, 60).frames(1);
  script().release().frames(1);
  check([] {
    EXPECT_EQ(rgb_of(0).red, 22);
    EXPECT_EQ(rgb_of(0).green, 0) << "the blue and green rows were crossed";
    EXPECT_EQ(rgb_of(0).blue, 0);
  });
  run();
}

// ">" adds one to each component below 63, "<" takes one from each above 0, once a
// pass; held, they go on to the end and stop there. Both buttons together do nothing.
struct StepCase {
  const char* name;
  int x;
  std::uint8_t buttons;
  bool held;
  platform::Rgb before;
  platform::Rgb after;
};

class BrighterDarker : public PaletteEditor, public ::testing::WithParamInterface<StepCase> {};

TEST_P(BrighterDarker, StepsEachComponentWithinItsRange) {
  const StepCase& c = GetParam();
  script().call([&] { platform::write_palette_register(0, c.before); });
  open();
  if (c.held) {
    script().click(c.buttons, c.x, 40);
  } else {
    one_pass_click(c.x, 40);
  }
  check([&] {
    const platform::Rgb rgb = rgb_of(0);
    EXPECT_EQ(rgb.red, c.after.red);
    EXPECT_EQ(rgb.green, c.after.green);
    EXPECT_EQ(rgb.blue, c.after.blue);
    EXPECT_TRUE(text_shows(5, 8, std::to_string(c.after.green)));
  });
  run();
}

INSTANTIATE_TEST_SUITE_P(
    Editor, BrighterDarker,
    ::testing::Values(StepCase{"BrighterAtTop", 292, left, false, {63, 10, 63}, {63, 11, 63}},
                      StepCase{"DarkerAtZero", 252, left, false, {0, 10, 0}, {0, 9, 0}},
                      StepCase{"BrighterHeld", 288, left, true, {63, 10, 40}, {63, 63, 63}},
                      StepCase{"DarkerHeld", 256, left, true, {5, 10, 0}, {0, 0, 0}},
                      StepCase{"BrighterWithBothButtons", 288, both, true, {5, 10, 0}, {5, 10, 0}},
                      StepCase{"DarkerWithBothButtons", 256, both, true, {5, 10, 0}, {5, 10, 0}}),
    testing_support::case_name<StepCase>);

// COPY COLOR takes the selected colour; the next click on the strip gives its red,
// green and blue to the colour clicked, and the button held on makes that one selected.
TEST_F(PaletteEditor, CopyColorCopiesTheSelectedColourOntoTheClickedOne) {
  script().call([&] {
    state().strip_origin = 30;  // the strip shows 30..67, colour 49 selected
    platform::write_palette_register(49, {1, 2, 3});
  });
  open();
  held_click(90, 100);
  check([&] {
    EXPECT_EQ(state().copy_armed, 1);
    EXPECT_EQ(state().copy_source, 49);
    EXPECT_TRUE(text_shows(12, 6, "COPY COLOR", 15));
  });
  one_pass_click(8 + 8 * 10 + 4, 155);  // colour 40
  check([&] {
    EXPECT_TRUE(same(rgb_of(40), {1, 2, 3}));
    EXPECT_EQ(state().copy_armed, 0);
    EXPECT_TRUE(text_shows(12, 6, "COPY COLOR", 7));
    EXPECT_EQ(palette::selected_colour(), 49) << "one pass: nothing selected";
  });
  held_click(90, 100);
  script().call([] { platform::write_palette_register(41, {9, 9, 9}); });
  held_click(8 + 8 * 11 + 4, 155);  // colour 41, held over the next pass
  check([&] {
    EXPECT_TRUE(same(rgb_of(41), {1, 2, 3}));
    EXPECT_EQ(palette::selected_colour(), 41);
  });
  run();
}

// Armed COPY COLOR stays armed across a close, and the label says so when the editor
// opens again.
TEST_F(PaletteEditor, CopyColorStaysArmedAcrossACloseAndShowsIt) {
  open();
  held_click(90, 100);
  close();
  open();
  check([&] {
    EXPECT_EQ(state().copy_armed, 1);
    EXPECT_TRUE(text_shows(12, 6, "COPY COLOR", 15));
  });
  script().call([] { platform::write_palette_register(0, {7, 8, 9}); });
  one_pass_click(8 + 8 * 25 + 4, 155);  // colour 6
  check([&] {
    EXPECT_TRUE(same(rgb_of(6), {7, 8, 9}));
    EXPECT_EQ(state().copy_armed, 0);
  });
  run();
}

// The arrows scroll the names one at a time between offer top 0 and 7.
TEST_F(PaletteEditor, OfferArrowsStopAtBothEnds) {
  open();
  held_click(196, 100);
  check([&] { EXPECT_EQ(state().offer_top, 0); });
  for (int i = 0; i < 8; ++i) held_click(196, 132);
  check([&] {
    EXPECT_EQ(state().offer_top, 7);
    const char* names[] = {"ARID", "SEVEN", "SMILES", "FIRE", "LOOKME"};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(text_shows(12 + i, 25, names[i]));
  });
  held_click(196, 100);
  check([&] {
    EXPECT_EQ(state().offer_top, 6);
    EXPECT_TRUE(text_shows(12, 25, "SOLDIER"));
  });
  run();
}

// A name of the offer loads its preset; the key N goes on from the preset it chose last.
TEST_F(PaletteEditor, AnOfferedPresetLeavesTheIndexOfN) {
  script().key(platform::scan::n, 'n').frames(2);  // preset 1
  open();
  held_click(250, 96 + 2 * 8 + 3);  // REAL, the third name
  check([] {
    const std::uint8_t* real = data::preset_palettes().data() + 2 * 768;
    EXPECT_TRUE(std::equal(real, real + 768, platform::machine().vga.dac.begin()));
    EXPECT_EQ(palette::preset_index(), 1);
  });
  close();
  script().key(platform::scan::n, 'n').frames(2);
  check([] {
    EXPECT_EQ(palette::preset_index(), 2);
    const std::uint8_t* real = data::preset_palettes().data() + 2 * 768;
    EXPECT_EQ(platform::machine().vga.dac[0 * 3 + 0], real[0]);
    EXPECT_EQ(platform::machine().vga.dac[12 * 3 + 0], 34) << "REAL's entry 12 again";
  });
  run();
}

// Keys other than S, the cursor keys and Esc are taken and do nothing; the space bar
// does not close the editor.
TEST_F(PaletteEditor, OtherKeysAreTakenAndIgnored) {
  open();
  for (const char* name : {"Space", "x", "F2"}) key(name);
  key("Enter").frames(2);
  check([] {
    EXPECT_TRUE(text_shows(17, 2, "COLOR NUMBER:"));
    EXPECT_EQ(platform::machine().mouse.ratio_x, 12);
    EXPECT_EQ(platform::machine().keyboard.count, 0u);
  });
  run();
}

// S writes the registers as they are, the highlight colour's current step included.
TEST_F(PaletteEditor, SavingWritesTheRegistersToPalPal) {
  script().frames(10);
  open();
  key("s").ms(50);
  check([] { EXPECT_TRUE(text_shows(16, 2, "SAVING")); });
  script().ms(300);
  Bytes registers;
  check([&] {
    EXPECT_TRUE(text_shows(16, 2, std::string(18, ' ')));
    registers.assign(platform::machine().vga.dac.begin(), platform::machine().vga.dac.end());
  });
  run();
  EXPECT_EQ(harness.read_file("pal.pal"), registers);
  EXPECT_TRUE(std::equal(registers.begin(), registers.end(), core::storage().palette.begin()));
  EXPECT_NE(registers[170 * 3], 63) << "the highlight colour as it stepped";
  EXPECT_FALSE(harness.file_exists("PALSAVE.$$$"));
}

// On success "SAVING" stands for one pause.
TEST_F(PaletteEditor, SavingStandsForOnePause) {
  testing_support::MessageWatch watch([] { return text_shows(16, 2, "SAVING"); });
  open();
  key("s");
  watch.look(script(), 500);
  run();
  EXPECT_EQ(watch.pauses(), 1);
}

// A disk that fills up makes the save fail: the message stands until a key, and the old
// pal.pal is left as it was.
TEST_F(PaletteEditor, AFailedSaveKeepsTheOldFileAndWaitsForAKey) {
  const Bytes old_file = harness.read_file("pal.pal");
  std::unique_ptr<testing_support::FileSizeLimit> full_disk;
  std::uint64_t beeps = 0;
  open();
  check([&] {
    beeps = harness.beeps();
    full_disk = std::make_unique<testing_support::FileSizeLimit>(500);
  });
  key("s").ms(1000);
  check([&] {
    EXPECT_TRUE(text_shows(16, 2, core::cp437("CAN`T FIND pal.pal")));
    EXPECT_EQ(harness.beeps(), beeps + 1);
  });
  key("x").frames(2);
  check([&] {
    full_disk.reset();
    EXPECT_TRUE(text_shows(16, 2, std::string(18, ' ')));
    EXPECT_TRUE(text_shows(17, 2, "COLOR NUMBER:")) << "the key did nothing else";
  });
  run();
  EXPECT_EQ(harness.read_file("pal.pal"), old_file);
  EXPECT_FALSE(harness.file_exists("PALSAVE.$$$"));
}

}  // namespace
