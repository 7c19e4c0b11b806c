// The animation player's screen, its loop and the mouse and keys it answers.
#include "anim/animation_player.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "anim/animated_object.h"
#include "core/cp437.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/state.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace anim {

namespace {

// The one player state, shared by all the functions here. It outlives an opening, so whatever
// open_player does not set again, such as the wait and the object's place, carries over.
AnimationState animation;

struct TextLine {
  int row;
  int column;
  const char* text;  // UTF-8
};

// clang-format off
constexpr std::array<TextLine, 10> player_lines = {{
    {1, 3, ">>PLAY<<"},
    {1, 16, " WAIT:   "},
    {2, 16, "╔════════════════╗"},
    {3, 3, "PLAYNG:   "},
    {3, 16, "║                ║"},
    {3, 17, "----------------"},
    {4, 16, "╚════════════════╝"},
    {5, 3, ">>EXIT<<"},
    {6, 16, "ANIMATION FROM:   "},
    {7, 16, "ANIMATION   TO:   "},
}};
// clang-format on

constexpr int double_line_row = 10;
constexpr std::uint8_t double_line = 205;
constexpr int track_row = 3;
constexpr int track_column = 17;
constexpr std::uint8_t speed_button = 219;
constexpr int track_left = 136;
// One character cell: the track's 16 columns are the 16 waits, and track_left is column 17 times 8
// pixels.
constexpr int track_step = 8;
constexpr std::uint8_t play_off_colour = 7;
constexpr std::uint8_t play_on_colour = 15;
constexpr std::uint32_t pass_microseconds = 20000;
// 320 less the 32 pixels of the widest object, so no row of it runs over into the next screen
// line.
constexpr int follow_rightmost = 288;
constexpr int follow_topmost = 90;

// Hit boxes in pixels, x the driver's halved.
constexpr core::HitBox exit_box{24, 40, 88, 48};
constexpr core::HitBox speed_track_box{136, 24, 263, 32};
constexpr core::HitBox play_box{32, 8, 104, 16};
constexpr core::HitBox from_box{128, 48, 264, 56};
constexpr core::HitBox to_box{128, 56, 264, 64};
constexpr core::HitBox direction_box{24, 24, 104, 32};
constexpr core::HitBox lower_part_box{0, 88, platform::screen_width - 1,
                                      platform::screen_height - 1};

std::uint8_t last_animated_object() {
  return static_cast<std::uint8_t>(animation.range_end - 1);
}

void print_numbers() {
  core::print_number(animation.current_animated_object, 3, 10);
  core::print_number(animation.wait, 1, 22);
  core::print_number(animation.first_animated_object, 6, 31);
  core::print_number(last_animated_object(), 7, 31);
}

void draw_speed_button() {
  platform::set_cursor(track_row, track_column + animation.wait);
  platform::print_char(speed_button);
}

void draw_player_screen() {
  for (const TextLine& line : player_lines)
    core::print_text(line.row, line.column, core::cp437(line.text));
  core::print_text(double_line_row, 0, std::string(40, static_cast<char>(double_line)));
}

void draw_object() {
  draw_animated_object(animation.current_animated_object, animation.object_position,
                       animation.previous_position);
}

// One step along the range; the object numbers are bytes and wrap as bytes do.
void step() {
  // Forward over objects 2 to 4 (range_end 5), 4 is raised to 5, equals range_end and becomes 2.
  if (animation.backward == 0) {
    ++animation.current_animated_object;
    if (animation.current_animated_object == animation.range_end) {
      animation.current_animated_object = animation.first_animated_object;
    }
  } else {
    --animation.current_animated_object;
    // The cast matters when the first object is 0: the lowered byte is then 255, while a plain 0 -
    // 1 would be the int -1 and never match.
    if (animation.current_animated_object ==
        static_cast<std::uint8_t>(animation.first_animated_object - 1)) {
      animation.current_animated_object = last_animated_object();
    }
  }
}

// In follow mode the object's top-left pixel goes where the pointer is, kept to the
// right and below so that the object stays on the screen.
void follow_pointer() {
  // The request is used up here, so the pointer is hidden once at the start of follow mode and not
  // in each pass.
  if (animation.hide_request == 1) {
    platform::mouse_hide();
    animation.hide_request = 0;
  }
  // Must be saved before the new position is set: the next drawing blanks the square at the
  // previous position, and a wrong one would leave a trail.
  animation.previous_position = animation.object_position;
  const core::Pointer pointer = core::read_pointer();
  const int x = std::min(pointer.position.x, follow_rightmost);
  const int y = std::max(pointer.position.y, follow_topmost);
  // A pointer at x 300, y 100 gives 100 * 320 + 288 = 32288.
  animation.object_position = static_cast<std::uint16_t>(y * platform::screen_width + x);
}

// The mouse tests, in their order; the first whose place and condition hold acts.
bool always() {
  return true;
}
// Guards the exit box alone, so that a click there while the object follows the pointer does not
// leave the player.
bool follow_off() {
  return animation.follow_mode == 0;
}
bool forward() {
  return animation.backward == 0;
}
bool backward() {
  return animation.backward == 1;
}

// Only asks to leave; player_pass looks at the request once the mouse has been handled.
void exit_clicked(const core::Pointer&) {
  animation.leave_request = 1;
  core::wait_until_buttons_released();
}

void speed_track_clicked(const core::Pointer& pointer) {
  platform::mouse_hide();
  // The old button is wiped while wait still holds its column; after the next line that column
  // would be lost.
  core::print_text(track_row, track_column + animation.wait, "-");
  // Whole cells from the track's left edge: x 200 gives (200 - 136) / 8 = 8, and the track's right
  // edge, 263, gives 15.
  animation.wait = static_cast<std::uint8_t>((pointer.position.x - track_left) / track_step);
  draw_speed_button();
  core::print_number(animation.wait, 1, 22);
  core::wait_until_buttons_released();
  platform::mouse_show();
}

void play_clicked(const core::Pointer&) {
  {
    core::HiddenPointer hidden;
    // Chosen before the flag flips, so this is the colour of the state about to begin.
    const std::uint8_t colour = animation.playing == 1 ? play_off_colour : play_on_colour;
    platform::write_string_colored("PLAY", 4, 1, 5, colour);
  }
  animation.playing = animation.playing == 1 ? 0 : 1;
  core::wait_until_buttons_released();
}

// A change of the range is shown, then the pause that paces a held button.
void range_changed(std::uint8_t new_current) {
  // There is no wait for release here, so a held button changes the range again in the next pass.
  print_numbers();
  platform::pause();
  animation.current_animated_object = new_current;
}

// The left button alone raises the number, any other button lowers it.
void from_clicked(const core::Pointer& pointer) {
  if (core::only_button_down(pointer, platform::button_left)) {
    // The first object may reach the last but not pass it, so the range keeps at least one object.
    if (animation.first_animated_object == last_animated_object()) return;
    ++animation.first_animated_object;
  } else {
    if (animation.first_animated_object == 0) return;
    --animation.first_animated_object;
  }
  range_changed(animation.first_animated_object);
}

// Tells whether the end moved. It stays between first + 1 and the object count: with first 2, an
// end of 4 can drop to 3 and no lower.
bool change_range_end(const core::Pointer& pointer) {
  if (core::only_button_down(pointer, platform::button_left)) {
    if (animation.range_end == core::state().object_count) return false;
    ++animation.range_end;
  } else {
    if (animation.range_end <= animation.first_animated_object + 1) return false;
    --animation.range_end;
  }
  return true;
}

void to_clicked_forward(const core::Pointer& pointer) {
  if (change_range_end(pointer)) range_changed(animation.first_animated_object);
}

// Playing backward starts again from the last object, so the table lists the same box twice, and
// the direction picks the entry.
void to_clicked_backward(const core::Pointer& pointer) {
  if (change_range_end(pointer)) range_changed(last_animated_object());
}

void direction_clicked(const core::Pointer&) {
  {
    core::HiddenPointer hidden;
    if (animation.backward == 1) {
      core::print_text(3, 3, "PLAYNG:   ");
      animation.backward = 0;
      animation.current_animated_object = animation.first_animated_object;
    } else {
      core::print_text(3, 3, "REPEAT:   ");
      animation.backward = 1;
      animation.current_animated_object = last_animated_object();
    }
  }
  // The label's trailing blanks have just covered columns 10 to 12, where the current object's
  // number stands, so it is printed again.
  print_numbers();
  core::wait_until_buttons_released();
}

void lower_part_clicked(const core::Pointer&) {
  if (animation.follow_mode == 1) {
    animation.follow_mode = 0;
  } else {
    animation.follow_mode = 1;
    animation.hide_request = 1;
  }
  core::wait_until_buttons_released();
}

struct MouseTest {
  core::HitBox place;
  bool (*condition)();
  void (*action)(const core::Pointer&);
};

// clang-format off
constexpr std::array<MouseTest, 8> mouse_tests = {{
    {exit_box,        follow_off, exit_clicked},
    {speed_track_box, always,     speed_track_clicked},
    {play_box,        always,     play_clicked},
    {from_box,        always,     from_clicked},
    {to_box,          forward,    to_clicked_forward},
    {direction_box,   always,     direction_clicked},
    {to_box,          backward,   to_clicked_backward},
    {lower_part_box,  always,     lower_part_clicked},
}};
// clang-format on

void handle_mouse() {
  const core::Pointer pointer = core::read_pointer();
  // One reading serves both the tests and the action, so the place tested and the place acted on
  // cannot differ.
  if (pointer.buttons == 0) return;
  for (const MouseTest& test : mouse_tests) {
    if (!test.place.contains(pointer.position) || !test.condition()) continue;
    test.action(pointer);
    return;
  }
}

// Esc ends follow mode first and leaves the player only when it is off.
PassOutcome handle_key() {
  // Reads only when a key is waiting, so the animation never stops for the keyboard. Keys other
  // than Esc are taken and dropped.
  if (!platform::key_waiting()) return PassOutcome::stay;
  const platform::Keystroke key = platform::read_key();
  if (key.scan_code != platform::scan::escape) return PassOutcome::stay;
  if (animation.follow_mode == 1) {
    animation.follow_mode = 0;
    return PassOutcome::stay;
  }
  return PassOutcome::leave;
}

}  // namespace

AnimationState& animation_state() {
  return animation;
}

// Also puts back the fields that are kept between openings.
void reset_animation_state() {
  animation = AnimationState{};
}

void run_animation() {
  // open_player begins with object 1, which exists only when there are two or more.
  if (core::state().object_count < 2) return;
  open_player();
  while (player_pass() == PassOutcome::stay) {
  }
  leave_player();
}

// After deletions the kept first object may lie beyond the last one; the range then
// starts again from the first object of the buffer.
void open_player() {
  platform::screen_refresh(platform::Refresh::off);
  platform::mouse_hide();
  core::save_whole_screen();
  core::fill_screen(0);
  draw_player_screen();
  // Set before the check below and before print_numbers, as both work from the range's end.
  animation.range_end = core::state().object_count;
  if (animation.first_animated_object >= animation.range_end) animation.first_animated_object = 0;
  animation.backward = 0;
  animation.current_animated_object = 1;
  animation.playing = 0;
  // Follow mode needs no reset here, since both the exit box and Esc leave the player only when it
  // is off.
  animation.leave_request = 0;
  print_numbers();
  draw_speed_button();
  platform::screen_refresh(platform::Refresh::on);
  platform::mouse_show();
}

PassOutcome player_pass() {
  draw_object();
  platform::wait_microseconds(pass_microseconds);
  // A wait of 5 counts down through five passes and steps in the sixth, about 120 ms in all. The
  // count runs even when not playing, and a new wait takes hold at the next reload.
  if (animation.countdown > 0) {
    --animation.countdown;
  } else {
    animation.countdown = animation.wait;
    if (animation.playing == 1) step();
    draw_object();
    core::print_number(animation.current_animated_object, 3, 10);
  }
  if (animation.follow_mode == 1) {
    follow_pointer();
  } else {
    // Brings the pointer back in the first pass after follow mode has ended.
    platform::mouse_show();
  }
  handle_mouse();
  // Tested before the keyboard, so a click on exit leaves any waiting key unread.
  if (animation.leave_request == 1) return PassOutcome::leave;
  return handle_key();
}

// Follow mode may have ended in the pass that leaves, its hidden pointer not yet shown
// again; the editor gets it back shown.
void leave_player() {
  animation.playing = 0;
  platform::mouse_show();
  core::put_back_saved_screen();
}

}  // namespace anim
