// The window host is a module of its own, opened only when the program shows a window:
// the subcommands and the headless host never load the window's and the sound's
// libraries, and run on a machine that has none of them.
#pragma once

#include <filesystem>
#include <vector>

#include "host/sdl/sdl_host.h"

namespace host {

// The file of the module and the function it exports.
inline constexpr const char* window_module_file = "vgasprite-window.so";
inline constexpr const char* window_module_entry = "vgasprite_run_in_window";
using WindowEntry = int (*)(const WindowOptions*);

// Runs the program in the window of the first module found in the folders; one line on
// standard error and status 2 when none can be opened.
int run_window_module(const WindowOptions& options,
                      const std::vector<std::filesystem::path>& folders);

}  // namespace host
