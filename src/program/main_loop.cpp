// The program's entry: the start-up checks and set-up, the main loop, and the way out.
#include "program/main_loop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "anim/animation_player.h"
#include "buffer/repair.h"
#include "core/cp437.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/colour_tools.h"
#include "editor/zoom.h"
#include "files/file_dialogs.h"
#include "files/object_file.h"
#include "files/pcx_export.h"
#include "files/pcx_reader.h"
#include "files/picture_load.h"
#include "files/picture_view.h"
#include "files/take_screen.h"
#include "font/font_editor.h"
#include "help/help_viewer.h"
#include "history/recovery.h"
#include "history/undo.h"
#include "palette/palette_editor.h"
#include "palette/palette_file.h"
#include "palette/presets.h"
#include "pictures/exit_picture.h"
#include "pictures/title_picture.h"
#include "platform/platform.h"
#include "program/file_opening.h"
#include "program/key_table.h"
#include "program/menu_pass.h"
#include "program/safety_nets.h"

namespace program {

namespace {

struct ProgramState {
  std::uint16_t mark_word = 0;
  std::uint8_t palette_missing = 0;
  platform::InterruptHandler old_break_handler = nullptr;
  platform::InterruptHandler old_critical_error_handler = nullptr;
};
ProgramState program_state;

constexpr int status_normal_end = 0;
constexpr int status_failed_check = 1;
// The way out could not write the recovery file: the objects not saved are lost.
constexpr int status_objects_lost = 1;

constexpr std::uint16_t flags_high_nibble = 0xF000;
constexpr int mouse_start_ratio = 12;
constexpr platform::Rgb highlight_start{63, 63, 63};
constexpr platform::Rgb frame_start{23, 30, 28};
constexpr std::uint8_t dac_component_limit = 63;

// A start-up check failed: its message in the display mode of the moment, then the end.
[[noreturn]] void fail_start_up(const char* message) {
  platform::print_string(core::cp437(message) + "$");
  platform::exit_program(status_failed_check);
}

// The flags test: bits 12..15 stay set on an 8086 or 80186 whatever is loaded, and
// stay clear on an 80286 in real mode.
void check_processor() {
  const bool i8086_or_i80186 =
      (platform::load_and_read_flags(0) & flags_high_nibble) == flags_high_nibble;
  const bool i80286 = (platform::load_and_read_flags(flags_high_nibble) & flags_high_nibble) == 0;
  if (i8086_or_i80186 || i80286) fail_start_up("Program need 386 or ↑ procesor.");
}

std::optional<platform::FileHandle> open_exit_picture() {
  std::optional<platform::FileHandle> file =
      platform::file_open("dorn.pcp", platform::Access::read);
  if (!file) file = platform::file_open_program_data("dorn.pcp");
  return file;
}

// The places where the exit picture was looked for, as a list in words.
std::string listed(const std::vector<std::string>& places) {
  std::string list;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0) list += i + 1 == places.size() ? " and " : ", ";
    list += places[i];
  }
  return list;
}

// What is wrong with the exit picture that was found, or nothing.
std::optional<std::string> refusal_of(std::optional<std::uint32_t> count) {
  if (!count) return "it cannot be read";
  if (*count == 0) return "it is empty";
  if (*count < 2) return "it is too short";
  if (program_state.mark_word != pictures::exit_picture_mark) {
    return "it does not begin with the mark of the exit picture";
  }
  return std::nullopt;
}

// dorn.pcp must be there and begin with the mark of the exit picture. When it is not,
// a line on the terminal after the message tells where it was looked for, or which file
// was refused and why.
void check_installation() {
  std::optional<platform::FileHandle> file = open_exit_picture();
  std::optional<std::string> problem;
  if (!file) {
    problem = "dorn.pcp, the exit picture, is in none of the places looked in: " +
              listed(platform::program_file_places());
  } else {
    std::uint8_t mark[2] = {0, 0};
    const std::optional<std::uint32_t> count = platform::file_read(*file, mark, 2);
    const std::string place = platform::file_place(*file);
    platform::file_close(*file);
    program_state.mark_word = static_cast<std::uint16_t>(mark[0] | (mark[1] << 8));
    if (const std::optional<std::string> refusal = refusal_of(count)) {
      problem = place + " was refused as the exit picture: " + *refusal;
    }
  }
  if (problem) {
    platform::set_cursor(0, 0);
    platform::print_string(core::cp437("Program is not complete.") + "$");
    platform::end_terminal_line();
    platform::write_standard_error("vgasprite: " + *problem + "\n");
    platform::exit_program(status_failed_check);
  }
}

// A failed disk or file operation is reported by its caller, never by a prompt.
void critical_error_handler() {}

// Ctrl-C and Ctrl-Break leave at once, without the EXIT question.
void break_handler() {
  leave_program();
}

void install_critical_error_handler() {
  program_state.old_critical_error_handler = platform::get_vector(platform::vector_critical_error);
  platform::set_vector(platform::vector_critical_error, critical_error_handler);
}

void install_break_handler() {
  program_state.old_break_handler = platform::get_vector(platform::vector_break);
  platform::set_vector(platform::vector_break, break_handler);
}

void check_display() {
  const platform::DisplayCombination display = platform::get_display_combination();
  if (!display.supported) return;
  const std::uint8_t code = display.active_display;
  if (code == 7 || code == 8 || code == 255) return;
  fail_start_up("You need VGA card.");
}

void read_palette_file() {
  if (palette::load_palette_file()) return;
  platform::beep();
  program_state.palette_missing = 1;
}

void set_graphics_mode() {
  core::state().saved_video_mode = platform::get_video_mode();
  platform::set_video_mode(platform::mode_13h);
}

// Without pal.pal the standard palette of mode 13h becomes the editor palette.
void set_start_palette() {
  if (program_state.palette_missing) {
    platform::get_palette_block(0, 256, core::storage().palette.data());
  } else {
    platform::set_palette_block(0, 256, core::storage().palette.data());
  }
}

void reset_mouse() {
  if (platform::mouse_reset() != 0) return;
  platform::set_video_mode(core::state().saved_video_mode);
  fail_start_up("Mouse driver is not installed.");
}

// Pixel columns 2..319 and rows 2..167; the driver clips the start position's y to 167.
void set_up_mouse() {
  platform::mouse_limit_x(4, 638);
  platform::mouse_limit_y(2, 167);
  platform::mouse_set_ratio(mouse_start_ratio, mouse_start_ratio);
  platform::mouse_move_to(190, 200);
}

// Waits for a key or a mouse button; the editor screen and the palette come back after.
void show_title_picture() {
  pictures::show_title();
}

void set_reserved_colours() {
  platform::write_palette_register(core::highlight_color, highlight_start);
  platform::write_palette_register(core::frame_color, frame_start);
}

std::uint8_t next_grey_step(std::uint8_t component) {
  return component >= dac_component_limit ? 0 : static_cast<std::uint8_t>(component + 1);
}

void step_highlight_color() {
  platform::wait_retrace();
  const platform::Rgb now = platform::read_palette_register(core::highlight_color);
  platform::write_palette_register(
      core::highlight_color,
      {next_grey_step(now.red), next_grey_step(now.green), next_grey_step(now.blue)});
}

void start_up() {
  check_processor();
  check_installation();
  install_critical_error_handler();
  core::state().start_drive = platform::get_current_drive();
  files::clear_work_areas();
  check_display();
  read_palette_file();
  install_break_handler();
  set_graphics_mode();
  set_start_palette();
  platform::screen_refresh(platform::Refresh::off);
  core::storage().object_buffer.fill(0);
  reset_mouse();
  set_up_mouse();
  platform::install_font(core::storage().font_table);
  core::set_bytes_used(0);
  core::draw_editor_screen();
  show_title_picture();
  set_reserved_colours();
  core::state().size_index = 9;
  core::state().size_request = core::SizeRequest{};
}

}  // namespace

int run_program() {
  try {
    reset_program();
    history::report_found_copies();
    start_up();
    open_start_file();
    start_safety_nets();
    history::show_found_copies();
    main_loop();
  } catch (const platform::ProgramExit& exit) {
    const bool kept = keep_recovery_on_way_out();
    return kept || exit.status != status_normal_end ? exit.status : status_objects_lost;
  }
}

void main_loop() {
  for (;;) main_loop_pass();
}

void main_loop_pass() {
  step_highlight_color();
  const std::uint32_t at_rest = platform::clock_ticks();
  open_dropped_file();
  editor::right_button_pass();
  program::menu_pass();
  if (core::state().size_request.pending) editor::apply_size_request();
  editor::left_button_pass();
  buffer::repair_follow_up();
  if (platform::key_waiting()) {
    key_dispatch();
    platform::flush_keys();
  }
  at_command_boundary();
  name_open_file();
  let_go_of_dropped_files(at_rest);
}

// Nothing is saved but the recovery file on the way out (safety_nets.h), before the exit
// picture puts its own palette on the display. The exit picture ends with a key even
// when dorn.pcp has gone meanwhile, so the program always ends here.
void leave_program() {
  const bool kept = keep_recovery_on_way_out();
  pictures::show_exit_picture();
  platform::set_video_mode(core::state().saved_video_mode);
  platform::exit_program(kept ? status_normal_end : status_objects_lost);
}

void reset_program() {
  core::reset_state();
  core::reset_storage();
  core::reset_screen_state();
  core::reset_pointer_state();
  program_state = ProgramState{};
  editor::reset_zoom_state();
  program::reset_menu_state();
  editor::reset_colour_tools_state();
  buffer::reset_repair_state();
  files::reset_file_dialogs_state();
  anim::reset_animation_state();
  files::reset_pcx_export_state();
  files::reset_pcx_reader_state();
  files::reset_picture_view_state();
  files::reset_take_screen_state();
  font::reset_font_editor_state();
  help::reset_help_viewer_state();
  files::reset_object_file_state();
  files::reset_picture_load_state();
  reset_file_opening_state();
  history::reset_undo_state();
  history::reset_recovery_state();
  reset_safety_nets_state();
  palette::reset_presets_state();
  palette::reset_palette_editor_state();
}

}  // namespace program
