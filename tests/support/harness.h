// Runs the program headless in a fresh temporary directory for one test.
//
//   Harness h;                       // temp dir with dorn.pcp, a clean machine
//   h.script().frames(2).click(platform::button_left, 200, 20).frames(5);
//   h.run();                         // start-up, main loop, until the script ends
//   EXPECT_EQ(h.pixel(1, 1), 0);
//
// Every start shows the title picture until a key. Unless told to keep it, the harness
// closes it as a user would, with a key pressed at once (Enter, which the title takes),
// and the test's own script starts a millisecond after the first retrace, when the title
// has gone and the main loop has begun.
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
  // close: a key closes the title before the script; keep: the script meets the title.
  enum class Title { close, keep };
  explicit Harness(PaletteFile palette_file = PaletteFile::present, Title title = Title::close);
  explicit Harness(Title title) : Harness(PaletteFile::present, title) {}
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Before run() or attach() the script to play; afterwards what is still to come.
  host::Timeline& script() { return host_ ? host_->timeline() : timeline_; }
  // Runs the program with the script (ended by an end event); returns its status.
  int run();
  // Installs a headless host for the script given so far without running the program,
  // for tests that call routines directly after setting up the screen themselves. No
  // title stands then, so the key that would close it is left out.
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
  bool title_key_in_script_ = false;
  std::unique_ptr<host::HeadlessHost> host_;
};

}  // namespace testing_support
