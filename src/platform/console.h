// What the console calls of DOS share inside the platform.
#pragma once

namespace platform {

// DOS looks for a break at the head of the keyboard queue on every console call: a
// Ctrl-C or Ctrl-Break found there is taken out and the handler on vector 23h runs.
void check_break();

}  // namespace platform
