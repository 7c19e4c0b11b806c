// Which of the program's screens the display shows, told by what each of them draws,
// so that a random session can tell the screens it reached.
#pragma once

#include <array>
#include <string_view>

namespace monkey {

enum class Screen {
  editor,
  name_entry,
  file_list,
  exit_question,
  del_question,
  font_editor,
  help,
  picture_view,
  take_screen,
  animation_stopped,
  animation_playing,
  exit_picture,
  count
};
constexpr int screen_count = static_cast<int>(Screen::count);

std::string_view screen_name(Screen screen);

// The screen the display shows while the program waits; editor when none of the
// others is recognised (a message over the editor's bottom band counts as the editor).
// The exit picture is never told: the session that reaches it ends there.
Screen screen_shown();

}  // namespace monkey
