// The menu pass: which click becomes which command, in which order, under which
// condition, through the whole program.
#include "program/menu_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "buffer/fixture.h"
#include "buffer/strip.h"
#include "core/cp437.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/editor_view.h"
#include "editor/zoom.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::objects_of_size;
using buffer_testing::store_objects;
using testing_support::anim_item;
using testing_support::del_item;
using testing_support::exit_item;
using testing_support::ins_item;
using testing_support::load_item;
using testing_support::next_item;
using testing_support::preview_item;
using testing_support::PrintTo;
using testing_support::put_item;
using testing_support::repair_item;
using testing_support::right_arrow_item;
using testing_support::save_item;
using testing_support::size_item;
using testing_support::Spot;
using testing_support::take_item;
using testing_support::text_shows;
using testing_support::whole_screen;

constexpr std::uint8_t left = platform::button_left;

std::vector<std::uint8_t> screen_above_the_strip() {
  return testing_support::screen_rows(0, 166);
}

class Menu : public testing_support::EditorScript {};

// The question stands over the strip, which is drawn again afterwards.
TEST(MenuExit, AnsweredWithAnotherKeyLeavesTheEditorAsItWas) {
  for (const char* answer : {"n", "Esc", "Enter", "Z"}) {
    testing_support::Harness exit_harness;
    host::Timeline& timeline = exit_harness.script();
    std::vector<std::uint8_t> before;
    bool asked = false;
    timeline.frames(2).call([&] {
      store_objects(objects_of_size(3, 1), 0);
      buffer::redraw_strip();
      before = whole_screen();
    });
    timeline.click(left, exit_item.x, exit_item.y).ms(100).call([&] {
      asked = text_shows(21, 0, core::cp437("╔═════════════╗")) &&
              text_shows(22, 0, core::cp437("║ARE YOU SURE?║")) &&
              text_shows(23, 0, core::cp437("╚═════════════╝")) &&
              text_shows(24, 0, std::string(16, ' '));
    });
    ASSERT_TRUE(timeline.key(answer));
    timeline.ms(200).end();
    ASSERT_EQ(exit_harness.run(), 0);
    EXPECT_TRUE(asked) << answer;
    EXPECT_EQ(platform::machine().vga.mode, platform::mode_13h) << answer;
    EXPECT_TRUE(testing_support::pixels_agree(whole_screen(), before)) << answer;
  }
}

TEST(MenuExit, AnsweredWithYEndsTheProgram) {
  for (const char* answer : {"y", "Y"}) {
    testing_support::Harness exit_harness;
    host::Timeline& timeline = exit_harness.script();
    timeline.frames(2).click(left, exit_item.x, exit_item.y).ms(100);
    ASSERT_TRUE(timeline.key(answer));
    // The exit picture stands until a key.
    ASSERT_TRUE(timeline.ms(500).key("Space"));
    bool still_running = false;
    timeline.ms(2000).call([&] { still_running = true; }).end();
    exit_harness.run();
    EXPECT_FALSE(still_running) << answer;
    EXPECT_EQ(platform::machine().vga.mode, platform::mode_text) << answer;
  }
}

// Places that do nothing at all in a state: the screen and the buffer stay as they were.
struct DeadCase {
  std::string name;
  Spot place;
  int objects;
  std::uint8_t repair_mode;
};

class DeadItem : public Menu, public ::testing::WithParamInterface<DeadCase> {};

TEST_P(DeadItem, ChangesNothing) {
  const DeadCase& dead = GetParam();
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> buffer_before;
  script().frames(2).call([&] {
    store_objects(objects_of_size(dead.objects, 1), 0);
    core::state().repair_mode = dead.repair_mode;
    before = whole_screen();
    buffer_before.assign(core::storage().object_buffer.begin(),
                         core::storage().object_buffer.end());
  });
  click(dead.place);
  script().ms(1500);
  run();
  EXPECT_TRUE(testing_support::pixels_agree(whole_screen(), before));
  EXPECT_EQ(std::vector<std::uint8_t>(core::storage().object_buffer.begin(),
                                      core::storage().object_buffer.end()),
            buffer_before);
  EXPECT_EQ(core::state().object_count, dead.objects);
  EXPECT_EQ(core::state().size_index, 9);
  EXPECT_EQ(core::state().highlighted_object, 0);
}

INSTANTIATE_TEST_SUITE_P(Menu, DeadItem,
                         ::testing::Values(DeadCase{"ExitInRepair", exit_item, 2, 1},
                                           DeadCase{"SaveInRepair", save_item, 2, 1},
                                           DeadCase{"LoadInRepair", load_item, 2, 1},
                                           DeadCase{"DelInRepair", del_item, 2, 1},
                                           DeadCase{"AnimInRepair", anim_item, 2, 1},
                                           DeadCase{"RepairInRepair", repair_item, 2, 1},
                                           DeadCase{"PreviewInRepair", preview_item, 2, 1},
                                           DeadCase{"SizeItemInRepair", size_item, 2, 1},
                                           DeadCase{"InsInRepair", ins_item, 2, 1},
                                           DeadCase{"TakeWhenEmpty", take_item, 0, 0},
                                           DeadCase{"RepairWhenEmpty", repair_item, 0, 0},
                                           DeadCase{"NextWhenEmpty", next_item, 0, 0},
                                           DeadCase{"RightArrowWhenEmpty", right_arrow_item, 0, 0}),
                         testing_support::case_name<DeadCase>);

// Growing is a menu command; at 32 x 32 it only redraws the grid.
TEST_F(Menu, GrowingStepsThroughTheSizes) {
  script().call([] { editor::set_actual_size(1); });
  for (int i = 0; i < 3; ++i) click(size_item);
  run();
  EXPECT_EQ(core::state().size_index, 4);
  EXPECT_TRUE(text_shows(8, 18, core::cp437("16x24║")));
  EXPECT_TRUE(editor_testing::images_agree(0));
}

// With GET COLOR on and no objects, TAKE does not apply and the pick takes the click.
TEST_F(Menu, GetColorPickOnTakeWithAnEmptyBuffer) {
  click(testing_support::swatch(9));
  switch_get_color();
  click(take_item);
  run();
  // The pick reads the top-left pixel of the 4 x 4 raster cell under the pointer.
  EXPECT_EQ(core::state().actual_color, platform::pixel(249, 49));
  EXPECT_EQ(core::state().size_index, 9);
}

// With GET COLOR on, a click on INS at a new position is a pick first and its pass
// ends there; only the next pass at the same position (the button held on) reaches
// INS, which with no objects is PUT. Had INS come first, its message would outlast the
// press and there would be no pick.
TEST_F(Menu, GetColorPickComesBeforeIns) {
  switch_get_color();
  script().call([] { editor::set_actual_color(9); });
  click(ins_item);
  script().ms(1500);
  run();
  EXPECT_EQ(core::state().actual_color, platform::pixel(157, 81)) << "the pick's raster pixel";
  EXPECT_NE(core::state().actual_color, 9);
  EXPECT_EQ(core::state().object_count, 1);
}

// A command acts on every pass the button is down: two clicks at one pixel store two
// objects, holding PUT stores one after each message.
TEST_F(Menu, PutActsOnEveryPassTheButtonIsDown) {
  click(put_item);
  script().ms(1000);
  click(put_item);
  int after_two_clicks = -1;
  script().ms(1000).call([&] { after_two_clicks = core::state().object_count; });
  script().move(put_item.x, put_item.y).press(left).ms(2000).release().ms(1000);
  run();
  EXPECT_EQ(after_two_clicks, 2);
  EXPECT_GE(core::state().object_count, 4);
}

// SAVE and LOAD copy the screen aside around the file operation, so the actual object
// and everything above the strip stay as they were; LOAD changes only the buffer.
struct FileCase {
  std::string name;
  Spot item;
  int objects_after;
};

class FileSequence : public Menu, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileSequence, LeavesTheActualObjectAndTheScreenAboveTheStrip) {
  const FileCase& sequence = GetParam();
  click(testing_support::swatch(40));
  click(testing_support::cell(1, 1));
  click(put_item);
  script().ms(800);
  click(save_item);
  script().ms(100).type("A");
  script().key("Enter");
  script().ms(1500);
  click(put_item);
  script().ms(800);
  click(testing_support::cell(2, 2));
  std::vector<std::uint8_t> before;
  script().call([&] { before = screen_above_the_strip(); });
  click(sequence.item);
  script().ms(100).type("A");
  script().key("Enter");
  script().ms(1500);
  run();
  EXPECT_TRUE(testing_support::pixels_agree(screen_above_the_strip(), before));
  EXPECT_EQ(platform::pixel(150 + 2, 8 + 2), 40) << "the cell painted after the first SAVE";
  EXPECT_EQ(core::state().object_count, sequence.objects_after);
  EXPECT_TRUE(harness.file_exists("A.Z4"));
}

INSTANTIATE_TEST_SUITE_P(Menu, FileSequence,
                         ::testing::Values(FileCase{"Save", save_item, 2},
                                           FileCase{"Load", load_item, 1}),
                         testing_support::case_name<FileCase>);

// With one object ANIM only redraws the strip: the rest of the screen stays.
TEST_F(Menu, AnimWithOneObjectOnlyRedrawsTheStrip) {
  std::vector<std::uint8_t> before;
  script().frames(2).call([&] {
    store_objects(objects_of_size(1, 1), 0);
    before = screen_above_the_strip();
  });
  click(anim_item);
  script().ms(500);
  run();
  EXPECT_TRUE(testing_support::pixels_agree(screen_above_the_strip(), before));
}

// With no objects INS is the PUT command: the same record from offset 1, the same
// message, the strip redrawn with the object framed. Both items on a 16 x 24 object.
struct FirstObjectCase {
  std::string name;
  Spot item;
};

class FirstObject : public Menu, public ::testing::WithParamInterface<FirstObjectCase> {};

TEST_P(FirstObject, IsAppendedAsPutAppendsIt) {
  const std::vector<std::uint8_t> pixels = editor_testing::pattern(16, 24);
  script().frames(2).call([&] { editor::load_actual_object(4, pixels.data()); });
  click(GetParam().item);
  bool message_seen = false;
  script().ms(100).call([&] {
    message_seen =
        text_shows(22, 17, "PUTING OBJECT TO THE") && text_shows(23, 17, "    END OF BUFFER ");
  });
  script().ms(1000);
  run();
  EXPECT_TRUE(message_seen);
  const auto& buffer = core::storage().object_buffer;
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], core::object_separator);
  EXPECT_EQ(buffer[2], 4);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), buffer.begin() + 3));
  EXPECT_EQ(buffer[3 + 16 * 24], core::buffer_terminator);
  EXPECT_EQ(core::state().object_count, 1);
  EXPECT_EQ(core::state().bytes_used, 2 + 16 * 24);
  EXPECT_EQ(core::state().highlighted_object, 0);
  EXPECT_EQ(editor_testing::preview_image().pixels, pixels) << "the actual object stays";
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 16; ++c) {
      ASSERT_EQ(platform::pixel(1 + c, 167 + r), pixels[static_cast<std::size_t>(r * 16 + c)])
          << "strip pixel " << c << "," << r;
    }
  }
  EXPECT_TRUE(testing_support::area_is(0, 166, 17, 166, 15)) << "the frame's top";
  EXPECT_TRUE(testing_support::area_is(0, 191, 17, 191, 15)) << "the frame's bottom";
  EXPECT_TRUE(testing_support::area_is(18, 166, 319, 199, core::frame_color))
      << "no message box is left";
}

INSTANTIATE_TEST_SUITE_P(Menu, FirstObject,
                         ::testing::Values(FirstObjectCase{"Put", put_item},
                                           FirstObjectCase{"InsWithNoObjects", ins_item}),
                         testing_support::case_name<FirstObjectCase>);

}  // namespace
