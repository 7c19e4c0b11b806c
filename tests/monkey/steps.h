// The random steps of a monkey session: what a user might do next on the screen that is
// shown, as events of the timeline. Each step is a key, a name typed, a click, a drag,
// a held button, a movement, a wait or a short run of these that opens a screen.
#pragma once

#include <random>
#include <string>

#include "host/headless/timeline.h"
#include "monkey/screens.h"

namespace monkey {

// What the next step may look at.
struct StepContext {
  Screen screen = Screen::editor;
  // False when no pass of the main loop ran since the last step: a screen of its own
  // or a long command holds the program, even where the display still looks like the
  // editor (a screen this session does not tell apart).
  bool main_loop_running = true;
};

// Appends one step to the timeline, starting at its current time; returns what it is,
// for the log of the session.
std::string add_step(host::Timeline& timeline, const StepContext& context, std::mt19937& random);

// The names the session types into the name entries: few, so that what SAVE and S
// write, LOAD and F8 find again.
constexpr const char* picture_name = "PIC";

}  // namespace monkey
