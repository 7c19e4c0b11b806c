// Esc and F9: the take screen with its frame of inverted pixels, the objects a click
// inserts, the full and the empty buffer, and the frame at the edges of the picture.
#include "files/take_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "buffer/strip.h"
#include "core/sizes.h"
#include "files/picture_fixture.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/golden.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::stored_objects;
using files_testing::Bytes;
using files_testing::store_objects;

constexpr std::uint8_t left = platform::button_left;

// Values 0, 1 and 2 and a pattern that tells every place, without 170 and 171.
std::uint8_t picture_value(int x, int y) {
  if (y < 40) return static_cast<std::uint8_t>((x + y) % 3);
  const int v = (x * 7 + y * 3) % 250;
  return static_cast<std::uint8_t>(v >= 170 ? v + 2 : v);
}

Bytes test_picture() {
  Bytes picture(64000);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x)
      picture[static_cast<std::size_t>(y * 320 + x)] = picture_value(x, y);
  }
  return picture;
}

// The w x h pixels of the picture with their top-left pixel at (x, y).
Bytes rectangle(const Bytes& picture, int x, int y, int w, int h) {
  Bytes pixels;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c)
      pixels.push_back(picture[static_cast<std::size_t>((y + r) * 320 + x + c)]);
  }
  return pixels;
}

// The picture with the frame around the w x h rectangle at (x, y): every frame pixel
// on the screen shows 256 - v.
Bytes with_frame(const Bytes& picture, int x, int y, int w, int h) {
  Bytes screen = picture;
  auto invert = [&](int px, int py) {
    if (px < 0 || px >= 320 || py < 0 || py >= 200) return;
    std::uint8_t& v = screen[static_cast<std::size_t>(py * 320 + px)];
    v = static_cast<std::uint8_t>(256 - v);
  };
  for (int px = x - 1; px <= x + w; ++px) {
    invert(px, y - 1);
    invert(px, y + h);
  }
  for (int py = y; py < y + h; ++py) {
    invert(x - 1, py);
    invert(x + w, py);
  }
  return screen;
}

class TakeScreen : public files_testing::PictureScript {
 protected:
  // The picture loaded, the objects (of the object size index) in colours 1, 2, ..., the
  // size index of the actual object, further set-up, then F9.
  void open(int size_index, int objects = 1, int object_size = 1, int highlighted = 0,
            std::function<void()> more = nullptr) {
    at_start([=] {
      const Bytes picture = test_picture();
      std::copy(picture.begin(), picture.end(), core::storage().picture.begin());
      core::state().picture_loaded = 1;
      store_objects(objects, object_size, [](int k) { return static_cast<std::uint8_t>(k + 1); });
      core::state().highlighted_object = static_cast<std::uint8_t>(highlighted);
      core::state().size_request = {true, static_cast<std::uint8_t>(size_index)};
      if (more) more();
    });
    script().frames(3);
    at_start([this] { editor_screen = testing_support::whole_screen(); });
    keys({"<F9>"});
    script().frames(2);
  }
  void move(int x, int y) { script().move(x, y).frames(3); }
  // A click where the pointer already stands.
  void click_at(int x, int y) {
    move(x, y);
    script().click(left, x, y);
  }
  void end_take_screen() {
    keys({"<Space>"});
    script().frames(3);
  }
  int count() const { return core::state().object_count; }

  Bytes editor_screen;
};

TEST_F(TakeScreen, AClickStoresTheRectangleOfTheActualObjectsSize) {
  open(4);  // 16 x 24
  click_at(100, 50);
  end_take_screen();
  run();
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(core::storage().object_buffer[1], core::object_separator);
  EXPECT_EQ(core::storage().object_buffer[2], 4) << "the size index of 16 x 24";
  EXPECT_EQ(stored_objects().at(0).pixels, rectangle(test_picture(), 100, 50, 16, 24));
  EXPECT_EQ(stored_objects().at(1).pixels, Bytes(256, 1))
      << "the object that was highlighted follows";
  EXPECT_EQ(harness.beeps(), 1u);
}

// Each insert goes before the highlighted object and becomes it.
TEST_F(TakeScreen, ObjectsTakenOneAfterAnotherStandInReverseOrder) {
  open(1, 4, 1, 2);
  click_at(10, 60);
  click_at(50, 70);
  click_at(90, 80);
  end_take_screen();
  run();
  ASSERT_EQ(count(), 7);
  const Bytes picture = test_picture();
  EXPECT_EQ(stored_objects().at(2).pixels, rectangle(picture, 90, 80, 16, 16));
  EXPECT_EQ(stored_objects().at(3).pixels, rectangle(picture, 50, 70, 16, 16));
  EXPECT_EQ(stored_objects().at(4).pixels, rectangle(picture, 10, 60, 16, 16));
  EXPECT_EQ(stored_objects().at(5).pixels, Bytes(256, 3)) << "the former object 2";
  EXPECT_EQ(stored_objects().at(1).pixels, Bytes(256, 2));
  EXPECT_EQ(core::state().highlighted_object, 2);
}

TEST_F(TakeScreen, HoldingTheButtonInsertsOneObject) {
  open(1);
  move(100, 100);
  script().press(left).frames(40).release().frames(3);
  end_take_screen();
  run();
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(harness.beeps(), 1u);
}

TEST_F(TakeScreen, AFullBufferBeepsThreeTimesAndTakesNothing) {
  open(9, 39, 9);
  move(100, 100);
  script().click(left, 100, 100);
  end_take_screen();
  run();
  EXPECT_EQ(count(), 39);
  EXPECT_EQ(core::bytes_used(), 40014);
  EXPECT_GE(harness.beeps(), 3u);
  EXPECT_EQ(harness.beeps() % 3, 0u) << "three beeps on each pass while the button is down";
}

TEST_F(TakeScreen, AnEmptyBufferMakesClicksDoNothing) {
  open(1, 0);
  click_at(100, 100);
  end_take_screen();
  run();
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(harness.beeps(), 0u);
}

// The frame follows the pointer: the pixels under the old frame come back first.
TEST_F(TakeScreen, TheFrameShowsInvertedPixelsAndMovesCleanly) {
  open(1);
  move(20, 10);
  check([] {
    const Bytes shown = testing_support::whole_screen();
    EXPECT_EQ(shown, with_frame(test_picture(), 20, 10, 16, 16));
    EXPECT_EQ(shown[9 * 320 + 19], 256 - picture_value(19, 9));
  });
  move(200, 120);
  check([] {
    EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(),
                                              with_frame(test_picture(), 200, 120, 16, 16)));
  });
  end_take_screen();
  run();
}

TEST_F(TakeScreen, AFramePixelOf0Stays0AndOneOf1Shows255) {
  open(1);
  move(4, 4);
  check([] {
    // Row 3 above the rectangle: (x + 3) % 3 at x 3..20.
    EXPECT_EQ(platform::pixel(3, 3), 0);
    EXPECT_EQ(platform::pixel(4, 3), 255);
    EXPECT_EQ(platform::pixel(5, 3), 254);
  });
  end_take_screen();
  run();
}

// Near the edges the rectangle stays inside the picture and the frame is drawn where
// it is on the screen.
struct EdgeCase {
  const char* name;
  int pointer_x;
  int pointer_y;
  int x;  // where the rectangle stands
  int y;
};

class TakeScreenEdges : public TakeScreen, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(TakeScreenEdges, KeepTheRectangleInsideThePicture) {
  const EdgeCase& edge = GetParam();
  open(6);  // 32 x 24
  move(edge.pointer_x, edge.pointer_y);
  check([&] {
    EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(),
                                              with_frame(test_picture(), edge.x, edge.y, 32, 24)));
  });
  script().click(left, edge.pointer_x, edge.pointer_y);
  end_take_screen();
  run();
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(stored_objects().at(0).pixels, rectangle(test_picture(), edge.x, edge.y, 32, 24));
}

INSTANTIATE_TEST_SUITE_P(Places, TakeScreenEdges,
                         ::testing::Values(EdgeCase{"TopLeft", 0, 0, 0, 0},
                                           EdgeCase{"BottomRight", 319, 199, 288, 176},
                                           EdgeCase{"RightEdge", 300, 50, 288, 50},
                                           EdgeCase{"BottomEdge", 10, 190, 10, 176},
                                           EdgeCase{"JustInside", 288, 176, 288, 176}),
                         testing_support::case_name<EdgeCase>);

// The pointer may go to the picture's last column and row while the take screen is
// open (the driver keeps the asked limits of 640 and 200 on the screen); afterwards the
// editor's limits are back.
TEST_F(TakeScreen, ItsMouseLimitsCoverThePictureAndTheEditorsComeBack) {
  open(1);
  check([] {
    const platform::MouseDriver& mouse = platform::machine().mouse;
    EXPECT_EQ(mouse.min_x, 0);
    EXPECT_EQ(mouse.max_x, 639);
    EXPECT_EQ(mouse.min_y, 0);
    EXPECT_EQ(mouse.max_y, 199);
  });
  end_take_screen();
  run();
  const platform::MouseDriver& mouse = platform::machine().mouse;
  EXPECT_EQ(mouse.min_x, 4);
  EXPECT_EQ(mouse.max_x, 638);
  EXPECT_EQ(mouse.min_y, 2);
  EXPECT_EQ(mouse.max_y, 167);
}

// Any key ends it; the editor screen comes back with the strip redrawn for the new
// object.
TEST_F(TakeScreen, AKeyEndsItAndTheEditorScreenComesBackWithTheStrip) {
  open(1);
  click_at(100, 100);
  end_take_screen();
  Bytes after;
  check([&] { after = testing_support::whole_screen(); });
  run();
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 166 * 320, editor_screen.begin()))
      << "everything above the strip as it was";
  buffer::redraw_strip();
  EXPECT_TRUE(testing_support::pixels_agree(testing_support::whole_screen(), after))
      << "the strip shows the new object";
  EXPECT_EQ(platform::pixel(1, 167), picture_value(100, 100));
}

// Values 170 and 171, as S in the picture view can make them, are taken out before the
// take screen opens, so no object can hold them.
TEST_F(TakeScreen, NoObjectTakesAReservedValue) {
  open(1, 1, 1, 0, [] {
    std::fill_n(core::storage().picture.begin() + 100 * 320, 320 * 20, 170);
    std::fill_n(core::storage().picture.begin() + 120 * 320, 320 * 20, 171);
  });
  click_at(50, 110);
  end_take_screen();
  run();
  const Bytes taken = stored_objects().at(0).pixels;
  ASSERT_EQ(taken.size(), 256u);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), 170), 0);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), 171), 0);
}

TEST(TakeScreenKeys, F9InRepairModeOpensNothing) {
  testing_support::Harness harness;
  harness.script().frames(1).call([] {
    store_objects(2, 1, [](int k) { return static_cast<std::uint8_t>(k + 1); });
    core::state().picture_loaded = 1;
    core::storage().picture.fill(9);
  });
  harness.script().frames(2).click(left, testing_support::repair_item.x,
                                   testing_support::repair_item.y);
  harness.script().frames(5).call([] { ASSERT_EQ(core::state().repair_mode, 1); });
  files_testing::play_keys(harness.script(), {"<F9>"});
  harness.script().frames(5).call(
      [] { EXPECT_NE(platform::pixel(0, 0), 9) << "no picture on the screen"; });
  harness.script().frames(3).end();
  ASSERT_EQ(harness.run(), 0);
}

TEST(TakeScreenGolden, TheFrameOverThePicture) {
  testing_support::Harness harness;
  files_testing::ScriptChecks checks;
  harness.script().frames(1).call([] {
    const Bytes picture = test_picture();
    std::copy(picture.begin(), picture.end(), core::storage().picture.begin());
    core::state().picture_loaded = 1;
    store_objects(1, 1, [](int) { return std::uint8_t{1}; });
  });
  files_testing::play_keys(harness.script(), {"<Esc>"});
  harness.script().frames(2).move(150, 80).frames(3);
  checks.add(harness.script(), [] {
    EXPECT_TRUE(testing_support::screen_matches("take_screen_frame",
                                                testing_support::PointerInPicture::hidden));
  });
  files_testing::play_keys(harness.script(), {"<Space>"});
  harness.script().frames(3).end();
  ASSERT_EQ(harness.run(), 0);
}

}  // namespace
