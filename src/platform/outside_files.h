// Files from outside the emulated PC: the one its command line names and those dropped
// on its window.
//
// The DOS file services reach the current directory only, by names a user types; these
// files may stand anywhere, under any name. The host hands each one in by its path, and
// the program knows it from then on only by the number the platform gave it, which it
// opens for reading; no name the program forms can reach one. Dropped files wait in a
// queue, as keystrokes wait in the keyboard's, until the program takes them or lets
// them go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dos.h"

namespace platform {

struct OutsideFile {
  std::uint32_t number = 0;
  std::string name;  // the file's own name in its folder, as the user sees it
};

// The file the program was started with; each call after the first gives nothing.
std::optional<OutsideFile> take_start_file();
// The oldest dropped file that waits, taken off the queue.
std::optional<OutsideFile> take_dropped_file();
// Afterwards no dropped file waits.
void flush_dropped_files();
// Opens the file for reading; fails when it has gone or is no regular file any more.
std::optional<FileHandle> file_open_outside(std::uint32_t number);

// Before the program starts: the file its command line names.
void set_start_file(const std::filesystem::path& path);

namespace input {
// A file was dropped on the window.
void file_dropped(const std::filesystem::path& path);
}  // namespace input

}  // namespace platform
