// A temporary directory as an installation leaves it for the user, dorn.pcp and pal.pal,
// made the current directory for as long as the object lives; and the program run in it
// headless with a timeline.
#pragma once

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "data/pc_tables.h"
#include "host/headless/headless_host.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "program/main_loop.h"
#include "support/temporary_directory.h"

namespace bench_support {

class Installation {
 public:
  Installation() : previous_(std::filesystem::current_path()) {
    const std::filesystem::path& directory = directory_.path();
    std::filesystem::copy_file(VGASPRITE_BUILD_DATA_DIR "/dorn.pcp", directory / "dorn.pcp");
    std::ofstream palette(directory / "pal.pal", std::ios::binary);
    palette.write(reinterpret_cast<const char*>(data::vga_mode13h_palette.data()),
                  static_cast<std::streamsize>(data::vga_mode13h_palette.size()));
    std::filesystem::current_path(directory);
  }
  ~Installation() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

 private:
  testing_support::TemporaryDirectory directory_{"vgasprite-bench"};
  std::filesystem::path previous_;
};

// A timeline that starts with the key that closes the title picture, so that what follows
// happens on the editor screen.
inline host::Timeline past_the_title() {
  host::Timeline timeline;
  timeline.key("Enter");
  return timeline;
}

// Runs the program from start-up to the end of the timeline on a fresh machine; the
// machine stays as the program left it. Returns the status and the virtual time spent.
struct Run {
  int status;
  host::Nanoseconds virtual_time;
};

inline Run run_program_headless(host::Timeline timeline) {
  platform::reset_machine();
  program::reset_program();
  timeline.end();
  host::HeadlessHost headless(std::move(timeline));
  platform::set_host(&headless);
  const int status = program::run_program();
  platform::set_host(nullptr);
  return Run{status, headless.now()};
}

}  // namespace bench_support
