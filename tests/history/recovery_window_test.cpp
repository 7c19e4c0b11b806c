// The recovery file from a real window on SDL's dummy drivers: closed, or ended by
// SIGTERM, the window leaves the copy of the last command.
#if VGASPRITE_HAVE_SDL

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "files/files_fixture.h"
#include "files/object_file.h"
#include "host/sdl/sdl_host.h"
#include "host/stop_signals.h"
#include "platform/machine.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/file_size_limit.h"
#include "support/harness.h"
#include "support/window_events.h"

namespace {

constexpr int scale = 2;

// The actions a timer plays one at a time, a quarter of a second apart, so that the
// program sees each before the next comes.
struct Played {
  // An empty action is allowed: it uses up one turn of the timer and so only lets time pass.
  std::vector<std::function<void()>> actions;
  std::size_t next = 0;
};

// SDL calls this on its timer thread while the window's loop runs. Each call plays one action and
// returns the interval to be called again; once the list is used up it returns 0, which cancels
// the timer.
Uint32 play_next(Uint32 interval, void* param) {
  auto* played = static_cast<Played*>(param);
  if (played->next == played->actions.size()) return 0;
  played->actions[played->next++]();
  return interval;
}

// The closure keeps its own copy of the event. It is mutable because SDL_PushEvent takes a pointer
// to non-const; SDL copies the event into its queue.
std::function<void()> push(SDL_Event event) {
  return [event]() mutable { SDL_PushEvent(&event); };
}

SDL_Event mouse(Uint32 type, testing_support::Spot spot) {
  return testing_support::pointer_event(type, scale, spot.x, spot.y);
}

// A PUT from the menu, two quarters of a second in which nothing comes, then the end.
Played put_then(std::function<void()> end) {
  const testing_support::Spot put = testing_support::put_item;
  Played played;
  played.actions = {push(mouse(SDL_MOUSEMOTION, put)),
                    push(mouse(SDL_MOUSEBUTTONDOWN, put)),
                    push(mouse(SDL_MOUSEBUTTONUP, put)),
                    [] {},
                    [] {},
                    std::move(end)};
  return played;
}

struct EndCase {
  const char* name;
  std::function<void()> end;
  int status;
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowRecovery : public ::testing::TestWithParam<EndCase> {
 protected:
  void SetUp() override {
    // SDL reads the drivers' names when it starts them, so both are set before SDL_Init; the 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_P(WindowRecovery, TheWindowEndedLeavesTheCopyOfTheLastCommand) {
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  Played played = put_then(GetParam().end);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  ASSERT_NE(SDL_AddTimer(250, play_next, &played), 0);
  EXPECT_EQ(host::run_in_window(host::WindowOptions{.scale = scale}), GetParam().status);
  ASSERT_EQ(played.next, played.actions.size());
  EXPECT_EQ(core::state().object_count, 1);
  const auto copy = files_testing::read_entry(harness.directory(), "RECOVER.Z4");
  ASSERT_TRUE(copy);
  ASSERT_TRUE(files::object_file_valid(*copy));
  EXPECT_EQ((*copy)[copy->size() - 774], 1) << "one object in the copy";
}

INSTANTIATE_TEST_SUITE_P(Ends, WindowRecovery,
                         ::testing::Values(EndCase{"Closed", push(testing_support::quit_event()),
                                                   0},
                                           EndCase{"Sigterm", [] { kill(getpid(), SIGTERM); },
                                                   host::stop_status(SIGTERM)}),
                         testing_support::case_name<EndCase>);

// Closed with a copy that cannot be written (a full disk), the window's run says the
// objects are lost and ends with status 1.
TEST(WindowRecoveryLost, AClosedWindowWithoutTheCopyEndsWithStatusOne) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::Harness harness;
  platform::machine().dos.program_data_directories = {harness.directory() / "nowhere"};
  Played played = put_then(push(testing_support::quit_event()));
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
  ASSERT_NE(SDL_AddTimer(250, play_next, &played), 0);
  int status = 0;
  ::testing::internal::CaptureStderr();
  {
    const testing_support::FileSizeLimit full_disk(500);
    status = host::run_in_window(host::WindowOptions{.scale = scale});
  }
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(told.find("cannot write RECOVER.Z4; the objects that were not saved are lost."),
            std::string::npos)
      << told;
  EXPECT_EQ(core::state().object_count, 1);
}

}  // namespace

#endif  // VGASPRITE_HAVE_SDL
