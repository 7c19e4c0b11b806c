// The mouse driver: reset, show and hide, limits, motion, and the pointer on the picture.
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "recording_host.h"

namespace {

using platform_testing::RecordingHost;
using platform_testing::ScopedHost;

// Drives the mouse driver from both sides, with program calls such as mouse_limit_x and
// mouse_state and with host input through platform::input, and compares the driver state held in
// the machine. Driver columns run to 639 over a picture 320 pixels wide, so a pixel column is
// doubled on the way in and halved on the way out, while rows map one to one. A derived fixture
// adds a small pointer shape and renders the screen to check how its masks combine with the
// picture. The pointer shows only while show_counter is 0, and a reset leaves it at -1.
class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_machine();
    platform::set_video_mode(platform::mode_13h);
  }
  void TearDown() override { platform::reset_machine(); }
  platform::MouseDriver& mouse() { return platform::machine().mouse; }
  RecordingHost host;
  ScopedHost scoped{host};
};

// Without a driver mouse_show must leave the counter alone, otherwise it would rise from -1 to 0
// and the pointer would count as shown.
TEST_F(MouseTest, WithoutADriverResetReturnsZeroAndThePointerNeverShows) {
  mouse().installed = false;
  EXPECT_EQ(platform::mouse_reset(), 0);
  platform::mouse_show();
  EXPECT_EQ(mouse().show_counter, -1);
}

// Limits, ratio, position and counter are all changed first, so that a value the reset forgot
// would be seen. The position goes to the middle of the 640 by 200 range.
TEST_F(MouseTest, ResetRestoresTheDriverDefaultsWithThePointerHidden) {
  platform::mouse_limit_x(4, 638);
  platform::mouse_set_ratio(12, 12);
  platform::mouse_show();
  platform::mouse_move_to(10, 10);
  EXPECT_EQ(platform::mouse_reset(), 0xFFFF);
  EXPECT_EQ(mouse().x, 320);
  EXPECT_EQ(mouse().y, 100);
  EXPECT_EQ(mouse().min_x, 0);
  EXPECT_EQ(mouse().max_x, 639);
  EXPECT_EQ(mouse().max_y, 199);
  EXPECT_EQ(mouse().ratio_x, 8);
  EXPECT_EQ(mouse().ratio_y, 16);
  EXPECT_EQ(mouse().show_counter, -1);
}

// The second show stays at 0 instead of reaching 1. Two hides then give -2, one show gives -1, and
// only the next show brings back 0.
TEST_F(MouseTest, ShowAndHideNestAndShowNeverRaisesTheCounterAboveZero) {
  platform::mouse_reset();
  platform::mouse_show();
  platform::mouse_show();
  EXPECT_EQ(mouse().show_counter, 0);
  platform::mouse_hide();
  platform::mouse_hide();
  platform::mouse_show();
  EXPECT_EQ(mouse().show_counter, -1) << "two hides need two shows";
  platform::mouse_show();
  EXPECT_EQ(mouse().show_counter, 0);
}

TEST_F(MouseTest, LimitsClampThePositionAndMoveToWarpsTheHostPointer) {
  platform::mouse_reset();
  platform::mouse_limit_x(4, 638);
  platform::mouse_limit_y(2, 167);
  // Row 200 is cut to 167 before the host is told. The host works in pixels, so column 190 is
  // reported as 190 / 2 = 95.
  platform::mouse_move_to(190, 200);
  EXPECT_EQ(mouse().x, 190);
  EXPECT_EQ(mouse().y, 167);
  ASSERT_EQ(host.warps.size(), 1u);
  EXPECT_EQ(host.warps[0], std::make_pair(95, 167));

  // New limits act on the current position at once: column 190 is below the new minimum and moves
  // to 200 without any motion.
  platform::mouse_limit_x(300, 200);  // either order
  EXPECT_EQ(mouse().min_x, 200);
  EXPECT_EQ(mouse().max_x, 300);
  EXPECT_EQ(mouse().x, 200);
}

// The motion happens inside the poll, so mouse_state can return it only if it polls before reading
// the position. Pixel column 100 becomes 200, and the extra button bit 0x04 is masked out.
TEST_F(MouseTest, StatePollsTheHostFirst) {
  platform::mouse_reset();
  host.on_poll = [] {
    platform::input::pointer_moved_to(100, 50);
    platform::input::buttons_changed(platform::button_right | 0x04);
  };
  const platform::MouseState state = platform::mouse_state();
  EXPECT_EQ(host.polls, 1);
  EXPECT_EQ(state.x, 200);
  EXPECT_EQ(state.y, 50);
  EXPECT_EQ(state.buttons, platform::button_right);
}

// Clamping follows the doubling: pixel column 319 gives 638, which is just allowed, and -5 gives
// -10, which is raised to 4.
TEST_F(MouseTest, AbsoluteMotionDoublesTheColumnAndKeepsToTheLimits) {
  platform::mouse_reset();
  platform::mouse_limit_x(4, 638);
  platform::mouse_limit_y(2, 167);
  struct Case {
    int pixel_x, pixel_y, x, y;
  };
  const Case cases[] = {
      {0, 0, 4, 2}, {319, 199, 638, 167}, {160, 100, 320, 100}, {-5, 500, 4, 167}};
  for (const Case& c : cases) {
    platform::input::pointer_moved_to(c.pixel_x, c.pixel_y);
    EXPECT_EQ(mouse().x, c.x) << c.pixel_x;
    EXPECT_EQ(mouse().y, c.y) << c.pixel_y;
  }
}

// The ratio is the number of mickeys for 8 units. At 12, a motion of 12 gives 12 * 8 / 12 = 8
// units, so column 320 becomes 328 and row 100 becomes 92.
TEST_F(MouseTest, RelativeMotionAppliesTheRatioAndKeepsTheRest) {
  platform::mouse_reset();
  platform::mouse_set_ratio(12, 12);
  platform::input::pointer_moved_by(12, -12);
  EXPECT_EQ(mouse().x, 328);
  EXPECT_EQ(mouse().y, 92);
  platform::input::pointer_moved_by(1, 0);  // 8/12 of a unit: nothing yet
  EXPECT_EQ(mouse().x, 328);
  platform::input::pointer_moved_by(1, 0);  // 16/12: one unit, 4/12 kept
  EXPECT_EQ(mouse().x, 329);
  // The 4/12 kept from before is added here, giving (8000 + 4) / 12 = 667 units, far past the
  // right limit.
  platform::input::pointer_moved_by(1000, 1000);
  EXPECT_EQ(mouse().x, 639);
  EXPECT_EQ(mouse().y, 199);
}

// Twice INT_MAX and 8 times INT_MAX do not fit in an int, so these motions reach the limits only
// if the driver's arithmetic allows for that. The order of the cases matters: the last one leaves
// the pointer at 4,2, where the closing motion starts.
TEST_F(MouseTest, ExtremeMotionStopsAtTheLimitsAndLeavesTheDriverWorking) {
  platform::mouse_reset();
  platform::mouse_limit_x(4, 638);
  platform::mouse_limit_y(2, 167);
  platform::mouse_set_ratio(12, 12);
  struct Case {
    const char* name;
    void (*move)();
    int x, y;
  };
  const Case cases[] = {
      {"largest absolute", [] { platform::input::pointer_moved_to(INT_MAX, INT_MAX); }, 638, 167},
      {"smallest absolute", [] { platform::input::pointer_moved_to(INT_MIN, INT_MIN); }, 4, 2},
      {"largest relative", [] { platform::input::pointer_moved_by(INT_MAX, INT_MAX); }, 638, 167},
      {"smallest relative", [] { platform::input::pointer_moved_by(INT_MIN, INT_MIN); }, 4, 2},
  };
  for (const Case& c : cases) {
    c.move();
    EXPECT_EQ(mouse().x, c.x) << c.name;
    EXPECT_EQ(mouse().y, c.y) << c.name;
  }
  // The extreme motions leave 8/12 of a unit against the direction of the last one:
  // 16 mickeys then make 128/12 - 8/12 = 10 units.
  platform::input::pointer_moved_by(16, 16);
  // The rest comes from the two relative cases: INT_MAX * 8 leaves 8 after division by 12, and
  // INT_MIN * 8 with that 8 added leaves -8. Ten units from 4,2 give 14,12.
  EXPECT_EQ(mouse().x, 14);
  EXPECT_EQ(mouse().y, 12);
}

// A 2 x 2 shape at the top left of the pointer: one pixel of each kind of the four
// combinations of the masks.
class PointerTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    platform::mouse_reset();
    platform::PointerMask screen_mask;
    platform::PointerMask cursor_mask;
    // All ones for AND and all zeros for XOR leave a pixel as it is, so only the bits changed
    // below draw anything.
    screen_mask.fill(0xFFFF);
    cursor_mask.fill(0x0000);
    // The highest bit of a mask word is the leftmost column.
    screen_mask[0] = 0x3FFF;  // row 0: AND 0 at columns 0 and 1
    cursor_mask[0] = 0x4000;  // column 1 XOR 0F
    cursor_mask[1] = 0x8000;  // row 1 column 0: AND FF, XOR 0F
    platform::mouse_set_pointer(screen_mask, cursor_mask, 1, 1);
    // The background 0x5A turns into 0x55 under XOR 0F, so the four mask combinations give four
    // different colour indexes.
    std::fill_n(platform::video_memory(), platform::screen_bytes, 0x5A);
    platform::mouse_move_to(2 * 101, 51);  // hot spot 1,1: the shape starts at 100,50
  }
  std::array<std::uint32_t, 64000> out{};
  // The expected value is built from the palette in force, with full alpha, so the tests do not
  // depend on particular palette colours.
  std::uint32_t colour(int index) {
    const platform::Rgb rgb = platform::read_palette_register(index);
    return 0xFF000000u | (platform::dac_to_8bit(rgb.red) << 16) |
           (platform::dac_to_8bit(rgb.green) << 8) | platform::dac_to_8bit(rgb.blue);
  }
  // Pixels lie row by row, so x must stay within 0 to 319 and y within 0 to 199.
  std::uint32_t shown(int x, int y) { return out[static_cast<std::size_t>(y * 320 + x)]; }
};

TEST_F(PointerTest, ShownPointerIsComposedIntoThePictureButNeverIntoVideoMemory) {
  platform::mouse_show();
  platform::render_screen(out);
  EXPECT_EQ(shown(100, 50), colour(0x00));         // AND 0, XOR 0
  EXPECT_EQ(shown(101, 50), colour(0x0F));         // AND 0, XOR 0F
  EXPECT_EQ(shown(100, 51), colour(0x5A ^ 0x0F));  // AND FF, XOR 0F
  EXPECT_EQ(shown(101, 51), colour(0x5A));         // AND FF, XOR 0
  EXPECT_EQ(shown(99, 50), colour(0x5A));
  // Reading the same four pixels back from video memory must still give the background, because
  // the pointer is laid over the output only.
  for (int y = 50; y < 52; ++y) {
    for (int x = 100; x < 102; ++x) EXPECT_EQ(platform::read_pixel(x, y), 0x5A);
  }
}

TEST_F(PointerTest, HiddenPointerIsNotDrawn) {
  platform::mouse_show();
  platform::mouse_hide();
  platform::render_screen(out);
  EXPECT_EQ(shown(100, 50), colour(0x5A));
  EXPECT_EQ(shown(101, 50), colour(0x5A));
}

// Masks of all zeros would paint colour 0 wherever the shape landed, so a full count of background
// pixels proves that nothing was drawn. Negating or subtracting such hot spots can leave the range
// of an int.
TEST_F(PointerTest, HotSpotFarOutsideTheShapeDrawsNothingAndReachesNoMemory) {
  platform::PointerMask all;
  all.fill(0);
  for (const int hot : {INT_MAX, INT_MIN}) {
    platform::mouse_set_pointer(all, all, hot, hot);
    platform::mouse_show();
    platform::render_screen(out);
    EXPECT_EQ(std::count(out.begin(), out.end(), colour(0x5A)), 64000) << hot;
  }
}

// Column 639 is pixel 319, and the hot spot 1,1 puts the shape's corner at 318,198. The 2 x 2
// drawn part just fits, and the rest of the mask falls outside the picture.
TEST_F(PointerTest, PointerAtTheEdgeIsClipped) {
  platform::mouse_show();
  platform::mouse_move_to(639, 199);
  platform::render_screen(out);
  EXPECT_EQ(shown(318, 198), colour(0x00));
  EXPECT_EQ(shown(319, 198), colour(0x0F));
  EXPECT_EQ(shown(318, 199), colour(0x5A ^ 0x0F));
}

}  // namespace
