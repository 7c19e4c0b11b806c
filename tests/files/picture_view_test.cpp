// Key J: the picture view with its band of noise and colour ramp, the band moved with Up
// and Down, the palette turned with R and the values shifted with S, and Esc.
#include "files/picture_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/picture_fixture.h"
#include "support/golden.h"
#include "support/screen_checks.h"

namespace {

using files_testing::Bytes;

// The noise the view will draw: the next values of random_byte, taken from a copy of
// the machine's state, which is put back afterwards.
class Noise {
 public:
  void start_from_machine() {
    cpu_ = platform::machine().cpu;
    timer_ = platform::machine().timer;
  }
  Bytes next_band() {
    std::swap(cpu_, platform::machine().cpu);
    std::swap(timer_, platform::machine().timer);
    Bytes band(32 * 320);
    for (std::uint8_t& value : band) value = platform::random_byte();
    std::swap(cpu_, platform::machine().cpu);
    std::swap(timer_, platform::machine().timer);
    return band;
  }

 private:
  platform::Cpu cpu_;
  platform::Timer timer_;
};

Bytes test_picture() {
  Bytes picture(64000);
  for (std::size_t i = 0; i < picture.size(); ++i) {
    picture[i] = static_cast<std::uint8_t>((i % 320) / 2 + (i / 320) / 3);
  }
  return picture;
}

// The picture with the band at row b: the noise over rows b..b+31, the ramp 0..255 at
// x 20..275 on rows b+1..b+25.
Bytes view_with_band(const Bytes& picture, int b, const Bytes& noise) {
  Bytes screen = picture;
  std::copy(noise.begin(), noise.end(), screen.begin() + b * 320);
  for (int y = b + 1; y <= b + 25; ++y) {
    for (int v = 0; v < 256; ++v) screen[static_cast<std::size_t>(y * 320 + 20 + v)] = v;
  }
  return screen;
}

class PictureView : public files_testing::PictureScript {
 protected:
  // A redraw waits for the retrace before it draws the band and then drops the keys
  // typed meanwhile: each key and check comes two frames after the one before.
  void keys(const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens) {
      PictureScript::keys({token});
      script().frames(2);
    }
  }
  void check(std::function<void()> what) {
    script().frames(2);
    PictureScript::check(std::move(what));
  }
  void open_with(Bytes picture) {
    at_start([this, picture] {
      std::copy(picture.begin(), picture.end(), core::storage().picture.begin());
      core::state().picture_loaded = 1;
      editor_screen = testing_support::whole_screen();
      noise.start_from_machine();
    });
    keys({"J"});
  }
  // The screen shows the view with the band at row b and the next noise.
  void expect_band_at(const Bytes& picture, int b) {
    check([this, picture, b] {
      EXPECT_EQ(files::picture_view_state().band_row, b);
      EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(),
                                                view_with_band(picture, b, noise.next_band())))
          << "band at row " << b;
    });
  }
  Bytes picture() const {
    return Bytes(core::storage().picture.begin(), core::storage().picture.begin() + 64000);
  }

  Noise noise;
  Bytes editor_screen;
};

TEST_F(PictureView, ShowsThePictureWithTheBandAndEscGivesTheScreenBack) {
  const Bytes shown = test_picture();
  open_with(shown);
  expect_band_at(shown, 0);
  check([] { EXPECT_LT(platform::machine().mouse.show_counter, 0) << "the pointer is hidden"; });
  keys({"<Esc>"});
  check([this] {
    EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(), editor_screen));
  });
  run();
}

// Down from row 168 goes to row 0 and Up from row 0 to row 168; each redraw has new noise.
TEST_F(PictureView, TheBandMovesByEightRowsAndWraps) {
  const Bytes shown = test_picture();
  open_with(shown);
  expect_band_at(shown, 0);
  keys({"<Up>"});
  expect_band_at(shown, 168);
  keys({"<Down>"});
  expect_band_at(shown, 0);
  keys({"<Down>"});
  expect_band_at(shown, 8);
  for (int i = 0; i < 20; ++i) keys({"<Down>"});
  check([] { ASSERT_EQ(files::picture_view_state().band_row, 168); });
  check([this] { noise.start_from_machine(); });
  keys({"<Down>"});
  expect_band_at(shown, 0);
  keys({"<Esc>"});
  run();
}

// Keys typed ahead are dropped after a move of the band, but not after a turn with R.
TEST_F(PictureView, RIsNotFlushedTheOtherKeysAre) {
  open_with(test_picture());
  script().type("RR").frames(2);
  check([] { EXPECT_EQ(files::picture_view_state().rotation_counter, 2); });
  script().key("Down");
  script().key("Down");
  script().frames(2);
  check([] { EXPECT_EQ(files::picture_view_state().band_row, 8); });
  keys({"<Esc>"});
  run();
}

// R turns registers 1..255 up by one and shows the bottom rows of the screen save
// buffer again, from row 166 on. Registers 0 and 255 differ, and so does every row of
// the save buffer, so that a turn of register 0 or a row more shows.
TEST_F(PictureView, RTurnsThePaletteAndCounts) {
  std::array<std::uint8_t, 768> dac{};
  Bytes shown;
  open_with(test_picture());
  check([&] {
    platform::write_palette_register(0, {1, 2, 3});
    platform::write_palette_register(255, {40, 50, 60});
    dac = platform::machine().vga.dac;
    auto& save = core::storage().screen_save;
    for (std::size_t i = 0; i < platform::screen_bytes; ++i) {
      save[i] = static_cast<std::uint8_t>(200 + i / 320 % 50);
    }
    shown = testing_support::whole_screen();
  });
  keys({"R"});
  check([&] {
    const auto& now = platform::machine().vga.dac;
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + 3, dac.begin())) << "register 0 stays";
    EXPECT_TRUE(std::equal(now.begin() + 3, now.begin() + 6, dac.begin() + 255 * 3));
    EXPECT_TRUE(std::equal(now.begin() + 6, now.end(), dac.begin() + 3));
    Bytes expected = shown;
    std::copy(core::storage().screen_save.begin() + 166 * 320,
              core::storage().screen_save.begin() + 64000, expected.begin() + 166 * 320);
    EXPECT_EQ(testing_support::whole_screen(), expected);
    EXPECT_EQ(files::picture_view_state().rotation_counter, 1);
  });
  keys({"<Esc>"});
  run();
}

// S subtracts the number of turns from every value but 0 and 255.
TEST_F(PictureView, SWithTheCounterAt3ShiftsTheValues) {
  Bytes values(64000, 100);
  values[0] = 0;
  values[1] = 1;
  values[2] = 2;
  values[3] = 3;
  values[4] = 255;
  values[5] = 173;
  open_with(values);
  keys({"R", "R", "R", "S"});
  check([this] {
    const Bytes now = picture();
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 7), (Bytes{0, 254, 255, 0, 255, 170, 97}));
    EXPECT_TRUE(testing_support::area_is(0, 40, 319, 199, 97)) << "the shifted picture shows";
  });
  keys({"<Esc>"});
  run();
}

TEST_F(PictureView, RPressed256TimesThenSChangesNothing) {
  const Bytes shown = test_picture();
  open_with(shown);
  for (int i = 0; i < 256; ++i) keys({"R"});
  check([] { EXPECT_EQ(files::picture_view_state().rotation_counter, 0); });
  keys({"S"});
  check([this, shown] { EXPECT_EQ(picture(), shown); });
  keys({"<Esc>"});
  run();
}

// The band row and the counter stay from one opening to the next.
TEST_F(PictureView, TheBandRowAndTheCounterAreKept) {
  open_with(test_picture());
  keys({"<Down>", "<Down>", "R", "<Esc>", "J"});
  check([] {
    EXPECT_EQ(files::picture_view_state().band_row, 16);
    EXPECT_EQ(files::picture_view_state().rotation_counter, 1);
    EXPECT_EQ(platform::pixel(20, 17), 0) << "the ramp on the band at row 16";
  });
  keys({"<Esc>"});
  run();
}

TEST(PictureViewGolden, ThePictureWithTheBand) {
  testing_support::Harness harness;
  files_testing::ScriptChecks checks;
  harness.script().frames(1).call([] {
    const Bytes shown = test_picture();
    std::copy(shown.begin(), shown.end(), core::storage().picture.begin());
    core::state().picture_loaded = 1;
  });
  for (const char* key : {"J", "<Down>", "<Down>", "<Down>"}) {
    files_testing::play_keys(harness.script(), {key});
    harness.script().frames(2);
  }
  checks.add(harness.script(), [] {
    ASSERT_EQ(files::picture_view_state().band_row, 24);
    EXPECT_TRUE(testing_support::screen_matches("picture_view_band_at_24",
                                                testing_support::PointerInPicture::hidden));
  });
  files_testing::play_keys(harness.script(), {"<Esc>"});
  harness.script().frames(3).end();
  ASSERT_EQ(harness.run(), 0);
}

}  // namespace
