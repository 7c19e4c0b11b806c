// Replacing a file of the host so that the old one is never lost and no link is
// followed that someone else planted.
//
// The new version goes to a fresh temporary file beside the file it replaces, made
// exclusively and never through a link, and is renamed over that file once it is
// complete. A target that is a link is written through: the temporary file lies beside
// the link's final target and replaces it there, and the link stays. The file keeps its
// mode. A file the user may not write is refused, never replaced.
//
// The emulated DOS files (dos.h) and the command line's outputs both replace files
// through here.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class ReplacementFault {
  none,
  read_only,   // the user may not write the file
  not_a_file,  // a directory, a device, a link to nothing
  host_error,  // the host refused; the error number says why
};

struct ReplacementResult {
  ReplacementFault fault = ReplacementFault::none;
  int error = 0;  // errno, for host_error
  explicit operator bool() const { return fault == ReplacementFault::none; }
};

struct Replacement {
  std::filesystem::path target;     // the file to replace: a link's final target
  std::filesystem::path temporary;  // the fresh file beside it
  int descriptor = -1;              // open for reading and writing; the caller closes it
};

// The names a temporary file may take, tried in turn from attempt 0; an empty name ends
// the list.
using TemporaryNames = std::function<std::string(int attempt)>;

// A fresh temporary file beside the file the path stands for (its folder when there is
// no file yet). A name that is taken is removed when it is a plain file of ours (a
// regular file of this user with no other name, left by a run that was stopped), and
// otherwise the next name is tried. The new file has the target's mode, or that of any
// new file.
std::optional<Replacement> create_replacement(const std::filesystem::path& path,
                                              const TemporaryNames& names,
                                              ReplacementResult& result);

// Renames the temporary file, its descriptor closed, over the target. Whatever fails,
// the temporary file is removed and the target stays as it was.
ReplacementResult put_replacement_in_place(const Replacement& replacement);

// Removes the temporary file; the target stays as it was.
void abandon_replacement(const Replacement& replacement);

// Whether the entry is a regular file of this user that no other name shares, not a
// link: a file that only this user's runs can have left.
bool is_plain_file_of_ours(const std::filesystem::path& path);

}  // namespace platform
