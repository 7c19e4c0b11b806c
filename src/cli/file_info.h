// vgasprite info FILE...: what each file is and holds.
#pragma once

#include <filesystem>
#include <string>

#include "cli/palette_formats.h"

namespace cli {

// The lines that describe the file, each ending in a newline; a Failure for a file
// that LOAD, F8 or the exit screen would refuse, or that is none of the editor's. A raw
// palette is read at the depth given, or by its content.
std::string describe_file(const std::filesystem::path& path, RawDepth depth = RawDepth::by_content);

}  // namespace cli
