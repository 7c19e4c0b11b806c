// What the libraries under the window host print on their own. A user sees only the
// program's lines: SDL's log and the sound library's error reports are dropped, unless
// the user asked for them (--verbose).
#pragma once

namespace host::sdl {

// Drops SDL's log messages unless shown; before SDL_Init.
void set_sdl_chatter(bool shown);

// Drops the error reports that the ALSA library prints while SDL looks for a sound
// card (a machine without one gets a dozen lines), unless shown; before the audio
// subsystem starts. Nothing happens where that library is not installed.
void set_sound_library_chatter(bool shown);

}  // namespace host::sdl
