/*
 * Opens the path once and asks the descriptor, not the path, for kind, size and bytes, so all
 * three belong to one file even if the path is replaced meanwhile. The limit is tested on the
 * reported size, before memory is taken for it, and again on the bytes that arrive. A failure
 * returns a fresh FileRead with its fault set and no bytes.
 */
#include "host/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

// An open descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(const std::filesystem::path& path)
      : number_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
  ~Descriptor() {
    if (number_ >= 0) ::close(number_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int number() const { return number_; }

 private:
  int number_;
};

FileRead fault(FileRead::Fault kind, int error = 0) {
  FileRead read;
  read.fault = kind;
  if (error != 0) read.reason = std::strerror(error);
  return read;
}

FileRead::Fault kind_fault(mode_t mode) {
  if (S_ISREG(mode)) return FileRead::Fault::none;
  return S_ISDIR(mode) ? FileRead::Fault::directory : FileRead::Fault::not_regular;
}

}  // namespace

FileRead read_regular_file(const std::filesystem::path& path, std::uintmax_t limit) {
  const Descriptor file(path);
  if (file.number() < 0) return fault(FileRead::Fault::cannot_open, errno);
  struct stat status {};
  if (::fstat(file.number(), &status) != 0) return fault(FileRead::Fault::cannot_read, errno);
  if (const FileRead::Fault kind = kind_fault(status.st_mode); kind != FileRead::Fault::none) {
    return fault(kind);
  }
  const auto size = static_cast<std::uintmax_t>(std::max<off_t>(status.st_size, 0));
  if (size > limit) return fault(FileRead::Fault::too_large);
  // Room for one byte more than the size shows a file that grew meanwhile.
  FileRead read;
  read.bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t done = 0;
  for (;;) {
    // A full buffer is not yet the end, so it grows and reads on. With limit 15 and a reported
    // size of 10 it holds 11, then min(16, 22) = 16 bytes; filling all 16 proves the file too
    // large.
    if (done == read.bytes.size()) {
      if (done > limit) return fault(FileRead::Fault::too_large);
      read.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(limit + 1, 2 * done)));
    }
    const ssize_t count = ::read(file.number(), read.bytes.data() + done, read.bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return fault(FileRead::Fault::cannot_read, errno);
    // The buffer has room at each read, so 0 can only mean the end of the file.
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  read.bytes.resize(done);
  return read;
}

}  // namespace host
