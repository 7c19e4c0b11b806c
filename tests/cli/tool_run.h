// Runs the vgasprite command as a process in a temporary directory of its own and keeps
// what it printed and its exit status.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temporary_directory.h"

namespace cli_testing {

using Bytes = std::vector<std::uint8_t>;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class ToolDirectory {
 public:
  std::filesystem::path path(const std::string& name) const { return directory_.path() / name; }

  void write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void write(const std::string& name, const std::string& text) const {
    write(name, Bytes(text.begin(), text.end()));
  }
  Bytes read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string text(const std::string& name) const {
    const Bytes bytes = read(name);
    return std::string(bytes.begin(), bytes.end());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  // Every name in the directory between runs (the output of a run is gone by then).
  std::vector<std::string> names() const {
    return testing_support::directory_names(directory_.path());
  }

  // vgasprite with the words, run in the directory (words are not quoted: keep them
  // free of blanks and quotes).
  ToolRun run(const std::string& words) const { return run_through("", words); }
  // The same through another command that runs it (setpriv with its options, say).
  ToolRun run_through(const std::string& runner, const std::string& words) const {
    const std::string command = "cd '" + directory_.path().string() + "' && " + runner +
                                "'" VGASPRITE_BINARY "' " + words + " >.stdout 2>.stderr";
    const int raw = std::system(command.c_str());
    ToolRun result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = text(".stdout");
    result.err = text(".stderr");
    std::filesystem::remove(path(".stdout"));
    std::filesystem::remove(path(".stderr"));
    return result;
  }

 private:
  testing_support::TemporaryDirectory directory_{"vgasprite-tools"};
};

}  // namespace cli_testing
