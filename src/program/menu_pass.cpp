// The menu pass: a left click on the main menu, the items beside the zoom area or the
// object preview becomes a command. The places are tested in a fixed order and the
// first test that applies acts; a few commands let the tests go on.
#include "program/menu_pass.h"

#include <array>
#include <string>

#include "anim/animation_player.h"
#include "buffer/records.h"
#include "buffer/repair.h"
#include "buffer/strip.h"
#include "core/cp437.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/state.h"
#include "editor/colour_tools.h"
#include "editor/zoom.h"
#include "files/disk_check.h"
#include "files/file_dialogs.h"
#include "files/object_file.h"
#include "platform/platform.h"
#include "program/main_loop.h"

namespace program {

namespace {

struct MenuState {
  core::Position last_pick;
};
MenuState menu_state;

enum class Outcome { pass_ends, tests_go_on };

// Hit boxes of the menu pass; slightly off the drawn frames on purpose.
constexpr core::HitBox exit_box{196, 15, 235, 24};
constexpr core::HitBox load_box{237, 15, 287, 24};
constexpr core::HitBox put_box{196, 31, 235, 40};
constexpr core::HitBox save_box{237, 31, 287, 40};
constexpr core::HitBox take_box{237, 47, 287, 56};
constexpr core::HitBox del_box{196, 63, 235, 72};
constexpr core::HitBox anim_box{237, 63, 287, 72};
constexpr core::HitBox previous_box{196, 79, 243, 88};
constexpr core::HitBox next_box{245, 79, 287, 88};
constexpr core::HitBox repair_box{209, 95, 287, 104};
constexpr core::HitBox get_color_box{196, 111, 287, 120};
constexpr core::HitBox ins_box{146, 80, 188, 88};
constexpr core::HitBox left_arrow_box{142, 93, 156, 106};
constexpr core::HitBox right_arrow_box{176, 94, 186, 106};
constexpr core::HitBox anywhere{0, 0, platform::screen_width - 1, platform::screen_height - 1};

// Conditions.
bool always(core::Position) {
  return true;
}
bool repair_off(core::Position) {
  return core::state().repair_mode == 0;
}
bool objects_stored(core::Position) {
  return core::bytes_used() != 0;
}
bool repair_possible(core::Position) {
  return core::state().repair_mode == 0 && core::state().object_count >= 1;
}
bool get_color_off_now(core::Position) {
  return core::state().get_color_mode == 0;
}
bool get_color_on_now(core::Position) {
  return core::state().get_color_mode == 1;
}
bool new_pick_position(core::Position p) {
  return p != menu_state.last_pick;
}
bool highlight_not_first(core::Position) {
  return core::state().highlighted_object != 0;
}

// The EXIT question: "y" or "Y" ends the program, any other key leaves all as it was.
Outcome exit_question(core::Position) {
  core::clear_bottom_band();
  {
    core::HiddenPointer hidden;
    const std::array<const char*, 4> box = {"╔═════════════╗", "║ARE YOU SURE?║", "╚═════════════╝",
                                            "               "};
    for (int i = 0; i < 4; ++i) core::print_text(21 + i, 0, core::cp437(box[i]) + '\0');
  }
  while (!platform::peek_key()) {
  }
  const platform::Keystroke key = platform::read_key();
  if (key.character == 'y' || key.character == 'Y') program::leave_program();
  core::clear_bottom_band();
  buffer::redraw_strip();
  return Outcome::pass_ends;
}

Outcome grow(core::Position) {
  {
    core::HiddenPointer hidden;
    editor::draw_grid(core::state().grid_color);
  }
  if (core::state().size_index < 9) editor::request_size(core::state().size_index + 1);
  return Outcome::pass_ends;
}

// PUT appends the actual object; in repair mode it stores the repaired object back.
Outcome put(core::Position) {
  if (core::state().repair_mode == 1) {
    buffer::store_back();
  } else {
    buffer::put_object();
  }
  return Outcome::pass_ends;
}

Outcome next(core::Position) {
  buffer::next_object();
  return Outcome::pass_ends;
}

Outcome previous(core::Position) {
  buffer::previous_object();
  return Outcome::pass_ends;
}

Outcome save_sequence(core::Position) {
  files::enter_file_name();
  if (files::name_entry_cancelled()) {
    files::name_entry_cancelled() = 0;
  } else if (files::check_disk_ready() == files::DiskCheck::ready) {
    core::save_screen_to_dialog_buffer();
    files::save_object_file();
    core::restore_screen_from_dialog_buffer();
  }
  buffer::redraw_strip();
  return Outcome::pass_ends;
}

// Asks for the name of the file to load: from the file list when it holds two names or
// more, else by the name entry. False when the user cancelled.
bool choose_file_to_load() {
  core::clear_bottom_band();
  files::build_file_list();
  if (files::file_list_highest_index() != 0) {
    files::show_file_list();
    if (files::select_file() == files::SelectOutcome::cancelled) return false;
  } else {
    files::enter_file_name();
  }
  if (files::name_entry_cancelled()) {
    files::name_entry_cancelled() = 0;
    return false;
  }
  return true;
}

Outcome load_sequence(core::Position) {
  if (files::check_disk_ready() == files::DiskCheck::ready && choose_file_to_load()) {
    if (files::check_disk_ready() == files::DiskCheck::ready) {
      core::save_screen_to_dialog_buffer();
      files::load_object_file();
      core::restore_screen_from_dialog_buffer();
    }
    files::blank_file_name();
  }
  buffer::redraw_strip();
  return Outcome::pass_ends;
}

Outcome take(core::Position) {
  return buffer::take_object() == buffer::TakeResult::taken ? Outcome::pass_ends
                                                            : Outcome::tests_go_on;
}

Outcome del(core::Position) {
  buffer::del_question();
  return Outcome::pass_ends;
}

Outcome anim_sequence(core::Position) {
  if (core::state().object_count >= 2) {
    core::clear_bottom_band();
    anim::run_animation();
  }
  core::clear_bottom_band();
  buffer::redraw_strip();
  return Outcome::pass_ends;
}

Outcome repair(core::Position) {
  buffer::enter_repair();
  return Outcome::pass_ends;
}

Outcome get_color_switch_on(core::Position) {
  editor::get_color_on();
  return Outcome::pass_ends;
}

Outcome get_color_switch_off(core::Position) {
  editor::get_color_off();
  return Outcome::pass_ends;
}

// Every left click at a new position is a GET COLOR pick while the mode is on.
Outcome pick(core::Position p) {
  menu_state.last_pick = p;
  if (core::state().get_color_mode == 0) return Outcome::tests_go_on;
  editor::get_color_pick(p.x, p.y);
  return Outcome::pass_ends;
}

// INS with no objects is PUT; in repair mode it does nothing.
Outcome ins(core::Position p) {
  if (core::state().object_count == 0) return put(p);
  if (core::state().repair_mode == 1) return Outcome::pass_ends;
  core::wait_until_buttons_released();
  buffer::ins_object();
  return Outcome::pass_ends;
}

Outcome first(core::Position) {
  buffer::first_object();
  return Outcome::pass_ends;
}

Outcome last(core::Position) {
  buffer::last_object();
  return Outcome::pass_ends;
}

struct MenuTest {
  core::HitBox place;
  bool (*condition)(core::Position);
  Outcome (*command)(core::Position);
};

// clang-format off
constexpr std::array<MenuTest, 18> menu_tests = {{
    {exit_box,          repair_off,          exit_question},
    {core::preview_hit_box,   repair_off,          grow},
    {core::size_item_hit_box, repair_off,          grow},
    {put_box,           always,              put},
    {next_box,          objects_stored,      next},
    {previous_box,      always,              previous},
    {save_box,          repair_off,          save_sequence},
    {load_box,          repair_off,          load_sequence},
    {take_box,          always,              take},
    {del_box,           repair_off,          del},
    {anim_box,          repair_off,          anim_sequence},
    {repair_box,        repair_possible,     repair},
    {get_color_box,     get_color_off_now,   get_color_switch_on},
    {get_color_box,     get_color_on_now,    get_color_switch_off},
    {anywhere,          new_pick_position,   pick},
    {ins_box,           always,              ins},
    {left_arrow_box,    highlight_not_first, first},
    {right_arrow_box,   objects_stored,      last},
}};
// clang-format on

}  // namespace

void menu_pass() {
  if (core::state().replacement_mode == 1) return;
  const core::Pointer pointer = core::read_pointer();
  if (!core::only_button_down(pointer, platform::button_left)) return;
  if (core::state().repair_mode == 0) core::state().clr_latch = 0;
  for (const MenuTest& test : menu_tests) {
    if (!test.place.contains(pointer.position) || !test.condition(pointer.position)) continue;
    if (test.command(pointer.position) == Outcome::pass_ends) return;
  }
}

void reset_menu_state() {
  menu_state = MenuState{};
}

}  // namespace program
