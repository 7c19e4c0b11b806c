// The keyboard commands of the editor screen.
#pragma once

namespace program {

// Takes one waiting keystroke and runs the command it names.
void key_dispatch();

}  // namespace program
