// The script format of the headless command, read into a timeline.
//
//   frames N          N display frames of time pass
//   ms N              N milliseconds pass
//   move X Y          the pointer goes to pixel column X, row Y
//   press left|right|both   those buttons are held down, the others are up
//   release           all buttons up
//   click left|right X Y    move, press, 3 frames, release, 3 frames
//   key NAME          one keystroke (the names of Timeline::key); its Shift, Ctrl and Alt
//                     stay held until the next keystroke
//   type TEXT         one keystroke for each character of the rest of the line after
//                     one blank; a '#' there is typed, not a comment
//   drop PATH         the file of the rest of the line after one blank is dropped on the
//                     window
//   shot FILE.png     the screen as a user sees it, as a PNG
//   dump FILE         video memory, the DAC and the installed font
//   crash             the process ends at once by SIGKILL, as in a power loss: nothing
//                     is written on the way out
//
// One command a line; '#' starts a comment; blank lines are ignored. The paths of drop,
// shot and dump are taken from the folder the script is read in. A byte-order mark
// before the first line is skipped; a NUL byte is an error. A script file holds 16 MB
// at most.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/headless/timeline.h"

namespace host {

struct Script {
  Timeline timeline;
  // A shot or dump that could not be written while the program ran counts here (its
  // message goes to stderr), so the command does not report success.
  std::shared_ptr<int> failed_writes = std::make_shared<int>(0);
};

// The script of the text; on the first error, nothing, and error holds
// "NAME:LINE: what is wrong", as a compiler names the place. A shot or dump that cannot
// be written names its line the same way.
std::optional<Script> parse_script(std::string_view text, std::string& error,
                                   std::string_view name = "script");

}  // namespace host
