// The program's entry and exit.
#pragma once

namespace program {

// Start-up, the title picture and the main loop; returns the exit status when the
// program ends (exit_program unwinds to here).
int run_program();
[[noreturn]] void main_loop();
// One pass of the main loop.
void main_loop_pass();
// Exit picture, the saved video mode, the end of the program.
[[noreturn]] void leave_program();
// Every global record of the program back to its state before start-up (the machine
// is not touched).
void reset_program();

}  // namespace program
