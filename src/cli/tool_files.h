// Files of the command line: reading inputs whole, and writing outputs so that a failure
// never leaves a half-written or destroyed file and an input is never overwritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_replacement.h"

namespace cli {

using Bytes = std::vector<std::uint8_t>;

// A failure of one file: printed as "vgasprite: FILE: what", exit status 1.
class Failure : public std::runtime_error {
 public:
  Failure(std::filesystem::path file, const std::string& what)
      : std::runtime_error(what), file_(std::move(file)) {}
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// The whole file; a Failure when it cannot be read, is not a regular file (a directory,
// a FIFO, a device: never waited for, never read) or holds more than the limit.
Bytes read_input(const std::filesystem::path& path, std::uintmax_t limit = 64u << 20);

// The extension in lower case, without the dot ("png", "z4"); empty when there is none.
std::string extension_of(const std::filesystem::path& path);

// The outputs of one command. Each is written to a temporary file beside it (beside a
// link's final target: the link stays), made fresh and never through a link; commit()
// renames them all into place once every one is written whole, each keeping the mode of
// the file it replaces. Until then, and when anything fails, the temporary files are
// removed and existing files stay; a read-only file is refused. The temporary files that
// stopped runs left more than an hour ago in a folder written to are removed. Nothing is
// forced to the disk, as other converters do not: a sync took most of the time of a
// conversion, and the rename keeps a reader from ever seeing half a file.
class Outputs {
 public:
  explicit Outputs(std::vector<std::filesystem::path> inputs) : inputs_(std::move(inputs)) {}
  ~Outputs();
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  void add(const std::filesystem::path& path, const Bytes& bytes);
  void commit();

 private:
  struct Pending {
    std::filesystem::path path;
    platform::Replacement replacement;
  };
  std::vector<std::filesystem::path> inputs_;
  std::vector<Pending> pending_;
};

// The one output of a command with these inputs.
void write_output(const std::filesystem::path& path, const Bytes& bytes,
                  std::vector<std::filesystem::path> inputs);

}  // namespace cli
