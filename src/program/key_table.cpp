// The keyboard commands of the editor screen: one keystroke, tested against the rows of
// the key table from top to bottom; the first row whose key and condition hold runs.
#include "program/key_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "buffer/records.h"
#include "buffer/repair.h"
#include "buffer/strip.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/mirror_slide.h"
#include "files/disk_check.h"
#include "files/pcx_export.h"
#include "files/pcx_reader.h"
#include "files/picture_load.h"
#include "files/picture_view.h"
#include "files/take_screen.h"
#include "font/font_editor.h"
#include "help/help_viewer.h"
#include "history/undo.h"
#include "palette/palette_editor.h"
#include "palette/presets.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace program {

namespace {

namespace scan = platform::scan;

constexpr std::uint8_t space_character = 32;

// A key is recognised by its scan code, the space bar by its character. The Ctrl
// letters of undo and redo need both: the letter alone shares their scan code.
enum class KeyBy { scan_code, character, both };
struct Key {
  KeyBy by;
  std::uint8_t code;
  std::uint8_t character = 0;
};
constexpr Key scan_key(std::uint8_t code) {
  return {KeyBy::scan_code, code};
}
constexpr Key character_key(std::uint8_t code) {
  return {KeyBy::character, code};
}
constexpr Key ctrl_letter_key(std::uint8_t code, char letter) {
  return {KeyBy::both, code, static_cast<std::uint8_t>(letter - 'A' + 1)};
}

bool matches(Key key, platform::Keystroke keystroke) {
  switch (key.by) {
    case KeyBy::scan_code:
      return keystroke.scan_code == key.code;
    case KeyBy::character:
      return keystroke.character == key.code;
    case KeyBy::both:
      break;
  }
  return keystroke.scan_code == key.code && keystroke.character == key.character;
}

// Conditions of the rows.
bool always() {
  return true;
}
bool picture_loaded() {
  return core::state().picture_loaded == 1;
}
bool repair_off() {
  return core::state().repair_mode == 0;
}
bool repair_on() {
  return core::state().repair_mode == 1;
}
bool objects_present() {
  return core::state().object_count > 0;
}
bool insert_allowed() {
  return core::bytes_used() > 0 && core::state().repair_mode == 0;
}
// Ctrl+Shift+Z gives the keystroke of Ctrl+Z; the BIOS flags tell Shift.
bool shift_held() {
  constexpr std::uint8_t shift_keys =
      platform::shift_flag_left_shift | platform::shift_flag_right_shift;
  return (platform::shift_flags() & shift_keys) != 0;
}
bool shift_up() {
  return !shift_held();
}

// Esc and F9 open the take screen only while a picture is loaded: without one the
// picture buffer holds nothing to take, or the bytes of the last PCX export.
bool take_allowed() {
  return core::state().repair_mode == 0 && core::state().picture_loaded == 1;
}

// P: the editor palette onto the display, or the picture's own palette read again from
// its file. The flag flips even when the file cannot be read any more.
void toggle_picture_palette() {
  core::EditorState& state = core::state();
  if (state.picture_palette == 0) {
    platform::set_palette_block(0, 256, core::storage().palette.data());
    state.picture_palette = 1;
  } else {
    files::read_pcx(4, files::open_loaded_picture(),
                    files::PcxPixelArea(core::storage().picture.data(), files::pcx_pixel_count));
    state.picture_palette = 0;
  }
}

void back_to_editor() {
  core::clear_bottom_band();
  buffer::redraw_strip();
}

// The frame around the PCX export: the name, the disk, the export, then one report.
void pcx_export_frame() {
  core::draw_message_box();
  core::print_text(22, 18, "Insetrt name of PCX");
  const files::PcxName name = files::enter_pcx_name();
  if (name == files::PcxName::accepted) {
    if (files::check_disk_ready() == files::DiskCheck::aborted) {
      back_to_editor();
      return;
    }
    std::fill_n(core::storage().picture.begin(), platform::screen_bytes, std::uint8_t{0});
    files::export_pcx();
    // The picture buffer now holds the encoded file, whether or not it was written.
    core::state().picture_loaded = 0;
  }
  if (files::pcx_error() == 1) {
    files::pcx_error() = 0;
    platform::mouse_hide();
    core::draw_message_box();
    platform::beep();
    core::print_text(22, 24, "ERROR !");
    platform::mouse_show();
    core::pause_times(4);
  } else if (files::pcx_name_cancelled() == 1) {
    files::pcx_name_cancelled() = 0;
    files::pcx_error() = 0;
  } else {
    core::show_message(17, "OBJECT SAVED TO PCX.");
    core::pause_times(5);
  }
  back_to_editor();
}

// Mouse speed: a message for four pauses, then the new number of mickeys per 8 pixels.
// The pointer stays hidden until the strip is back.
void set_mouse_speed(std::string_view text, int column, int mickeys) {
  platform::mouse_hide();
  core::draw_message_box();
  core::print_text(22, column, text);
  core::pause_times(4);
  back_to_editor();
  platform::mouse_show();
  platform::mouse_set_ratio(mickeys, mickeys);
}

void fast_mouse() {
  set_mouse_speed("Fast mouse", 22, 10);
}
void medium_mouse() {
  set_mouse_speed("Medium mouse", 21, 20);
}
void slow_mouse() {
  set_mouse_speed("Slow mouse", 22, 40);
}

// End and Home step onto the last and the first object through next_object, so both
// pause once and redraw even when that object is highlighted already. The highlighted
// object is a byte: Home's 255 steps on to 0.
void highlight_last_object() {
  core::state().highlighted_object = static_cast<std::uint8_t>(core::state().object_count - 2);
  buffer::next_object();
}

void highlight_first_object() {
  core::state().highlighted_object = 255;
  buffer::next_object();
}

struct KeyRow {
  Key key;
  bool (*condition)();
  void (*command)();
};

void undo_command();
void redo_command();

// clang-format off
const std::array<KeyRow, 30> key_table = {{
    {scan_key(scan::j),              picture_loaded,  files::show_picture_view},
    {scan_key(scan::n),              always,          palette::next_preset},
    {scan_key(scan::p),              picture_loaded,  toggle_picture_palette},
    {scan_key(scan::escape),         take_allowed,    files::take_from_picture},
    {scan_key(scan::f9),             take_allowed,    files::take_from_picture},
    {scan_key(scan::f8),             always,          files::load_picture},
    {scan_key(scan::s),              objects_present, pcx_export_frame},
    {scan_key(scan::f7),             always,          font::open_font_editor},
    {character_key(space_character), always,          palette::open_palette_editor},
    {scan_key(scan::delete_key),     repair_off,      buffer::delete_one},
    {scan_key(scan::insert),         insert_allowed,  buffer::ins_object},
    {scan_key(scan::f1),             always,          help::show_help},
    {scan_key(scan::h),              always,          help::show_help},
    {scan_key(scan::left),           always,          editor::slide_left},
    {scan_key(scan::right),          always,          editor::slide_right},
    {scan_key(scan::down),           always,          editor::slide_down},
    {scan_key(scan::up),             always,          editor::slide_up},
    {scan_key(scan::f6),             always,          editor::mirror_y},
    {scan_key(scan::f5),             always,          editor::mirror_x},
    {scan_key(scan::f2),             always,          fast_mouse},
    {scan_key(scan::f3),             always,          medium_mouse},
    {scan_key(scan::f4),             always,          slow_mouse},
    {scan_key(scan::end),            objects_present, highlight_last_object},
    {scan_key(scan::home),           objects_present, highlight_first_object},
    {scan_key(scan::keypad_plus),    objects_present, buffer::next_object},
    {scan_key(scan::keypad_minus),   always,          buffer::previous_object},
    {scan_key(scan::escape),         repair_on,       buffer::cancel_repair},
    {ctrl_letter_key(scan::z, 'Z'),  shift_up,        undo_command},
    {ctrl_letter_key(scan::z, 'Z'),  shift_held,      redo_command},
    {ctrl_letter_key(scan::y, 'Y'),  always,          redo_command},
}};
// clang-format on

// The first row whose key and condition hold, or none.
const KeyRow* row_taking(platform::Keystroke keystroke) {
  for (const KeyRow& row : key_table) {
    if (matches(row.key, keystroke) && row.condition()) return &row;
  }
  return nullptr;
}

using Step = void (*)();

// Waits while the message of a step stands; returns the step that a press of undo or
// redo asks for meanwhile, or none once the message has stood its time. Other keys
// pressed meanwhile are dropped, as the editor screen drops them.
Step step_pressed_during_message() {
  constexpr std::uint32_t slice = platform::pause_microseconds / 8;
  for (std::uint32_t waited = 0; waited < history::step_message_microseconds; waited += slice) {
    platform::wait_microseconds(slice);
    while (platform::key_waiting()) {
      const KeyRow* row = row_taking(platform::read_key());
      if (row == nullptr) continue;
      if (row->command == undo_command) return history::undo_step;
      if (row->command == redo_command) return history::redo_step;
    }
  }
  return nullptr;
}

// Undo and redo are our own commands, and unlike the original's they count every press,
// the repeats of a held key too: a press while the message of a step stands takes the
// next step at once, and its message replaces the last.
void run_steps(Step first) {
  for (Step next = first; next != nullptr; next = step_pressed_during_message()) next();
  history::end_step_message();
}

void undo_command() {
  run_steps(history::undo_step);
}

void redo_command() {
  run_steps(history::redo_step);
}

}  // namespace

void key_dispatch() {
  if (!platform::peek_key()) return;
  if (const KeyRow* row = row_taking(platform::read_key())) row->command();
}

}  // namespace program
