// Reading an input file whole, as the command line and the script command take them: a
// regular file only, opened without waiting (a FIFO with no writer would block the open
// for ever), and never more than a limit, however the file grows while it is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct FileRead {
  enum class Fault { none, cannot_open, directory, not_regular, too_large, cannot_read };
  Fault fault = Fault::none;
  std::string reason;  // the system's words, for cannot_open and cannot_read
  std::vector<std::uint8_t> bytes;
};

FileRead read_regular_file(const std::filesystem::path& path, std::uintmax_t limit);

}  // namespace host
