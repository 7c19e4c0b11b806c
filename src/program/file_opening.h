// Files opened from outside the editor's own dialogs: the one the command line names and
// those dropped on the editor screen, each opened as the command of its kind opens a
// file; and the window's title, which names the file last loaded or saved.
#pragma once

#include <cstdint>
#include <string_view>

namespace program {

// Told by the extension, in any case: .Z4 objects, .pcx a picture.
enum class FileKind { objects, picture, unknown };
FileKind file_kind(std::string_view name);

// Once the title picture has closed: the file of the command line opens. Whatever was
// dropped on the title picture, or while the file opened, is let go.
void open_start_file();
// Where the main loop waits for its next pass, the editor screen at rest: the oldest
// file dropped meanwhile opens.
void open_dropped_file();
// At the end of every pass, with the clock's ticks where the pass took its drop: what
// was dropped while a command was at work is let go. A command at work waits (for its
// message, in a screen of its own), and the clock moves on; in a pass where the clock
// stood still the program only looked at the mouse and the keyboard, and a drop that
// came meanwhile opens in the next pass.
void let_go_of_dropped_files(std::uint32_t ticks_at_rest);
// At the end of every pass: a new LOAD or SAVE names its file in the window's title.
void name_open_file();

void reset_file_opening_state();

}  // namespace program
