// Runs the program headless in a fresh temporary directory for one test.
//
//   Harness h;                       // temp dir with dorn.pcp, a clean machine
//   h.script().frames(2).click(platform::button_left, 200, 20).frames(5);
//   h.run();                         // start-up, main loop, until the script ends
//   EXPECT_EQ(h.pixel(1, 1), 0);
//
// After run() the machine and the editor state stay as the program left them, so a
// test may also call single routines directly and look at the result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "support/temporary_directory.h"

namespace testing_support {

class Harness {
 public:
  // with_palette: also put a pal.pal (the default VGA palette) into the directory.
  enum class PaletteFile { absent, present };
  explicit Harness(PaletteFile palette_file = PaletteFile::present);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Before run() or attach() the script to play; afterwards what is still to come.
  host::Timeline& script() { return host_ ? host_->timeline() : timeline_; }
  // Runs the program with the script (ended by an end event); returns its status.
  int run();
  // Installs a headless host for the script given so far without running the program,
  // for tests that call routines directly after setting up the screen themselves.
  void attach();

  const std::filesystem::path& directory() const { return directory_.path(); }
  void write_file(const std::string& name, const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> read_file(const std::string& name) const;
  bool file_exists(const std::string& name) const;

  std::uint8_t pixel(int x, int y) const;
  std::uint64_t beeps() const;
  host::HeadlessHost* host() { return host_.get(); }

 private:
  TemporaryDirectory directory_;
  std::filesystem::path previous_directory_;
  host::Timeline timeline_;
  std::unique_ptr<host::HeadlessHost> host_;
};

}  // namespace testing_support
