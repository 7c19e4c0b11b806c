#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

ReplacementResult host_error(int error) {
  return {ReplacementFault::host_error, error};
}

// The file the path stands for: the path itself, the final target of a link, or the
// path when nothing is there yet. Nothing for what cannot be replaced by a file.
std::optional<fs::path> file_to_replace(const fs::path& path, ReplacementResult& result) {
  std::error_code error;
  const fs::file_status entry = fs::symlink_status(path, error);
  if (entry.type() == fs::file_type::not_found) return path;
  if (error) {
    result = host_error(error.value());
    return std::nullopt;
  }
  fs::path target = path;
  if (fs::is_symlink(entry)) target = fs::canonical(path, error);
  if (error || !fs::is_regular_file(fs::status(target, error))) {
    result = {ReplacementFault::not_a_file, 0};
    return std::nullopt;
  }
  return target;
}

bool entry_exists(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// A file that is there and that the user may not write.
bool read_only(const fs::path& path) {
  if (!entry_exists(path)) return false;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
  return errno == EACCES || errno == EPERM || errno == EROFS;
}

// The permission bits of an existing file go to its replacement; a new file has those
// that the umask leaves of 0666, as open gave them.
bool take_mode(int descriptor, const fs::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return true;
  return ::fchmod(descriptor, status.st_mode & 07777) == 0;
}

// A fresh file of the name: never one that is there, never through a link. A plain file
// of ours that holds the name is removed once and the name tried again.
int create_fresh(const fs::path& path) {
  for (bool retried = false;; retried = true) {
    const int descriptor =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
    if (retried || !is_plain_file_of_ours(path) || ::unlink(path.c_str()) != 0) {
      errno = EEXIST;
      return -1;
    }
  }
}

}  // namespace

bool is_plain_file_of_ours(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

std::optional<Replacement> create_replacement(const fs::path& path, const TemporaryNames& names,
                                              ReplacementResult& result) {
  result = {};
  const std::optional<fs::path> target = file_to_replace(path, result);
  if (!target) return std::nullopt;
  if (read_only(*target)) {
    result = {ReplacementFault::read_only, 0};
    return std::nullopt;
  }
  const fs::path folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
  for (int attempt = 0;; ++attempt) {
    const std::string name = names(attempt);
    if (name.empty()) break;
    const fs::path temporary = folder / name;
    const int descriptor = create_fresh(temporary);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      result = host_error(errno);
      return std::nullopt;
    }
    const Replacement replacement{*target, temporary, descriptor};
    if (!take_mode(descriptor, *target)) {
      result = host_error(errno);
      ::close(descriptor);
      abandon_replacement(replacement);
      return std::nullopt;
    }
    return replacement;
  }
  result = host_error(EEXIST);
  return std::nullopt;
}

ReplacementResult put_replacement_in_place(const Replacement& replacement) {
  ReplacementResult result;
  if (read_only(replacement.target)) {
    result = {ReplacementFault::read_only, 0};
  } else if (::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
    result = host_error(errno);
  }
  if (!result) abandon_replacement(replacement);
  return result;
}

void abandon_replacement(const Replacement& replacement) {
  ::unlink(replacement.temporary.c_str());
}

}  // namespace platform
