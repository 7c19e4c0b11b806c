// A monkey session: the whole program run headless on random steps of a user (keys,
// names, clicks, drags, held buttons, movements, waits) that reach every screen, with
// checks after every step:
//
//   - no step takes more than a bounded virtual time, and no screen keeps the program
//     from its main loop for thousands of steps (no hang);
//   - the object buffer's records and fields hold together at every step, whatever
//     screen is shown;
//   - between two passes of the main loop, after a step, the zoom area is the preview
//     drawn large and the pointer is shown.
//
// Every session's folder holds links and read-only files where the savers write
// (planted_files.h); after the session none may have been written through or replaced.
//
// A crash or a fault the sanitizers see ends the process. An answer yes to the EXIT
// question ends the session through the exit picture; the next session starts in a new
// scratch directory with the files of the last one. All files stay in scratch
// directories under TMPDIR, removed afterwards.
#pragma once

#include <array>
#include <string>

#include "monkey/screens.h"

namespace monkey {

struct Settings {
  unsigned seed = 1;
  long steps = 1000;
  bool trace = false;  // every step on stderr as it is scheduled
};

struct Report {
  long steps = 0;
  long sessions = 0;
  long exits = 0;  // sessions that the user ended with EXIT and Y
  double virtual_seconds = 0;
  int most_objects = 0;
  long steps_with_full_buffer = 0;            // bytes used past the limit of PUT and INS
  std::array<long, screen_count> steps_on{};  // steps that ended with that screen shown
  std::string failure;                        // what broke, with the steps before; or empty
};

Report run_monkey(const Settings& settings);

// The report in a few lines.
std::string summary(const Settings& settings, const Report& report);

}  // namespace monkey
