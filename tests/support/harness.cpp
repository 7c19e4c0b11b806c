// A fresh directory, a clean machine and a headless host for one test.
#include "support/harness.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "data/pc_tables.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "program/main_loop.h"

namespace testing_support {

Harness::Harness(PaletteFile palette_file, Title title)
    : directory_("vgasprite-test"), previous_directory_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory());
  std::filesystem::copy_file(VGASPRITE_BUILD_DATA_DIR "/dorn.pcp", directory() / "dorn.pcp");
  if (palette_file == PaletteFile::present) {
    write_file("pal.pal", std::vector<std::uint8_t>(data::vga_mode13h_palette.begin(),
                                                    data::vga_mode13h_palette.end()));
  }
  platform::reset_machine();
  program::reset_program();
  // The title takes the key at the first retrace; the script starts a millisecond later,
  // when the main loop has begun.
  if (title == Title::close) {
    timeline_.key("Enter");
    timeline_.frames(1).ms(1);
    title_key_in_script_ = true;
  }
}

Harness::~Harness() {
  platform::set_host(nullptr);
  // Closes what the program left open; the directory goes afterwards, with directory_.
  platform::reset_machine();
  std::error_code error;
  std::filesystem::current_path(previous_directory_, error);
}

// A script that ends itself gets no second end: that one would still wait to be played
// and end the routines a test calls after the run.
int Harness::run() {
  const auto& events = timeline_.events();
  if (events.empty() || events.back().kind != host::InputEvent::Kind::end) timeline_.end();
  host_ = std::make_unique<host::HeadlessHost>(timeline_);
  platform::set_host(host_.get());
  try {
    return program::run_program();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
}

void Harness::attach() {
  if (title_key_in_script_) timeline_.events().erase(timeline_.events().begin());
  title_key_in_script_ = false;
  host_ = std::make_unique<host::HeadlessHost>(timeline_);
  platform::set_host(host_.get());
}

void Harness::write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(directory() / name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + name);
}

std::vector<std::uint8_t> Harness::read_file(const std::string& name) const {
  std::ifstream file(directory() / name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>());
}

bool Harness::file_exists(const std::string& name) const {
  return std::filesystem::exists(directory() / name);
}

std::uint8_t Harness::pixel(int x, int y) const {
  return platform::machine().vga.memory[static_cast<std::size_t>(y * platform::screen_width + x)];
}

std::uint64_t Harness::beeps() const {
  return platform::machine().beeps;
}

}  // namespace testing_support
