// The window host: its key table, the letterbox mapping, the changed rectangles, the
// scaling, the timing of the buttons, and two runs of the whole program on SDL's dummy drivers.
#if VGASPRITE_HAVE_SDL

#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cli/png_reader.h"
#include "core/state.h"
#include "editor/editor_view.h"
#include "help/help_viewer.h"
#include "host/sdl/beeper.h"
#include "host/sdl/button_timing.h"
#include "host/sdl/key_map.h"
#include "host/sdl/presentation.h"
#include "host/sdl/screen_view.h"
#include "host/sdl/window_icon.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/harness.h"
#include "support/temporary_directory.h"
#include "support/window_events.h"

namespace {

using host::sdl::Aspect;
using host::sdl::Layout;
using host::sdl::Picture;
using host::sdl::Point;
using host::sdl::Rect;
using testing_support::PrintTo;

// --- Keys ------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  SDL_Scancode key;
  Uint16 modifiers;
  // ShiftJ has 0x244A, for example: scan code 0x24 and character 0x4A, a capital J. No word and a
  // word of 0 are different results: Ctrl+Pause stores the keystroke 0x0000, while Pause alone
  // stores none.
  std::optional<std::uint16_t> word;  // scan code * 256 + character, none for no keystroke
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

// Runs once for each row of the two tables below. The modifiers are passed as SDL would report
// them with the key, so a row needs no earlier key events.
TEST_P(KeyTable, GivesTheBiosKeystroke) {
  const KeyCase& c = GetParam();
  const std::optional<platform::Keystroke> keystroke = host::sdl::pc_keystroke(c.key, c.modifiers);
  // Both sides must agree on whether there is a keystroke before either is read; after this line
  // one check of keystroke also covers c.word.
  ASSERT_EQ(keystroke.has_value(), c.word.has_value());
  if (!keystroke) return;
  // The high byte is the scan code and the low byte the character, the layout in which the BIOS
  // returns a key in AX.
  EXPECT_EQ(keystroke->scan_code, *c.word >> 8);
  EXPECT_EQ(keystroke->character, *c.word & 0xFF);
}

// Short names for the tables. Their type is that of KeyCase::modifiers, and since they are
// constants a combination such as caps | shift can still stand in a braced row without a narrowing
// error.
constexpr Uint16 none = KMOD_NONE;
constexpr Uint16 shift = KMOD_LSHIFT;
constexpr Uint16 ctrl = KMOD_LCTRL;
constexpr Uint16 alt = KMOD_LALT;
constexpr Uint16 caps = KMOD_CAPS;
constexpr Uint16 num = KMOD_NUM;

// clang-format off
// The modifiers and the locks on a few keys; every key alone follows below.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    testing::Values(
        // Function keys: every modifier gives another scan code.
        KeyCase{"ShiftF1", SDL_SCANCODE_F1, shift, 0x5400},
        KeyCase{"CtrlF1", SDL_SCANCODE_F1, ctrl, 0x5E00},
        KeyCase{"AltF1", SDL_SCANCODE_F1, alt, 0x6800},
        KeyCase{"RightAltF1", SDL_SCANCODE_F1, KMOD_RALT, 0x6800},
        // Letters: one scan code, the case from Shift and Caps Lock.
        KeyCase{"ShiftJ", SDL_SCANCODE_J, shift, 0x244A},
        KeyCase{"CapsJ", SDL_SCANCODE_J, caps, 0x244A},
        KeyCase{"CapsShiftJ", SDL_SCANCODE_J, caps | shift, 0x246A},
        KeyCase{"CtrlJ", SDL_SCANCODE_J, ctrl, 0x240A},
        KeyCase{"AltJ", SDL_SCANCODE_J, alt, 0x2400},
        KeyCase{"AltWinsOverCtrl", SDL_SCANCODE_A, ctrl | alt, 0x1E00},
        KeyCase{"CtrlC", SDL_SCANCODE_C, ctrl, 0x2E03},
        KeyCase{"CtrlBreak", SDL_SCANCODE_PAUSE, ctrl, 0x0000},
        KeyCase{"PauseAlone", SDL_SCANCODE_PAUSE, none, std::nullopt},
        // Space keeps its character with Ctrl.
        KeyCase{"CtrlSpace", SDL_SCANCODE_SPACE, ctrl, 0x3920},
        // Digits and punctuation with their shifted forms.
        KeyCase{"ShiftOne", SDL_SCANCODE_1, shift, 0x0221},
        KeyCase{"CtrlOne", SDL_SCANCODE_1, ctrl, std::nullopt},
        KeyCase{"CtrlTwo", SDL_SCANCODE_2, ctrl, 0x0300},
        KeyCase{"CapsDoesNotShiftDigits", SDL_SCANCODE_9, caps, 0x0A39},
        KeyCase{"ShiftMinus", SDL_SCANCODE_MINUS, shift, 0x0C5F},
        KeyCase{"ShiftApostrophe", SDL_SCANCODE_APOSTROPHE, shift, 0x2822},
        KeyCase{"ShiftSlash", SDL_SCANCODE_SLASH, shift, 0x353F},
        // Cursor keys: the same codes from the grey block and the keypad without Num Lock.
        KeyCase{"KeypadLeft", SDL_SCANCODE_KP_4, none, 0x4B00},
        KeyCase{"ShiftUndoesNumLock", SDL_SCANCODE_KP_4, num | shift, 0x4B00},
        KeyCase{"GreyLeftIgnoresNumLock", SDL_SCANCODE_LEFT, num, 0x4B00},
        KeyCase{"CtrlLeft", SDL_SCANCODE_LEFT, ctrl, 0x7300},
        KeyCase{"KeypadHome", SDL_SCANCODE_KP_7, none, 0x4700},
        KeyCase{"KeypadEnd", SDL_SCANCODE_KP_1, none, 0x4F00},
        KeyCase{"KeypadInsert", SDL_SCANCODE_KP_0, none, 0x5200},
        KeyCase{"KeypadDelete", SDL_SCANCODE_KP_PERIOD, none, 0x5300},
        KeyCase{"KeypadFiveWithoutNumLock", SDL_SCANCODE_KP_5, none, std::nullopt},
        // Keys that store nothing.
        KeyCase{"ShiftAlone", SDL_SCANCODE_LSHIFT, shift, std::nullopt},
        KeyCase{"Windows", SDL_SCANCODE_LGUI, none, std::nullopt}),
    testing_support::case_name<KeyCase>);

// Every key of the map once, alone; the keypad with Num Lock, so that its digits tell
// its keys apart. Rows of the US keyboard from the top.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, KeyTable,
    testing::Values(
        KeyCase{"Escape",      SDL_SCANCODE_ESCAPE,         none, 0x011B},
        KeyCase{"Digit1",      SDL_SCANCODE_1,              none, 0x0231},
        KeyCase{"Digit2",      SDL_SCANCODE_2,              none, 0x0332},
        KeyCase{"Digit3",      SDL_SCANCODE_3,              none, 0x0433},
        KeyCase{"Digit4",      SDL_SCANCODE_4,              none, 0x0534},
        KeyCase{"Digit5",      SDL_SCANCODE_5,              none, 0x0635},
        KeyCase{"Digit6",      SDL_SCANCODE_6,              none, 0x0736},
        KeyCase{"Digit7",      SDL_SCANCODE_7,              none, 0x0837},
        KeyCase{"Digit8",      SDL_SCANCODE_8,              none, 0x0938},
        KeyCase{"Digit9",      SDL_SCANCODE_9,              none, 0x0A39},
        KeyCase{"Digit0",      SDL_SCANCODE_0,              none, 0x0B30},
        KeyCase{"Minus",       SDL_SCANCODE_MINUS,          none, 0x0C2D},
        KeyCase{"Equals",      SDL_SCANCODE_EQUALS,         none, 0x0D3D},
        KeyCase{"Backspace",   SDL_SCANCODE_BACKSPACE,      none, 0x0E08},
        KeyCase{"Tab",         SDL_SCANCODE_TAB,            none, 0x0F09},
        KeyCase{"Q",           SDL_SCANCODE_Q,              none, 0x1071},
        KeyCase{"W",           SDL_SCANCODE_W,              none, 0x1177},
        KeyCase{"E",           SDL_SCANCODE_E,              none, 0x1265},
        KeyCase{"R",           SDL_SCANCODE_R,              none, 0x1372},
        KeyCase{"T",           SDL_SCANCODE_T,              none, 0x1474},
        KeyCase{"Y",           SDL_SCANCODE_Y,              none, 0x1579},
        KeyCase{"U",           SDL_SCANCODE_U,              none, 0x1675},
        KeyCase{"I",           SDL_SCANCODE_I,              none, 0x1769},
        KeyCase{"O",           SDL_SCANCODE_O,              none, 0x186F},
        KeyCase{"P",           SDL_SCANCODE_P,              none, 0x1970},
        KeyCase{"LeftBracket", SDL_SCANCODE_LEFTBRACKET,    none, 0x1A5B},
        KeyCase{"RightBracket", SDL_SCANCODE_RIGHTBRACKET,   none, 0x1B5D},
        KeyCase{"Enter",       SDL_SCANCODE_RETURN,         none, 0x1C0D},
        KeyCase{"A",           SDL_SCANCODE_A,              none, 0x1E61},
        KeyCase{"S",           SDL_SCANCODE_S,              none, 0x1F73},
        KeyCase{"D",           SDL_SCANCODE_D,              none, 0x2064},
        KeyCase{"F",           SDL_SCANCODE_F,              none, 0x2166},
        KeyCase{"G",           SDL_SCANCODE_G,              none, 0x2267},
        KeyCase{"H",           SDL_SCANCODE_H,              none, 0x2368},
        KeyCase{"J",           SDL_SCANCODE_J,              none, 0x246A},
        KeyCase{"K",           SDL_SCANCODE_K,              none, 0x256B},
        KeyCase{"L",           SDL_SCANCODE_L,              none, 0x266C},
        KeyCase{"Semicolon",   SDL_SCANCODE_SEMICOLON,      none, 0x273B},
        KeyCase{"Apostrophe",  SDL_SCANCODE_APOSTROPHE,     none, 0x2827},
        KeyCase{"Grave",       SDL_SCANCODE_GRAVE,          none, 0x2960},
        KeyCase{"Backslash",   SDL_SCANCODE_BACKSLASH,      none, 0x2B5C},
        KeyCase{"Z",           SDL_SCANCODE_Z,              none, 0x2C7A},
        KeyCase{"X",           SDL_SCANCODE_X,              none, 0x2D78},
        KeyCase{"C",           SDL_SCANCODE_C,              none, 0x2E63},
        KeyCase{"V",           SDL_SCANCODE_V,              none, 0x2F76},
        KeyCase{"B",           SDL_SCANCODE_B,              none, 0x3062},
        KeyCase{"N",           SDL_SCANCODE_N,              none, 0x316E},
        KeyCase{"M",           SDL_SCANCODE_M,              none, 0x326D},
        KeyCase{"Comma",       SDL_SCANCODE_COMMA,          none, 0x332C},
        KeyCase{"Period",      SDL_SCANCODE_PERIOD,         none, 0x342E},
        KeyCase{"Slash",       SDL_SCANCODE_SLASH,          none, 0x352F},
        KeyCase{"Space",       SDL_SCANCODE_SPACE,          none, 0x3920},
        KeyCase{"F1",          SDL_SCANCODE_F1,             none, 0x3B00},
        KeyCase{"F2",          SDL_SCANCODE_F2,             none, 0x3C00},
        KeyCase{"F3",          SDL_SCANCODE_F3,             none, 0x3D00},
        KeyCase{"F4",          SDL_SCANCODE_F4,             none, 0x3E00},
        KeyCase{"F5",          SDL_SCANCODE_F5,             none, 0x3F00},
        KeyCase{"F6",          SDL_SCANCODE_F6,             none, 0x4000},
        KeyCase{"F7",          SDL_SCANCODE_F7,             none, 0x4100},
        KeyCase{"F8",          SDL_SCANCODE_F8,             none, 0x4200},
        KeyCase{"F9",          SDL_SCANCODE_F9,             none, 0x4300},
        KeyCase{"F10",         SDL_SCANCODE_F10,            none, 0x4400},
        KeyCase{"F11",         SDL_SCANCODE_F11,            none, 0x8500},
        KeyCase{"F12",         SDL_SCANCODE_F12,            none, 0x8600},
        KeyCase{"Insert",      SDL_SCANCODE_INSERT,         none, 0x5200},
        KeyCase{"Home",        SDL_SCANCODE_HOME,           none, 0x4700},
        KeyCase{"PageUp",      SDL_SCANCODE_PAGEUP,         none, 0x4900},
        KeyCase{"Delete",      SDL_SCANCODE_DELETE,         none, 0x5300},
        KeyCase{"End",         SDL_SCANCODE_END,            none, 0x4F00},
        KeyCase{"PageDown",    SDL_SCANCODE_PAGEDOWN,       none, 0x5100},
        KeyCase{"Up",          SDL_SCANCODE_UP,             none, 0x4800},
        KeyCase{"Left",        SDL_SCANCODE_LEFT,           none, 0x4B00},
        KeyCase{"Down",        SDL_SCANCODE_DOWN,           none, 0x5000},
        KeyCase{"Right",       SDL_SCANCODE_RIGHT,          none, 0x4D00},
        KeyCase{"KeypadDivide", SDL_SCANCODE_KP_DIVIDE,      num,  0x352F},
        KeyCase{"KeypadTimes", SDL_SCANCODE_KP_MULTIPLY,    num,  0x372A},
        KeyCase{"KeypadMinus", SDL_SCANCODE_KP_MINUS,       num,  0x4A2D},
        KeyCase{"Keypad7",     SDL_SCANCODE_KP_7,           num,  0x4737},
        KeyCase{"Keypad8",     SDL_SCANCODE_KP_8,           num,  0x4838},
        KeyCase{"Keypad9",     SDL_SCANCODE_KP_9,           num,  0x4939},
        KeyCase{"KeypadPlus",  SDL_SCANCODE_KP_PLUS,        num,  0x4E2B},
        KeyCase{"Keypad4",     SDL_SCANCODE_KP_4,           num,  0x4B34},
        KeyCase{"Keypad5",     SDL_SCANCODE_KP_5,           num,  0x4C35},
        KeyCase{"Keypad6",     SDL_SCANCODE_KP_6,           num,  0x4D36},
        KeyCase{"Keypad1",     SDL_SCANCODE_KP_1,           num,  0x4F31},
        KeyCase{"Keypad2",     SDL_SCANCODE_KP_2,           num,  0x5032},
        KeyCase{"Keypad3",     SDL_SCANCODE_KP_3,           num,  0x5133},
        KeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER,       num,  0x1C0D},
        KeyCase{"Keypad0",     SDL_SCANCODE_KP_0,           num,  0x5230},
        KeyCase{"KeypadPeriod", SDL_SCANCODE_KP_PERIOD,      num,  0x532E}),
    testing_support::case_name<KeyCase>);
// clang-format on

// --- Scale and letterbox ---------------------------------------------------------------

TEST(WindowScale, DefaultIsTheLargestThatFitsButAtLeastThree) {
  struct Case {
    int width, height;
    Aspect aspect;
    int scale;
  };
  // The picture is 320 x 200 per step of scale, or 320 x 240 at four to three. On 2560 x 1408
  // square pixels reach 7 (1400 rows; 8 would need 1600), the taller picture 5 (1200 rows; 6 would
  // need 1440). On 800 x 568 only 2 would fit, so the lower limit of 3 decides, and the window is
  // larger than the space.
  const Case cases[] = {
      {1280, 992, Aspect::square, 4},         {2560, 1408, Aspect::square, 7},
      {2560, 1408, Aspect::four_to_three, 5}, {800, 568, Aspect::square, 3},
      {320, 200, Aspect::square, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::sdl::default_window_scale(c.width, c.height, c.aspect), c.scale)
        << c.width << "x" << c.height;
  }
}

TEST(WindowScale, AScaleAskedForGivesWayToTheLargestThatFits) {
  struct Case {
    int asked, width, height;
    Aspect aspect;
    int scale;
  };
  // Here the lower limit of 3 does not hold: an asked scale is kept when it fits and cut when it
  // does not, so 5 on 1280 x 992 becomes 4, since 5 is 1600 wide. The least result is 1, even on
  // 300 x 150, where the picture does not fit at all.
  const Case cases[] = {
      {3, 1280, 992, Aspect::square, 3}, {4, 1280, 992, Aspect::square, 4},
      {5, 1280, 992, Aspect::square, 4}, {32, 2560, 1408, Aspect::four_to_three, 5},
      {2, 300, 150, Aspect::square, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::sdl::fitting_window_scale(c.asked, c.width, c.height, c.aspect), c.scale)
        << c.asked << " on " << c.width << "x" << c.height;
  }
}

TEST(WindowScale, LayoutCentresThePictureAndShrinksToFit) {
  struct Case {
    int surface_width, surface_height, wanted;
    Aspect aspect;
    int scale;
    Rect picture;
  };
  // The wanted scale is an upper limit, and 1920 stands for as large as possible. On 1920 x 1080
  // square pixels give 5, a picture of 1600 x 1000, and half of what is left over on each axis
  // gives the corner 160,40. When even scale 1 is too large, as on 100 x 100, the corner stays at
  // 0,0 instead of becoming negative.
  const Case cases[] = {
      {960, 600, 3, Aspect::square, 3, {0, 0, 960, 600}},
      {1920, 1080, 1920, Aspect::square, 5, {160, 40, 1600, 1000}},
      {1600, 1200, 5, Aspect::four_to_three, 5, {0, 0, 1600, 1200}},
      {1920, 1080, 1920, Aspect::four_to_three, 4, {320, 60, 1280, 960}},
      {1000, 700, 9, Aspect::square, 3, {20, 50, 960, 600}},
      {100, 100, 3, Aspect::square, 1, {0, 0, 320, 200}},
  };
  for (const Case& c : cases) {
    const Layout layout =
        host::sdl::fit_layout(c.surface_width, c.surface_height, c.wanted, c.aspect);
    EXPECT_EQ(layout.scale, c.scale) << c.surface_width << "x" << c.surface_height;
    EXPECT_EQ(layout.picture, c.picture) << c.surface_width << "x" << c.surface_height;
  }
}

TEST(PointerMapping, SurfaceToPixelClampsTheLetterbox) {
  const Layout square = host::sdl::fit_layout(1920, 1080, 1920, Aspect::square);  // 5x at 160,40
  const Layout tall = host::sdl::fit_layout(1600, 1200, 5, Aspect::four_to_three);
  struct Case {
    // A pointer to one of the two layouts above, which live until the end of the test.
    const Layout* layout;
    Point surface;
    Point pixel;
  };
  // The square picture starts at 160,40 and has five surface pixels to each pixel: 164 is 4 past
  // the edge and still column 0, 165 begins column 1, and 1759 is 1599 past it, which gives 319.
  // Positions in the border, or outside the surface altogether, take the nearest edge pixel. The
  // tall picture has pixels of 5 x 6, so row 1 begins at 6 and 800,600 is pixel 160,100.
  const Case cases[] = {
      {&square, {160, 40}, {0, 0}},      {&square, {164, 44}, {0, 0}},
      {&square, {165, 45}, {1, 1}},      {&square, {159, 39}, {0, 0}},
      {&square, {0, 1079}, {0, 199}},    {&square, {1759, 1039}, {319, 199}},
      {&square, {1919, 0}, {319, 0}},    {&square, {-50, 2000}, {0, 199}},
      {&tall, {4, 5}, {0, 0}},           {&tall, {5, 6}, {1, 1}},
      {&tall, {1599, 1199}, {319, 199}}, {&tall, {800, 600}, {160, 100}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::sdl::surface_to_pixel(*c.layout, c.surface), c.pixel)
        << c.surface.x << "," << c.surface.y;
  }
}

// A warped host pointer must land on the pixel the program asked for, at every scale,
// or a screen that puts the pointer back would move it again and again.
TEST(PointerMapping, WarpTargetMapsBackToItsPixel) {
  // The four-to-three layouts are the hard ones. Their 200 rows are spread over 240, 480, 720 and
  // 960 surface rows, which is 1.2, 2.4, 3.6 and 4.8 to a row, so rows differ in height and
  // rounding the wrong way would land on a neighbour.
  const Layout layouts[] = {
      host::sdl::fit_layout(320, 200, 1, Aspect::square),
      host::sdl::fit_layout(1920, 1080, 1920, Aspect::square),
      host::sdl::fit_layout(320, 240, 1, Aspect::four_to_three),
      host::sdl::fit_layout(640, 480, 2, Aspect::four_to_three),
      host::sdl::fit_layout(960, 720, 3, Aspect::four_to_three),
      host::sdl::fit_layout(1920, 1080, 1920, Aspect::four_to_three),
  };
  for (const Layout& layout : layouts) {
    for (int y = 0; y < host::sdl::picture_height; ++y) {
      for (int x = 0; x < host::sdl::picture_width; ++x) {
        const Point surface = host::sdl::pixel_to_surface(layout, Point{x, y});
        const Point back = host::sdl::surface_to_pixel(layout, surface);
        // Stops at the first pixel that does not come back; a wrong rounding would otherwise
        // report thousands of the 64,000 pixels.
        ASSERT_EQ(back, (Point{x, y}))
            << "scale " << layout.scale << " height " << layout.picture.height;
      }
    }
  }
}

// --- Changed rectangles ----------------------------------------------------------------

Picture picture_with_changes(const std::vector<Point>& changed) {
  // Starts as all zeros, the same as the picture it is compared with, so the two differ at the
  // listed points and nowhere else. The points are in picture pixels and must lie inside it,
  // because they index the array row by row. A point listed twice counts once.
  Picture picture{};
  for (const Point& p : changed) picture[p.y * host::sdl::picture_width + p.x] = 0xFFFFFFFFu;
  return picture;
}

TEST(ChangedRectangles, TilesMergeAlongRowsAndDownEqualSpans) {
  struct Case {
    const char* what;
    std::vector<Point> changed;
    std::vector<Rect> rects;
  };
  // Changes are rounded out to tiles of 8 x 8. Pixels 7,3 and 8,4 lie in tile columns 0 and 1 and
  // become one rectangle 16 wide; pixel 100 lies in tile column 12, which starts at 96. A row
  // joins the rectangle above it only when its span has the same left edge and width, so a 16 wide
  // span over an 8 wide one stays two rectangles.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"first pixel", {{0, 0}}, {{0, 0, 8, 8}}},
      {"last pixel", {{319, 199}}, {{312, 192, 8, 8}}},
      {"neighbour tiles", {{7, 3}, {8, 4}}, {{0, 0, 16, 8}}},
      {"apart in a row", {{0, 0}, {100, 0}}, {{0, 0, 8, 8}, {96, 0, 8, 8}}},
      {"one tile column", {{3, 7}, {3, 8}}, {{0, 0, 8, 16}}},
      {"tile rows apart", {{3, 0}, {3, 16}}, {{0, 0, 8, 8}, {0, 16, 8, 8}}},
      {"other span below", {{0, 0}, {8, 0}, {0, 8}}, {{0, 0, 16, 8}, {0, 8, 8, 8}}},
      {"two columns down", {{0, 0}, {50, 0}, {0, 9}, {50, 9}}, {{0, 0, 8, 16}, {48, 0, 8, 16}}},
  };
  for (const Case& c : cases) {
    const Picture before{};
    // The whole list is compared, so the order counts too: by the top edge, then from left to
    // right.
    EXPECT_EQ(host::sdl::changed_rectangles(before, picture_with_changes(c.changed)), c.rects)
        << c.what;
  }
}

TEST(ChangedRectangles, AWholeNewPictureIsOneRectangle) {
  Picture after;
  // No pixel keeps its value of 0, so each of the 25 tile rows is one span of 320, and the equal
  // spans join downwards into a single rectangle.
  after.fill(0xFF102030u);
  EXPECT_EQ(host::sdl::changed_rectangles(Picture{}, after),
            (std::vector<Rect>{{0, 0, host::sdl::picture_width, host::sdl::picture_height}}));
}

// Whatever changed, every changed pixel is inside exactly one rectangle.
TEST(ChangedRectangles, CoverEveryChangeOnce) {
  // A fixed seed, so that a failing round can be repeated. The number of points runs from 1 to 40,
  // and the same pixel may be drawn twice.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<Point> changed;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      changed.push_back(Point{static_cast<int>(random() % host::sdl::picture_width),
                              static_cast<int>(random() % host::sdl::picture_height)});
    }
    const std::vector<Rect> rects =
        host::sdl::changed_rectangles(Picture{}, picture_with_changes(changed));
    for (const Point& p : changed) {
      // A count of 0 means that a change would not reach the window, and 2 that rectangles overlap
      // and the same pixels are sent twice.
      int covering = 0;
      for (const Rect& r : rects) {
        if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height) ++covering;
      }
      ASSERT_EQ(covering, 1) << "round " << round << " pixel " << p.x << "," << p.y;
    }
  }
}

// --- Scaling ---------------------------------------------------------------------------

Picture numbered_picture() {
  // Each pixel holds its own index, 0 to 63,999, so a pixel taken from a wrong place shows up as a
  // wrong value. The marker 0xDEADBEEF of the scaling tests is far above this range and cannot be
  // mistaken for a picture pixel.
  Picture picture;
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint32_t>(i);
  return picture;
}

// Each surface pixel of the picture shows the source pixel that the pointer mapping
// names for it, and nothing outside the scaled rectangle is touched.
TEST(Scaling, SurfaceShowsThePixelUnderThePointer) {
  constexpr std::uint32_t untouched = 0xDEADBEEFu;
  const Picture picture = numbered_picture();
  struct Case {
    Layout layout;
    Rect source;
  };
  // Full pictures and parts of one, at whole and at uneven row heights. A part must land on the
  // same surface pixels as it does when the full picture is scaled, since the window repaints
  // changed rectangles one by one over what it already shows.
  const Case cases[] = {
      {host::sdl::fit_layout(700, 450, 2, Aspect::square), {0, 0, 320, 200}},
      {host::sdl::fit_layout(320, 240, 1, Aspect::four_to_three), {0, 0, 320, 200}},
      {host::sdl::fit_layout(960, 720, 3, Aspect::four_to_three), {8, 16, 24, 40}},
      {host::sdl::fit_layout(1280, 960, 4, Aspect::four_to_three), {0, 0, 320, 200}},
      {host::sdl::fit_layout(1700, 1000, 5, Aspect::square), {300, 184, 20, 16}},
      {host::sdl::fit_layout(2240, 1400, 7, Aspect::square), {16, 8, 40, 24}},
  };
  for (const Case& c : cases) {
    // The surface size is worked out from the layout: the picture is centred, so the border counts
    // twice. For 700 x 450 at scale 2 the picture is 640 x 400 at 30,25, and 30 * 2 + 640 gives
    // 700 again.
    const int width = c.layout.picture.x * 2 + c.layout.picture.width;
    const int height = c.layout.picture.y * 2 + c.layout.picture.height;
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(width * height), untouched);
    // The last argument is the length of a surface row, in pixels here, as the vector has no
    // padding between its rows.
    host::sdl::scale_rectangle(c.layout, picture, c.source, surface.data(), width);
    const Rect target = host::sdl::scaled_rectangle(c.layout, c.source);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t value = surface[static_cast<std::size_t>(y * width + x)];
        const bool inside = x >= target.x && x < target.x + target.width && y >= target.y &&
                            y < target.y + target.height;
        // Pixels beyond the target must still hold the marker, both in the border and in the parts
        // of the picture that were not asked for.
        if (!inside) {
          ASSERT_EQ(value, untouched) << x << "," << y;
          continue;
        }
        // Ties the two mappings together: what is drawn at a surface position is the pixel a
        // pointer there would name. If they rounded differently, a click near the edge of an
        // uneven row would hit the pixel next to the one seen.
        const Point pixel = host::sdl::surface_to_pixel(c.layout, Point{x, y});
        ASSERT_EQ(value, picture[pixel.y * host::sdl::picture_width + pixel.x]) << x << "," << y;
      }
    }
  }
}

// A window may be made smaller than the picture (window managers do not all keep the
// minimum size): the picture stands at its top left corner and is cut at the surface's
// edges; not a pixel is written past them.
TEST(Scaling, ASurfaceSmallerThanThePictureShowsItsTopLeftPart) {
  constexpr std::uint32_t untouched = 0xDEADBEEFu;
  // Words behind the last surface pixel that must keep the marker; a write past the end of the
  // surface lands in them and is noticed.
  constexpr int guard = 64;
  const Picture picture = numbered_picture();
  struct Case {
    int width, height;
    Aspect aspect;
    Rect source;
  };
  // Full pictures, the last tile with its edge cut, and parts that lie wholly outside: columns 256
  // to 319 have nothing to show on a surface 200 wide, nor has the tile at 8,8 on a surface of one
  // pixel.
  const Case cases[] = {
      {319, 199, Aspect::square, {0, 0, 320, 200}},
      {319, 199, Aspect::square, {312, 192, 8, 8}},
      {200, 150, Aspect::square, {0, 0, 320, 200}},
      {200, 150, Aspect::square, {192, 144, 16, 16}},
      {200, 150, Aspect::square, {256, 0, 64, 200}},
      {1, 1, Aspect::square, {0, 0, 320, 200}},
      {1, 1, Aspect::square, {8, 8, 8, 8}},
      {319, 239, Aspect::four_to_three, {0, 0, 320, 200}},
      {100, 60, Aspect::four_to_three, {0, 40, 320, 160}},
  };
  for (const Case& c : cases) {
    // Asks for scale 1, the smallest there is, so the picture stands at 0,0 and runs over the
    // right and bottom edges.
    const Layout layout = host::sdl::fit_layout(c.width, c.height, 1, c.aspect);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(c.width * c.height + guard),
                                       untouched);
    host::sdl::scale_rectangle(layout, picture, c.source, surface.data(), c.width);
    const Rect target = host::sdl::scaled_rectangle(layout, c.source);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    // The target is already cut to the surface. A caller can hand it on as the area to refresh
    // without cutting it again.
    EXPECT_LE(target.x + target.width, c.width) << what;
    EXPECT_LE(target.y + target.height, c.height) << what;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t value = surface[static_cast<std::size_t>(y * c.width + x)];
        const bool inside = x >= target.x && x < target.x + target.width && y >= target.y &&
                            y < target.y + target.height;
        if (!inside) {
          ASSERT_EQ(value, untouched) << what << " at " << x << "," << y;
          continue;
        }
        const Point pixel = host::sdl::surface_to_pixel(layout, Point{x, y});
        // Holds because the scale is 1 and the picture starts at the left edge. The rows are not
        // compared the same way: at four to three 240 surface rows show 200 picture rows, so y and
        // pixel.y drift apart.
        ASSERT_EQ(pixel.x, x) << what;
        ASSERT_EQ(value, picture[pixel.y * host::sdl::picture_width + pixel.x])
            << what << " at " << x << "," << y;
      }
    }
    // A row that is too long would write into the start of the next row, which the loop above
    // finds; only a write behind the last row reaches these words.
    for (int k = 0; k < guard; ++k) {
      ASSERT_EQ(surface[static_cast<std::size_t>(c.width * c.height + k)], untouched) << what;
    }
  }
}

TEST(Scaling, FourToThreeAtFiveGivesFiveBySixPixels) {
  const Layout layout = host::sdl::fit_layout(1600, 1200, 5, Aspect::four_to_three);
  // The picture is 1600 x 1200, so a pixel is 1600 / 320 = 5 wide and 1200 / 200 = 6 high. Pixel
  // 10,20 then starts at 50,120.
  EXPECT_EQ(host::sdl::scaled_rectangle(layout, Rect{10, 20, 1, 1}), (Rect{50, 120, 5, 6}));
}

// --- Pictures made from the screen's ingredients ---------------------------------------

// A screen of a few colours in bands, a random palette and a pointer somewhere; drawn by
// the platform, it is what the window must show.
class ScreenViewTest : public testing::Test {
 protected:
  // The machine is one object for the whole process, so it is reset before each test and again
  // after it; otherwise the random screen would be found by the tests that follow.
  void SetUp() override { platform::reset_machine(); }
  void TearDown() override { platform::reset_machine(); }

  void random_screen() {
    platform::Vga& vga = platform::machine().vga;
    vga.mode = platform::mode_13h;
    vga.refresh_on = true;
    // Memory gets twelve values, the multiples of 20 from 0 to 220. The band changes every 700
    // pixels, a little over two rows, and a random step of 0 to 2 roughens it.
    // UpdateTouchesExactlyTheChangedTiles relies on this choice: colour 40 is used and colour 171
    // is not.
    for (std::size_t i = 0; i < vga.memory.size(); ++i) {
      vga.memory[i] = static_cast<std::uint8_t>((i / 700 + random_() % 3) % 12 * 20);
    }
    for (std::uint8_t& component : vga.dac) component = static_cast<std::uint8_t>(random_());
    platform::MouseDriver& mouse = platform::machine().mouse;
    // The pointer shows at 0 and is hidden at -1, which the tests set themselves. The masks below
    // are random, so the four ways in which the two mask bits combine at a pixel all turn up.
    mouse.show_counter = 0;
    for (std::uint16_t& word : mouse.screen_mask) word = static_cast<std::uint16_t>(random_());
    for (std::uint16_t& word : mouse.cursor_mask) word = static_cast<std::uint16_t>(random_());
    // The driver counts 640 units across the 320 columns, so x runs to 639 while y runs to 199 as
    // the rows do.
    place_pointer(static_cast<int>(random_() % 640), static_cast<int>(random_() % 200));
  }

  // The hot spot is fixed at 3,5, which puts the top left of the shape to the left of and above
  // the position. At 0,0 part of the shape is therefore off the screen and has to be cut.
  void place_pointer(int driver_x, int y) {
    platform::MouseDriver& mouse = platform::machine().mouse;
    mouse.x = driver_x;
    mouse.y = y;
    mouse.hot_x = 3;
    mouse.hot_y = 5;
  }

  // The reference the window's own drawing is measured against: the platform renders the whole
  // screen from the current machine, with no tiles and no earlier picture involved.
  Picture platform_picture() const {
    Picture picture;
    platform::render_screen(picture);
    return picture;
  }

  // A view must keep what it captured. The update test takes one before and one after it changes
  // the same machine and then compares them, which would find nothing if a view only pointed at
  // the machine.
  host::sdl::ScreenView captured() const {
    host::sdl::ScreenView view;
    host::sdl::capture_screen(platform::machine(), view);
    return view;
  }

  // The framework builds a new fixture for each test, so each one starts this sequence from the
  // beginning and its screens do not depend on which tests ran before.
  std::mt19937 random_{11};
};

TEST_F(ScreenViewTest, ComposedPictureIsThePlatformsPicture) {
  for (int round = 0; round < 20; ++round) {
    // Each round draws a new screen. Rounds 1 to 5 then force one special state each, which the
    // next random_screen undoes by setting the mode, the refresh, the counter and the position
    // again.
    random_screen();
    if (round == 1) place_pointer(0, 0);      // shape cut at the top left
    if (round == 2) place_pointer(639, 199);  // and at the bottom right
    if (round == 3) platform::machine().mouse.show_counter = -1;
    if (round == 4) platform::machine().vga.refresh_on = false;
    if (round == 5) platform::machine().vga.mode = platform::mode_text;
    host::sdl::TileMask all;
    // With all tiles marked, the composed picture owes nothing to what was in the array before,
    // and it can be compared as a whole.
    all.mark_all();
    Picture composed{};
    host::sdl::compose_tiles(captured(), all, composed);
    // Compared inside ASSERT_TRUE, so that a failure names the round and does not print two
    // pictures of 64,000 words.
    ASSERT_TRUE(composed == platform_picture()) << "round " << round;
  }
}

// From one screen to the next, the picture is brought up to date in exactly the tiles
// whose pixels changed.
TEST_F(ScreenViewTest, UpdateTouchesExactlyTheChangedTiles) {
  struct Change {
    const char* what;
    // A plain function pointer: the lambdas below capture nothing, so they get the generator as an
    // argument and reach the machine through platform::machine().
    void (*apply)(std::mt19937&);
  };
  const Change changes[] = {
      {"nothing", [](std::mt19937&) {}},
      {"a few pixels",
       [](std::mt19937& random) {
         // 64,000 is 320 * 200, so the change falls on a visible pixel. The exclusive or changes
         // the value whatever it was; hitting one pixel twice puts it back, which the test allows,
         // because it judges by the pictures.
         for (int i = 0; i < 5; ++i) platform::machine().vga.memory[random() % 64000] ^= 0x55;
       }},
      {"one colour", [](std::mt19937&) { platform::machine().vga.dac[40 * 3] ^= 0x21; }},
      {"a colour nobody uses", [](std::mt19937&) { platform::machine().vga.dac[171 * 3] ^= 1; }},
      {"many colours",
       [](std::mt19937& random) {
         // 768 is 256 colours of three components. Of the thirty hits many fall on colours the
         // screen does not use, and those must cause no update.
         for (int i = 0; i < 30; ++i) platform::machine().vga.dac[random() % 768] ^= 0x0F;
       }},
      {"pointer moved", [](std::mt19937&) { platform::machine().mouse.x += 6; }},
      {"pointer hidden", [](std::mt19937&) { platform::machine().mouse.show_counter = -1; }},
      {"pointer shape", [](std::mt19937&) { platform::machine().mouse.cursor_mask[7] ^= 0xFFFF; }},
      {"refresh off", [](std::mt19937&) { platform::machine().vga.refresh_on = false; }},
      {"text mode", [](std::mt19937&) { platform::machine().vga.mode = platform::mode_text; }},
  };
  for (const Change& change : changes) {
    for (int round = 0; round < 4; ++round) {
      random_screen();
      // The view and the picture must be taken before the change is applied, from the same screen,
      // because they are the two halves of the old state that update_picture works from.
      const host::sdl::ScreenView before = captured();
      const Picture before_picture = platform_picture();
      change.apply(random_);
      const host::sdl::ScreenView after = captured();
      Picture picture = before_picture;
      // Gets the old picture and brings it up to date in place; the result names the tiles it
      // wrote. A tile left out by mistake keeps its old pixels and makes the comparison with the
      // platform's picture fail.
      const host::sdl::TileMask updated = host::sdl::update_picture(before, after, picture);
      ASSERT_TRUE(picture == platform_picture()) << change.what;
      // The other direction: a tile reported without a visible change fails here. Changing colour
      // 171 alters the palette but no pixel, so both lists must be empty.
      EXPECT_EQ(host::sdl::rectangles_of(updated),
                host::sdl::changed_rectangles(before_picture, picture))
          << change.what;
    }
  }
}

// --- Button timing ---------------------------------------------------------------------

// What the host hears at a time (in milliseconds), and the buttons the program must see
// right after it. A look is the host showing the due changes while the program waits.
enum class Heard { look, press_left, release_left, press_right, release_right };

// One moment in a case. The times of a case never go backwards, and two steps may share one, as a
// press and a release from the same batch do.
struct ButtonStep {
  std::uint64_t time;
  Heard heard;
  // The mask of the buttons the program sees as down after the step, which can differ from what
  // the host holds while a change is waiting.
  std::uint8_t shown;
};

struct ButtonCase {
  const char* name;
  std::vector<ButtonStep> steps;
};

// Each button is one bit of the driver's mask, so both buttons down is the two bits together.
constexpr std::uint8_t left = platform::button_left;
constexpr std::uint8_t right = platform::button_right;
constexpr std::uint8_t both = left | right;
// Milliseconds a button state must be shown before the next one may replace it. The times 35, 70
// and 105 in the table are the first, second and third multiples of it.
constexpr std::uint64_t shortest_state = 35;

class ButtonTimingTable : public testing::TestWithParam<ButtonCase> {};

// BurstMergesItsNewestClicks shows the limit on waiting changes. The press at 0 is shown at once;
// the release, the press and the release up to 3 wait. The two clicks after that add nothing, so
// four clicks are seen as two: down at 0, up at 35, down at 70 and up at 105.
TEST_P(ButtonTimingTable, ShowsEveryStateLongEnough) {
  // A new object for each case, with both buttons up and no state that has to run out first: a
  // press at time 0 is shown at once.
  host::sdl::ButtonTiming timing(shortest_state);
  for (const ButtonStep& step : GetParam().steps) {
    using host::sdl::ButtonLevel;
    switch (step.heard) {
      // A look reports nothing new; asking for the shown state after the switch is the whole step.
      case Heard::look:
        break;
      case Heard::press_left:
        timing.button_changed(left, ButtonLevel::down, step.time);
        break;
      case Heard::release_left:
        timing.button_changed(left, ButtonLevel::up, step.time);
        break;
      case Heard::press_right:
        timing.button_changed(right, ButtonLevel::down, step.time);
        break;
      case Heard::release_right:
        timing.button_changed(right, ButtonLevel::up, step.time);
        break;
    }
    // Asking also moves the waiting changes on, so it is part of the run and not only a check. In
    // LateLookStartsTheNextMinimum the release is due at 35 but first asked for at 50, and the
    // press after it comes at 50 + 35 = 85, not at 70. A step must therefore be asked for exactly
    // once and in order.
    ASSERT_EQ(timing.shown_at(step.time), step.shown) << "at " << step.time;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Clicks, ButtonTimingTable,
    testing::Values(
        ButtonCase{"LongClickPassesAsItCame", {
            {0, Heard::press_left, left}, {35, Heard::release_left, 0}}},
        ButtonCase{"DragPassesAsItCame", {
            {1000, Heard::press_left, left}, {1500, Heard::look, left},
            {4000, Heard::release_left, 0}, {9000, Heard::press_left, left}}},
        // Press and release in one batch of events: the press is seen at once, the
        // release only when the press has been shown its minimum.
        ButtonCase{"QuickClickIsStretched", {
            {100, Heard::press_left, left}, {100, Heard::release_left, left},
            {134, Heard::look, left}, {135, Heard::look, 0}, {500, Heard::look, 0}}},
        ButtonCase{"DeferredReleaseShownWhenTheHostNextLooks", {
            {0, Heard::press_left, left}, {3, Heard::release_left, left},
            {80, Heard::look, 0}}},
        // A quick double click counts twice: the second press waits until the release
        // has been shown as long, then gets its own minimum.
        ButtonCase{"QuickDoubleClickCountsTwice", {
            {0, Heard::press_left, left}, {5, Heard::release_left, left},
            {10, Heard::press_left, left}, {15, Heard::release_left, left},
            {35, Heard::look, 0}, {69, Heard::look, 0}, {70, Heard::look, left},
            {104, Heard::look, left}, {105, Heard::look, 0}, {300, Heard::look, 0}}},
        // Each state lasts its minimum from the moment it is shown, however late.
        ButtonCase{"LateLookStartsTheNextMinimum", {
            {0, Heard::press_left, left}, {5, Heard::release_left, left},
            {10, Heard::press_left, left}, {50, Heard::look, 0}, {84, Heard::look, 0},
            {85, Heard::look, left}, {90, Heard::release_left, left},
            {120, Heard::look, 0}}},
        ButtonCase{"PressSoonAfterALongClickWaitsForTheGap", {
            {0, Heard::press_left, left}, {100, Heard::release_left, 0},
            {110, Heard::press_left, 0}, {135, Heard::look, left},
            {400, Heard::release_left, 0}}},
        ButtonCase{"QuickClickThenHoldStaysDown", {
            {0, Heard::press_left, left}, {5, Heard::release_left, left},
            {10, Heard::press_left, left}, {35, Heard::look, 0}, {70, Heard::look, left},
            {1000, Heard::look, left}, {1200, Heard::release_left, 0}}},
        // More than one click and a half waiting: the newest merge, the button ends as
        // the host holds it and the program is never far behind.
        ButtonCase{"BurstMergesItsNewestClicks", {
            {0, Heard::press_left, left}, {1, Heard::release_left, left},
            {2, Heard::press_left, left}, {3, Heard::release_left, left},
            {4, Heard::press_left, left}, {5, Heard::release_left, left},
            {6, Heard::press_left, left}, {7, Heard::release_left, left},
            {35, Heard::look, 0}, {70, Heard::look, left}, {105, Heard::look, 0},
            {140, Heard::look, 0}, {1000, Heard::look, 0}}},
        ButtonCase{"BurstEndingHeldStaysDown", {
            {0, Heard::press_left, left}, {1, Heard::release_left, left},
            {2, Heard::press_left, left}, {3, Heard::release_left, left},
            {4, Heard::press_left, left},
            {35, Heard::look, 0}, {70, Heard::look, left}, {1000, Heard::look, left}}},
        ButtonCase{"ButtonsKeepTheirOwnTime", {
            {0, Heard::press_left, left}, {5, Heard::release_left, left},
            {10, Heard::press_right, both}, {12, Heard::release_right, both},
            {35, Heard::look, right}, {44, Heard::look, right}, {45, Heard::look, 0}}},
        ButtonCase{"RepeatedReportChangesNothing", {
            {0, Heard::press_left, left}, {10, Heard::press_left, left},
            {40, Heard::release_left, 0}, {50, Heard::release_left, 0},
            {60, Heard::press_left, 0}, {75, Heard::look, left}}}),
    testing_support::case_name<ButtonCase>);
// clang-format on

TEST(ButtonTiming, HeldCountsTheChangesStillWaiting) {
  host::sdl::ButtonTiming timing(shortest_state);
  timing.button_changed(left, host::sdl::ButtonLevel::down, 0);
  timing.button_changed(right, host::sdl::ButtonLevel::down, 0);
  timing.button_changed(left, host::sdl::ButtonLevel::up, 1);
  // The release at time 1 is too early to be shown, as the press began at 0. held() already leaves
  // the left button out, because it follows the host, while shown_at() still has both buttons
  // down.
  EXPECT_EQ(timing.held(), right);
  EXPECT_EQ(timing.shown_at(1), both);
}

// --- Sound -----------------------------------------------------------------------------

TEST(Beep, SquareWaveStartsAndEndsSilent) {
  const std::vector<std::int16_t> samples = host::sdl::square_wave_beep(44100);
  // A tenth of a second at 44,100 samples a second.
  ASSERT_EQ(samples.size(), 4410u);
  EXPECT_EQ(samples.front(), 0);
  EXPECT_EQ(samples.back(), 0);
  // Around 896 Hz: about 90 rising edges in a tenth of a second.
  int rising = 0;
  // Counts the steps from a negative sample straight to a positive one. The rise out of the silent
  // first sample starts at 0 and does not count. 896 Hz gives 89.6 periods in the tenth of a
  // second, and the tolerance of 2 covers the cut periods at both ends.
  for (std::size_t i = 1; i < samples.size(); ++i) rising += samples[i - 1] < 0 && samples[i] > 0;
  EXPECT_NEAR(rising, 89, 2);
}

// --- The window's icon -------------------------------------------------------------------

// The window shows the icon that the installation puts on the desktop: the table the
// build writes gives the pixels of the tool's PNG, transparent where it is.
TEST(WindowIcon, IsThePictureOfTheInstalledIcon) {
  // The surface at this scale must come out as large as the PNG that the tool is asked for with
  // 64; the size checks below hold the two numbers together.
  constexpr int scale = 4;
  const testing_support::TemporaryDirectory directory("vgasprite-icon");
  const std::filesystem::path out = directory.path() / "icon.png";
  // The macro is a string literal with the path of the tool, joined to its neighbours by the
  // compiler. The single quotes are for the shell, so that blanks in either path do not split it.
  const std::string command = "'" VGASPRITE_PACK "' icon 64 '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream file(out, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  const cli_testing::StoredPng png = cli_testing::read_stored_png(bytes);
  ASSERT_TRUE(png.read);
  // The comparison reads a palette index per pixel, so it has a meaning only for a palette
  // picture; any other type ends the test here.
  ASSERT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(png.bit_depth, 8);

  // The surface belongs to the test, which frees it once the last pixel has been compared.
  SDL_Surface* icon = host::sdl::window_icon_surface(scale);
  ASSERT_NE(icon, nullptr);
  // In this format a pixel is one 32-bit word with alpha in the top byte, then red, green and
  // blue, the order in which the expected value is put together below.
  ASSERT_EQ(icon->format->format, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_EQ(icon->w, png.width);
  ASSERT_EQ(icon->h, png.height);
  int opaque = 0;
  for (int y = 0; y < icon->h; ++y) {
    // The pitch is in bytes and may be more than four times the width, so the row's address is
    // worked out in bytes before the pointer becomes one to words.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < icon->w; ++x) {
      const std::uint8_t index = png.index(x, y);
      // A PNG may list fewer alpha values than it has colours, and the colours beyond the list are
      // opaque. An index past the end of alpha is therefore not transparent.
      const bool transparent = index < png.alpha.size() && png.alpha[index] == 0;
      const png_color& c = png.palette.at(index);
      // A transparent pixel must be 0 as a whole, whatever colour the palette has for it. An
      // opaque one has alpha 255: red 1, green 2 and blue 3 give 0xFF010203.
      const std::uint32_t expected = transparent ? 0u
                                                 : 0xFF000000u | (std::uint32_t{c.red} << 16) |
                                                       (std::uint32_t{c.green} << 8) | c.blue;
      ASSERT_EQ(row[x], expected) << x << "," << y;
      opaque += !transparent;
    }
  }
  // Taken before the surface is freed, since its width and height cannot be read afterwards.
  const int area = icon->w * icon->h;
  SDL_FreeSurface(icon);
  // Without this, a PNG and a surface that were both fully transparent would agree and pass.
  EXPECT_GT(opaque, area / 2);
}

// --- The whole program on the dummy drivers --------------------------------------------

class WindowRun : public testing::Test {
 protected:
  // SDL reads these variables when its subsystems start, so they must be set before SDL_Init. The
  // 1 replaces a value from the environment, so the tests open no real window even on a desktop.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

// A failed start-up check ends the program with its status before any window opens.
TEST_F(WindowRun, FailedStartUpCheckOpensNoWindow) {
  testing_support::Harness harness;
  // Both this and the next line are needed: with the file gone from the harness's folder, the data
  // directories must not offer another one.
  std::filesystem::remove(harness.directory() / "dorn.pcp");
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  EXPECT_EQ(host::run_in_window(host::WindowOptions{}), 1);
  // 0x13 is the 320 x 200 graphics mode. Its absence shows that the program stopped before it
  // switched the screen.
  EXPECT_NE(platform::machine().vga.mode, 0x13);
}

// Closing the window ends the program at the next wait, with status 0.
TEST_F(WindowRun, ClosingTheWindowEndsTheProgram) {
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  // The event queue has to exist before the quit event can be pushed, so SDL is started here,
  // ahead of run_in_window. The event is then waiting before the program first looks.
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = 1}), 0);
  // The program had got as far as its graphics screen when the quit reached it. This path leaves
  // the mode as it is, unlike the way out through EXIT, which goes back to text mode.
  EXPECT_EQ(platform::machine().vga.mode, 0x13);
}

using testing_support::play_next_batch;
using testing_support::PlayedEvents;
using testing_support::quit_event;

// The runs that send pointer events open their window at this scale, and pointer_event below gives
// its positions at the same one. The two must agree, or the clicks would land on other pixels.
constexpr int drag_scale = 2;

SDL_Event pointer_event(Uint32 type, int x, int y) {
  // Fixes the scale, so that the tests can give x and y in pixels of the PC's screen.
  return testing_support::pointer_event(type, drag_scale, x, y);
}

// Dragging with the left button paints the cells under the positions the window
// reports, as it reports them, one event a batch.
TEST_F(WindowRun, DraggingPaintsTheCellsUnderThePointer) {
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  const testing_support::Spot swatch = testing_support::swatch(9);
  // Neighbours at first, then a jump from column 2 to 6 and from row 1 to 4. The cells in between
  // get no event and must stay unpainted.
  const std::vector<std::pair<int, int>> cells = {{0, 0}, {1, 0}, {2, 1}, {6, 1}, {6, 4}};
  PlayedEvents played;
  SDL_Event close_title{};  // a key ends the title picture
  close_title.type = SDL_KEYDOWN;
  close_title.key.keysym.scancode = SDL_SCANCODE_RETURN;
  played.add({close_title});
  // Move, press and release on the swatch in three batches, so the colour is picked before the
  // drawing starts.
  played.add({pointer_event(SDL_MOUSEMOTION, swatch.x, swatch.y)});
  played.add({pointer_event(SDL_MOUSEBUTTONDOWN, swatch.x, swatch.y)});
  played.add({pointer_event(SDL_MOUSEBUTTONUP, swatch.x, swatch.y)});
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const testing_support::Spot spot = testing_support::cell(cells[i].first, cells[i].second);
    played.add({pointer_event(SDL_MOUSEMOTION, spot.x, spot.y)});
    // The button goes down only once the pointer is on the first cell, and stays down for the
    // moves that follow; those carry no press of their own.
    if (i == 0) played.add({pointer_event(SDL_MOUSEBUTTONDOWN, spot.x, spot.y)});
  }
  const testing_support::Spot last = testing_support::cell(6, 4);
  played.add({pointer_event(SDL_MOUSEBUTTONUP, last.x, last.y)});
  played.add({quit_event()});

  // The timer subsystem is needed for SDL_AddTimer, which returns 0 on failure. It is started
  // before the run, because run_in_window does not return until the program has ended.
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  // The timer plays one batch per call, on a thread of its own, every 250 ms. That leaves the
  // program time to react to a batch before the next. It gets the address of played, which
  // outlives the run.
  ASSERT_NE(SDL_AddTimer(250, play_next_batch, &played), 0);
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = drag_scale}), 0);
  // Without this check a run that ended early would be judged by the picture alone, and the reason
  // for a wrong one would be hard to see.
  ASSERT_TRUE(played.all_played());

  EXPECT_EQ(core::state().actual_color, 9);
  std::vector<std::uint8_t> expected(32 * 32, 0);
  // The picture is 32 x 32, stored row by row: cell 6,4 is at 4 * 32 + 6 = 134.
  for (const auto& [c, r] : cells) expected[static_cast<std::size_t>(r * 32 + c)] = 9;
  EXPECT_EQ(testing_support::preview_pixels(9), expected);
  EXPECT_TRUE(editor_testing::images_agree(0));
}

// Clicks whose press and release come in one batch, as a touchpad tap gives them: the
// program still sees each press, for as long as the shortest button state, and then the
// release. Were the release never shown, moving over the swatch of 12 would pick it and
// the second click would not be seen.
TEST_F(WindowRun, AClickWithinOneBatchIsSeenAndEnds) {
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  const testing_support::Spot nine = testing_support::swatch(9);
  const testing_support::Spot twelve = testing_support::swatch(12);
  const testing_support::Spot cell = testing_support::cell(3, 2);
  PlayedEvents played;
  // All three events go into one batch and reach the queue together. The program looks at the
  // buttons between batches, so it would miss the press if the host did not hold it.
  played.add({pointer_event(SDL_MOUSEMOTION, nine.x, nine.y),
              pointer_event(SDL_MOUSEBUTTONDOWN, nine.x, nine.y),
              pointer_event(SDL_MOUSEBUTTONUP, nine.x, nine.y)});
  // No button event here, only the move: what happens over this swatch depends on whether the
  // program has seen the release.
  played.add({pointer_event(SDL_MOUSEMOTION, twelve.x, twelve.y)});
  played.add({pointer_event(SDL_MOUSEMOTION, cell.x, cell.y),
              pointer_event(SDL_MOUSEBUTTONDOWN, cell.x, cell.y),
              pointer_event(SDL_MOUSEBUTTONUP, cell.x, cell.y)});
  played.add({quit_event()});

  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  ASSERT_NE(SDL_AddTimer(250, play_next_batch, &played), 0);
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = drag_scale}), 0);
  ASSERT_TRUE(played.all_played());

  EXPECT_EQ(core::state().actual_color, 9);
  std::vector<std::uint8_t> expected(32 * 32, 0);
  // Row 2, column 3. No other cell may be painted, although the pointer crossed the screen to get
  // there.
  expected[2 * 32 + 3] = 9;
  EXPECT_EQ(testing_support::preview_pixels(9), expected);
}

// Only the press is sent; the tests play no key release. The modifiers travel in the event itself,
// so Ctrl+F10 needs no separate event for Ctrl.
SDL_Event key_event(SDL_Scancode code, Uint16 modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = modifiers;
  return event;
}

// Sets the distance moved and leaves the position at 0, so it has a meaning only while the mouse
// is captured and the host goes by the distance.
SDL_Event relative_motion(int mickeys_x, int mickeys_y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.xrel = mickeys_x;
  event.motion.yrel = mickeys_y;
  return event;
}

// A key the editor screen ignores, first, for a title picture that waits for a key.
SDL_Event ignored_key() {
  return key_event(SDL_SCANCODE_Q, KMOD_NONE);
}

// Ctrl+F10 is the window's: were it typed on the PC, it would answer the EXIT question
// with "no". Capturing and releasing the mouse leaves the question waiting for its y.
TEST_F(WindowRun, CtrlF10SwitchesTheMouseAndNeverReachesThePc) {
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  PlayedEvents played;
  // Each event becomes a batch of its own. The click brings up the question, the first Ctrl+F10
  // captures the mouse and the second, with the other Ctrl key, releases it again. Then y answers.
  for (const SDL_Event& event :
       {ignored_key(), pointer_event(SDL_MOUSEMOTION, 210, 20),
        pointer_event(SDL_MOUSEBUTTONDOWN, 210, 20), pointer_event(SDL_MOUSEBUTTONUP, 210, 20),
        key_event(SDL_SCANCODE_F10, KMOD_LCTRL), key_event(SDL_SCANCODE_F10, KMOD_RCTRL),
        key_event(SDL_SCANCODE_Y, KMOD_NONE),
        key_event(SDL_SCANCODE_X, KMOD_NONE),  // ends the exit picture
        quit_event()}) {                       // only reached when the question was not answered
    played.add({event});
  }

  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  ASSERT_NE(SDL_AddTimer(250, play_next_batch, &played), 0);
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = drag_scale}), 0);
  // Text mode tells the two ways out apart: after EXIT and y the program restores it, while a quit
  // event leaves mode 0x13. There is no check that all batches were played, because the program
  // should end before the quit event is sent.
  EXPECT_EQ(platform::machine().vga.mode, platform::mode_text) << "left through EXIT and y";
}

// Captured, the host's motion reaches the driver as mickeys: 40 of them move the pointer
// 32 units after F2 (10 mickeys per 8 units) and 8 units, a quarter, after F4 (40). The
// first motion goes right, the second up, so the end position shows both. The pointer
// starts at x 190, y 167. Each speed key shows its message for a good half second.
TEST_F(WindowRun, CapturedTheSpeedKeysSetHowFarTheSameMotionGoes) {
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  // An event that means nothing to the host, used to let a batch pass.
  const SDL_Event idle{.type = SDL_USEREVENT};
  PlayedEvents played;
  played.add({ignored_key()});
  played.add({key_event(SDL_SCANCODE_F2, KMOD_NONE)});
  // Six batches of 250 ms are one and a half seconds, longer than the message stays. A motion sent
  // earlier would arrive while the program is still showing it.
  for (int i = 0; i < 6; ++i) played.add({idle});
  played.add({relative_motion(40, 0)});
  played.add({key_event(SDL_SCANCODE_F4, KMOD_NONE)});
  for (int i = 0; i < 6; ++i) played.add({idle});
  played.add({relative_motion(0, -40)});
  played.add({quit_event()});

  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  ASSERT_NE(SDL_AddTimer(250, play_next_batch, &played), 0);
  // The mouse is captured from the start, so relative motion counts without a Ctrl+F10 first.
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = drag_scale, .capture = true}), 0);
  ASSERT_TRUE(played.all_played());
  EXPECT_EQ(platform::machine().mouse.ratio_y, 40);
  // 40 mickeys at 10 to 8 units are 40 * 8 / 10 = 32. The upward motion at 40 to 8 units gives 40
  // * 8 / 40 = 8, and y falls because it counts downwards.
  EXPECT_EQ(platform::machine().mouse.x, 190 + 32);
  EXPECT_EQ(platform::machine().mouse.y, 167 - 8);
}

// Actions that the timer thread hands to the program's own thread, as a window manager's
// changes reach the window there: each runs at the end of the next poll of the events.
class MainThreadActions {
 public:
  // SDL keeps the address of this object for its callback, which is why the destructor removes the
  // watch and copying is ruled out: a copy would have no watch of its own, yet would remove one.
  MainThreadActions() { SDL_AddEventWatch(&MainThreadActions::on_event, this); }
  ~MainThreadActions() { SDL_DelEventWatch(&MainThreadActions::on_event, this); }
  MainThreadActions(const MainThreadActions&) = delete;
  MainThreadActions& operator=(const MainThreadActions&) = delete;

  // May be called from any thread. The action only joins the queue here and runs later, on the
  // thread that polls, so what it refers to must live until then.
  void post(std::function<void()> action) {
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(action));
  }

 private:
  // Static, because SDL calls a plain function; the object comes back through the first argument.
  // SDL calls a watch on the thread that adds the event, and the sentinel is added by the poll
  // itself, so the actions run on the program's thread. The timer thread's own events come through
  // here too and are passed over.
  static int on_event(void* self, SDL_Event* event) {
    if (event->type == SDL_POLLSENTINEL) static_cast<MainThreadActions*>(self)->run_pending();
    // SDL ignores the result of a watch.
    return 0;
  }
  void run_pending() {
    std::vector<std::function<void()>> due;
    {
      const std::lock_guard lock(mutex_);
      // The list is taken out under the lock and run after it is released. An action can then call
      // post itself without locking the mutex twice, and the timer thread does not wait while a
      // window is resized. What is posted meanwhile runs at the next poll.
      due.swap(pending_);
    }
    for (const auto& action : due) action();
  }

  // Guards pending_, the one thing the two threads share here.
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

SDL_Window* program_window() {
  // run_in_window keeps its window to itself, so it is looked up by number. Numbers grow with each
  // window the process opens, and earlier tests have used some, so the first one that exists is
  // taken.
  for (Uint32 id = 1; id < 1000; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

// What the window shows, as 0xRRGGBB words, and the screen it should show.
struct WindowPicture {
  // Stays 0 when no picture could be taken, which then fails the size check of the test.
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // Rendered by the platform at the moment the window's pixels were copied, so the two belong to
  // the same state of the program.
  Picture screen{};
  // The colour numbers behind the pixels, kept because the comparison has to leave out one colour
  // by its number.
  std::vector<std::uint8_t> memory;
};

// Has to run on the program's thread, as an action of MainThreadActions: there the program is
// inside a poll and cannot change the screen between the two halves of the picture.
void take_window_picture(WindowPicture& taken) {
  SDL_Window* window = program_window();
  SDL_Surface* surface = window == nullptr ? nullptr : SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  // The window's surface may have another pixel format, so it is converted into a copy with a
  // known one. The copy is freed below; the surface itself belongs to the window and is not.
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (copy == nullptr) return;
  taken.width = copy->w;
  taken.height = copy->h;
  for (int y = 0; y < copy->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(copy->pixels) + y * copy->pitch);
    // The alpha byte is dropped, as it says nothing about what is seen; the comparison masks the
    // other side in the same way.
    for (int x = 0; x < copy->w; ++x) taken.pixels.push_back(row[x] & 0xFFFFFFu);
  }
  SDL_FreeSurface(copy);
  platform::render_screen(taken.screen);
  const platform::Vga& vga = platform::machine().vga;
  taken.memory.assign(vga.memory.begin(), vga.memory.end());
}

// A window manager that ignores the minimum size may make the window as small as it
// likes: the program draws on, the picture cut at the window's edges (at scale 1, its
// top left part), and back at its size the window shows the whole screen again.
TEST_F(WindowRun, AWindowMadeSmallerThanThePictureIsDrawnAndComesBack) {
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  MainThreadActions window_manager;
  struct Size {
    int width, height, scale;
  };
  // Just too small by one row and column, clearly too small, a single pixel, exactly the picture
  // at scale 1, and last the size the window opened with, 640 x 400 at scale 2.
  const Size sizes[] = {{319, 199, 1},
                        {200, 150, 1},
                        {1, 1, 1},
                        {320, 200, 1},
                        {host::sdl::scaled_width(drag_scale),
                         host::sdl::scaled_height(drag_scale, Aspect::square), drag_scale}};
  // Given its full length at once: the actions hold a reference to it and fill one entry each, so
  // it must not grow during the run.
  std::vector<WindowPicture> taken(std::size(sizes));
  const SDL_Event idle{.type = SDL_USEREVENT};
  PlayedEvents played;
  played.add({ignored_key()});
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    // Two steps: the outer function is played by the timer, and it only posts the inner one, which
    // does the work on the program's thread. The size is copied into both, since they run long
    // after this loop has ended.
    played.add_action([&window_manager, size = sizes[i]] {
      window_manager.post([size] {
        SDL_Window* window = program_window();
        if (window == nullptr) return;
        // SDL would hold the new size at the minimum the host has set, so the minimum goes down
        // first.
        SDL_SetWindowMinimumSize(window, 1, 1);
        SDL_SetWindowSize(window, size.width, size.height);
      });
    });
    // A move to a new column each time gives the program something to draw at the new size. The
    // idle batch after it leaves another 250 ms before the picture is taken.
    played.add({pointer_event(SDL_MOUSEMOTION, 100 + static_cast<int>(i), 100)});
    played.add({idle});
    played.add_action([&window_manager, &taken, i] {
      window_manager.post([&taken, i] { take_window_picture(taken[i]); });
    });
  }
  played.add({quit_event()});

  ASSERT_NE(SDL_AddTimer(250, play_next_batch, &played), 0);
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = drag_scale}), 0);
  ASSERT_TRUE(played.all_played());

  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const Size& size = sizes[i];
    const WindowPicture& picture = taken[i];
    // The sizes must match before the pixels are compared, because the index below is worked out
    // from the expected width.
    ASSERT_EQ(picture.width, size.width);
    ASSERT_EQ(picture.height, size.height);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        // From a window position to its screen pixel: at scale 2, position 5,3 belongs to row 1
        // and column 2, which is 1 * 320 + 2 = 322. At scale 1 the positions are the same, so a
        // small window must show the top left part.
        const std::size_t source = static_cast<std::size_t>(y / size.scale) * 320 + x / size.scale;
        // The highlight colour steps every frame, maybe once since the last was shown.
        if (picture.memory[source] == 170) continue;
        ASSERT_EQ(picture.pixels[static_cast<std::size_t>(y) * size.width + x],
                  picture.screen[source] & 0xFFFFFFu)
            << size.width << "x" << size.height << " at " << x << "," << y;
      }
    }
  }
}

// The help viewer in the window: a burst of motion events that arrives within one
// frame, as a fast flick of a real mouse gives, scrolls one line; a mouse that then
// stays still scrolls nothing.
TEST_F(WindowRun, AFlickOfTheMouseScrollsTheHelpByOneLine) {
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  PlayedEvents played;
  // A key that starts nothing first, in case a title picture waits for one.
  played.add({key_event(SDL_SCANCODE_F10, KMOD_NONE)});
  // Opens the help.
  played.add({key_event(SDL_SCANCODE_F1, KMOD_NONE)});
  std::vector<SDL_Event> flick;
  // Fifteen positions from 104 to 160, all in one batch. Counted one by one they would scroll many
  // lines.
  for (int y = 104; y <= 160; y += 4) flick.push_back(pointer_event(SDL_MOUSEMOTION, 160, y));
  played.add(flick);
  // Two empty batches are half a second in which no event arrives; if the viewer took the last
  // position for a new motion at each look, the help would scroll on during this time.
  played.add({});
  played.add({});
  played.add({quit_event()});

  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  ASSERT_NE(SDL_AddTimer(250, play_next_batch, &played), 0);
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = drag_scale}), 0);
  ASSERT_TRUE(played.all_played());
  EXPECT_EQ(help::help_position(), 1);
  // The viewer has put the pointer back to row 100. Left at 160, it would look like a new motion
  // at the next look.
  EXPECT_EQ(platform::machine().mouse.y, 100);
}

}  // namespace

#endif  // VGASPRITE_HAVE_SDL
