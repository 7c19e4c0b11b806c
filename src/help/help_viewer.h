// The help viewer: the help text full-screen, 25 of its lines at a time.
#pragma once

#include <cstdint>

namespace help {

// The modal screen of the keys F1 and H. The cursor keys and the mouse scroll it by a
// line; Esc brings the editor screen back as it was.
void show_help();

// The first line shown, kept from one opening to the next: 0 before the first scroll,
// then 1..265.
std::uint16_t help_position();

void reset_help_viewer_state();

}  // namespace help
