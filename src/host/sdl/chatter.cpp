// Library messages: SDL's log through an output function of ours, ALSA's error reports
// through the handler that the library lets a program install.
#include "host/sdl/chatter.h"

#include <SDL.h>
#include <dlfcn.h>

namespace host::sdl {

namespace {

void drop_sdl_message(void*, int, SDL_LogPriority, const char*) {}

// The ALSA library calls its error handler as printf with the place in front; it is
// found by name in the library SDL uses, so the program does not link it itself.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void drop_alsa_error(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void set_sdl_chatter(bool shown) {
  if (!shown) SDL_LogSetOutputFunction(drop_sdl_message, nullptr);
}

void set_sound_library_chatter(bool shown) {
  static bool quietened = false;
  if (shown || quietened) return;
  // Kept open to the end: the handler must stay installed while SDL uses the library.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  const auto set_handler =
      reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(drop_alsa_error);
  quietened = true;
}

}  // namespace host::sdl
