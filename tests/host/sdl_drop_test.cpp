// Files dropped on the window: SDL's drop events reach the emulated PC, which opens the
// file on the editor screen; a dropped text is no file. The title names the open file.
#if VGASPRITE_HAVE_SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/state.h"
#include "files/z4_image.h"
#include "host/sdl/sdl_host.h"
#include "platform/machine.h"
#include "support/harness.h"
#include "support/window_events.h"

namespace {

SDL_Event drop_event(Uint32 type, const std::string& text) {
  SDL_Event event{};
  event.type = type;
  event.drop.file = SDL_strdup(text.c_str());  // the host frees it, as SDL asks
  return event;
}

TEST(WindowDrop, AFileDroppedOnTheEditorScreenOpensAndTheTitleNamesIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  harness.write_file("HERO.Z4", files_testing::z4_file({{1, 7}, {9, 12}}));
  testing_support::PlayedEvents played;
  SDL_Event close_title{};
  close_title.type = SDL_KEYDOWN;
  close_title.key.keysym.scancode = SDL_SCANCODE_Q;  // a key the editor screen ignores
  played.add({close_title});
  played.add({drop_event(SDL_DROPTEXT, "some words"),
              drop_event(SDL_DROPFILE, (harness.directory() / "HERO.Z4").string())});
  for (int i = 0; i < 4; ++i) played.add({});  // the message of LOAD
  played.add({testing_support::quit_event()});

  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  ASSERT_NE(SDL_AddTimer(250, testing_support::play_next_batch, &played), 0);
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = 1}), 0);
  ASSERT_TRUE(played.all_played());
  EXPECT_EQ(core::state().object_count, 2);
  EXPECT_EQ(platform::machine().dos.application_title, "HERO.Z4");
}

TEST(WindowDrop, TheTitleNamesTheOpenFile) {
  EXPECT_EQ(host::sdl::window_title("", false), "vgasprite");
  EXPECT_EQ(host::sdl::window_title("HERO.Z4", false), "vgasprite - HERO.Z4");
  EXPECT_EQ(host::sdl::window_title("", true), "vgasprite - mouse captured, Ctrl+F10 releases it");
  EXPECT_EQ(host::sdl::window_title("HERO.Z4", true),
            "vgasprite - HERO.Z4 - mouse captured, Ctrl+F10 releases it");
}

}  // namespace

#endif
