// The FILE of the command line, `vgasprite [options] FILE`: the editor works in its
// folder and opens it once the title picture has closed.
#pragma once

#include <filesystem>

namespace host {

// Whether the editor can start with the file: a regular file that can be read, a Z4
// file or a PCX picture by its extension. Otherwise one line on stderr tells why.
bool check_start_file(const std::filesystem::path& file);
// The file's folder becomes the current directory, and the file is handed to the
// emulated PC to open. False, with a line on stderr, when the folder cannot be entered.
bool start_with_file(const std::filesystem::path& file);

}  // namespace host
