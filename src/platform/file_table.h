// The table of open files behind the DOS handles, shared by the file services of the
// current directory and those of the files handed in from outside.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/dos.h"

namespace platform {

// Opens the path with the C stream mode and gives it the lowest free handle.
std::optional<FileHandle> open_stream(const std::filesystem::path& path, const char* mode,
                                      Access access);

}  // namespace platform
