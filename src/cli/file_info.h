// vgasprite info FILE...: what each file is and holds.
#pragma once

#include <filesystem>
#include <string>

namespace cli {

// The lines that describe the file, each ending in a newline; a Failure for a file
// that LOAD, F8 or the exit screen would refuse, or that is none of the editor's.
std::string describe_file(const std::filesystem::path& path);

}  // namespace cli
