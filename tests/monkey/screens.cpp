/*
 * Tells which screen is on display by sampling marks drawn on it: fixed words, single characters,
 * a colour ramp or a line of the help text. screen_shown tries these in order and takes the first
 * that fits, falling back to the editor. Some checks also read the program's state: the pointer's
 * lower limit, the help position, the picture view's band row and the animation's playing flag.
 */
#include "monkey/screens.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "anim/animation_player.h"
#include "core/cp437.h"
#include "data/help_text.h"
#include "files/picture_view.h"
#include "help/help_viewer.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "support/screen_checks.h"

namespace monkey {

namespace {

using testing_support::cell_shows;
using testing_support::text_shows;

// The first characters of line n of the help text (after its fill byte, up to the end
// mark), enough to recognise the line.
std::string help_line_start(int n) {
  const std::span<const std::uint8_t> text = data::help_text();
  std::size_t at = 0;
  // For n = 2 this stops just past the second end mark, and the ++at opening the next loop steps
  // over the fill byte. With too few lines in the text the result is empty.
  for (int skipped = 0; skipped < n && at < text.size(); ++at) {
    if (text[at] == '$') ++skipped;
  }
  std::string line;
  for (++at; at < text.size() && text[at] != '$' && line.size() < 12; ++at) {
    line += static_cast<char>(text[at]);
  }
  return line;
}

bool help_shown() {
  const int position = help::help_position();
  const int row = position == 0 ? 1 : 0;
  const std::string line = help_line_start(position == 0 ? 1 : position);
  return !line.empty() && text_shows(row, 0, line);
}

// The ramp of the 256 colours in the band's first rows.
bool picture_view_shown() {
  const int row = files::picture_view_state().band_row + 1;
  // Samples 18 columns, x = 20 for colour 0 up to x = 275 for colour 255.
  for (int value = 0; value < 256; value += 15) {
    if (platform::pixel(20 + value, row) != value) return false;
  }
  return true;
}

// The take screen lets the pointer reach the whole screen; the editor keeps it above
// the strip.
bool take_screen_shown() {
  return platform::machine().mouse.max_y >= 190;
}

}  // namespace

std::string_view screen_name(Screen screen) {
  // Indexed by the enum's value, so both orders must agree. The views point to literals and
  // outlive this array.
  constexpr std::array<std::string_view, screen_count> names = {"editor",
                                                                "name entry",
                                                                "file list",
                                                                "EXIT question",
                                                                "DEL question",
                                                                "font editor",
                                                                "help",
                                                                "picture view",
                                                                "take screen",
                                                                "animation stopped",
                                                                "animation playing",
                                                                "exit picture"};
  return names[static_cast<std::size_t>(screen)];
}

Screen screen_shown() {
  if (text_shows(5, 3, ">>EXIT<<") && text_shows(6, 16, "ANIMATION FROM:")) {
    // Both animation screens carry the same words; the flag alone separates them.
    return anim::animation_state().playing == 1 ? Screen::animation_playing
                                                : Screen::animation_stopped;
  }
  if (text_shows(2, 1, "ASCII:")) return Screen::font_editor;
  if (take_screen_shown()) return Screen::take_screen;
  if (picture_view_shown()) return Screen::picture_view;
  if (cell_shows(7, 21, 30) && cell_shows(15, 21, 31)) return Screen::file_list;
  if (text_shows(22, 1, "NAME:")) return Screen::name_entry;
  if (text_shows(22, 1, "ARE YOU SURE?")) return Screen::exit_question;
  if (text_shows(22, 16, "O - ONE OBJECT")) return Screen::del_question;
  if (help_shown()) return Screen::help;
  return Screen::editor;
}

}  // namespace monkey
