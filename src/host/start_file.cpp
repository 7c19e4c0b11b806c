// Checking and handing in the file of the command line. What the file holds is the
// editor's to judge, with its own messages; here only what makes a start pointless ends
// it: nothing to open, or a file of no kind the editor opens.
#include "host/start_file.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/outside_files.h"
#include "program/file_opening.h"

namespace host {

namespace {

void tell(const std::filesystem::path& file, const char* what) {
  std::fprintf(stderr, "vgasprite: %s: %s\n", file.c_str(), what);
}

}  // namespace

bool check_start_file(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    tell(file, "no such file");
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    tell(file, "not a file");
    return false;
  }
  if (program::file_kind(file.filename().string()) == program::FileKind::unknown) {
    tell(file, "not a Z4 file or a PCX picture (.Z4, .pcx)");
    return false;
  }
  if (!std::ifstream(file, std::ios::binary)) {
    tell(file, "cannot be read");
    return false;
  }
  return true;
}

bool start_with_file(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error) {
    tell(file, error.message().c_str());
    return false;
  }
  std::filesystem::current_path(absolute.parent_path(), error);
  if (error) {
    tell(absolute.parent_path(), ("cannot work in this folder: " + error.message()).c_str());
    return false;
  }
  platform::set_start_file(absolute);
  return true;
}

}  // namespace host
