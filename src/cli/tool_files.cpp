#include "cli/tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace cli {

namespace {

std::string reason(int error) {
  return std::strerror(error);
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

bool write_all(int descriptor, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

Bytes read_input(const std::filesystem::path& path, std::uintmax_t limit) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw Failure(path, "is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure(path, "cannot open: " + reason(errno));
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw Failure(path, "cannot read: " + error.message());
  if (size > limit) throw Failure(path, "too large to be a file of the editor");
  Bytes bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) throw Failure(path, "cannot read");
  return bytes;
}

std::string extension_of(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

Outputs::~Outputs() {
  for (const Pending& file : pending_) {
    std::error_code error;
    std::filesystem::remove(file.temporary, error);
  }
}

void Outputs::add(const std::filesystem::path& path, const Bytes& bytes) {
  for (const std::filesystem::path& input : inputs_) {
    if (same_file(path, input)) throw Failure(path, "is an input of this command; not overwritten");
  }
  for (const Pending& file : pending_) {
    if (same_file(path, file.path)) throw Failure(path, "is written twice by this command");
  }
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::string hidden = ".";
  hidden.append(path.filename().string()).append(".XXXXXX");
  std::string temporary = (folder / hidden).string();
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) throw Failure(path, "cannot write: " + reason(errno));
  pending_.push_back({path, temporary});
  const bool written = write_all(descriptor, bytes);
  const int error = errno;
  // Like any new file, readable by others as the umask allows.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
  if (::close(descriptor) != 0 || !written) {
    throw Failure(path, "cannot write: " + reason(written ? errno : error));
  }
}

void Outputs::commit() {
  for (const Pending& file : pending_) {
    std::error_code error;
    std::filesystem::rename(file.temporary, file.path, error);
    if (error) throw Failure(file.path, "cannot write: " + error.message());
  }
  pending_.clear();
}

void write_output(const std::filesystem::path& path, const Bytes& bytes,
                  std::vector<std::filesystem::path> inputs) {
  Outputs outputs(std::move(inputs));
  outputs.add(path, bytes);
  outputs.commit();
}

}  // namespace cli
