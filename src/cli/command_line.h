// The subcommands of the vgasprite command: export, import, convert, info.
#pragma once

#include <optional>

namespace cli {

// The exit status of the subcommand that argv[1] names; nothing when it names none, so
// that the command goes on as the editor.
std::optional<int> run_subcommand(int argc, char** argv);

// One line a subcommand, for the program's own --help.
extern const char* const subcommand_summary;

}  // namespace cli
