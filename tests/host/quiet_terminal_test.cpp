// The terminal stays quiet: the command prints nothing of its own accord, not even on
// a machine without a sound card, where the sound library would report the missing
// card. Start-up without pal.pal beeps, so each run here tries the sound once.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "host/stop_signals.h"
#include "support/harness.h"

namespace {

struct Printed {
  int status;
  std::string out;
  std::string err;
};

std::string text_of(const testing_support::Harness& harness, const std::string& name) {
  const std::vector<std::uint8_t> bytes = harness.read_file(name);
  return std::string(bytes.begin(), bytes.end());
}

// Runs the command in the harness's directory through a shell script: the words before
// it (variables), its arguments, and the lines after it.
Printed run(testing_support::Harness& harness, const std::string& before,
            const std::string& arguments, const std::string& after) {
  const std::string script = "cd '" + harness.directory().string() + "' || exit 99\n" + before +
                             " '" VGASPRITE_BINARY "' " + arguments + " >out.txt 2>err.txt" +
                             after + "\n";
  harness.write_file("run.sh", std::vector<std::uint8_t>(script.begin(), script.end()));
  const int result =
      std::system(("bash '" + (harness.directory() / "run.sh").string() + "'").c_str());
  return Printed{WIFEXITED(result) ? WEXITSTATUS(result) : -1, text_of(harness, "out.txt"),
                 text_of(harness, "err.txt")};
}

TEST(QuietTerminal, AHeadlessRunPrintsNothing) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  harness.write_file("test.script", {'f', 'r', 'a', 'm', 'e', 's', ' ', '9', '\n'});
  const Printed printed = run(harness, "", "--headless --script test.script", "");
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, "");
}

#ifdef VGASPRITE_HAVE_SDL

// The window on SDL's dummy video driver, which saves each frame it shows as a file; the
// sound through ALSA to a device that does not exist, so that it fails as on a machine
// without a card (and never sounds). Once the first frame is there, SIGTERM closes the
// window as the window system would, and the process ends with the status of that stop.
Printed run_window(testing_support::Harness& harness, const std::string& arguments) {
  return run(harness,
             "SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 SDL_AUDIODRIVER=alsa "
             "AUDIODEV=vgasprite-no-such-device",
             "--scale 1 " + arguments,
             " &\n"
             "pid=$!\n"
             "for i in $(seq 600); do [ -e SDL_window1-00000001.bmp ] && break; sleep 0.05; done\n"
             "kill -TERM $pid\n"
             "wait $pid");
}

TEST(QuietTerminal, AWindowWithoutSoundPrintsNothing) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  const Printed printed = run_window(harness, "");
  EXPECT_EQ(printed.status, host::stop_status(SIGTERM));
  EXPECT_EQ(printed.out, "");
  EXPECT_EQ(printed.err, "");
}

TEST(QuietTerminal, VerboseTellsTheDriversAndTheMissingSound) {
  testing_support::Harness harness(testing_support::Harness::PaletteFile::absent);
  const Printed printed = run_window(harness, "--verbose");
  EXPECT_EQ(printed.status, host::stop_status(SIGTERM));
  EXPECT_EQ(printed.out, "");
  EXPECT_NE(printed.err.find("vgasprite: SDL "), std::string::npos) << printed.err;
  EXPECT_NE(printed.err.find("video driver dummy"), std::string::npos) << printed.err;
  EXPECT_NE(printed.err.find("the beeps are silent"), std::string::npos) << printed.err;
}

// Without a display server the window cannot open: one line says so and the program
// ends, rather than waiting unseen in a driver that draws nowhere; nothing of the
// libraries' own is printed.
TEST(QuietTerminal, NoDisplayEndsWithOneLine) {
  struct Case {
    const char* environment;
    const char* line;
  };
  const Case cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
       "vgasprite: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
      // SDL opens a D-Bus connection before it finds no server; the sanitizer build is
      // told that libdbus's buffer of it is not ours.
      {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:1999 "
       "LSAN_OPTIONS=print_suppressions=0:suppressions=" VGASPRITE_FIXTURES "/lsan/dbus.supp",
       nullptr},
  };
  for (const Case& c : cases) {
    testing_support::Harness harness;
    const Printed printed = run(harness, c.environment, "", "");
    EXPECT_EQ(printed.status, 1) << c.environment;
    EXPECT_EQ(printed.out, "") << c.environment;
    if (c.line != nullptr) {
      EXPECT_EQ(printed.err, c.line) << c.environment;
    } else {
      EXPECT_EQ(printed.err.rfind("vgasprite: no display: ", 0), 0u) << printed.err;
      EXPECT_EQ(std::count(printed.err.begin(), printed.err.end(), '\n'), 1) << printed.err;
    }
  }
}

#endif

}  // namespace
