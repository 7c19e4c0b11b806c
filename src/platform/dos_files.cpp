// DOS file services (INT 21h functions 3Ch..42h, 41h, 56h, 5Bh, 68h) and the directory
// search (4Eh, 4Fh) over the current directory.
//
// The process's working directory is the DOS current directory. Every name is folded
// by the short-name rules first, and then found among the directory's entries without
// regard to case, as DOS would find it: "pal.pal" opens PAL.PAL. Streams are
// unbuffered, so each read or write is one transfer and a short write shows as a
// short count at once.
//
// A link in the directory stands for the file it names. A file made to replace another
// (file_create_replacement) lies beside that file and takes its place as
// file_replacement.h describes.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/file_replacement.h"
#include "platform/file_table.h"
#include "platform/machine.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

DosState& dos() {
  return machine().dos;
}

// The entry of the directory that DOS would take for the folded name: the one spelt
// exactly so if there is one, otherwise the first that differs only in case.
std::optional<fs::path> find_entry(const fs::path& directory, std::string_view folded) {
  std::error_code error;
  std::optional<std::string> best;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (entry == folded) return directory / entry;
    if (same_name(entry, folded) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return directory / *best;
}

bool is_regular(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The folded name found in the current directory as a regular file.
std::optional<fs::path> existing_file(std::string_view name) {
  const std::optional<std::string> folded = fold_name(name);
  if (!folded) return std::nullopt;
  std::optional<fs::path> path = find_entry(".", *folded);
  if (!path || !is_regular(*path)) return std::nullopt;
  return path;
}

FileHandle free_handle() {
  FileHandle handle = dos().next_handle;
  while (dos().files.count(handle)) ++handle;
  return handle;
}

FileHandle add_stream(std::FILE* stream, const fs::path& path, Access access) {
  std::setvbuf(stream, nullptr, _IONBF, 0);
  const FileHandle handle = free_handle();
  dos().files[handle] =
      OpenFile{stream, path.string(), access, std::nullopt, OpenFile::Transfer::none};
  return handle;
}

// The temporary name as given first, then with its last character 1..9.
TemporaryNames numbered(std::string name) {
  return [name](int attempt) {
    if (attempt > 9) return std::string();
    std::string numbered_name = name;
    if (attempt > 0) numbered_name.back() = static_cast<char>('0' + attempt);
    return numbered_name;
  };
}

OpenFile* open_file(FileHandle handle) {
  const auto it = dos().files.find(handle);
  return it == dos().files.end() ? nullptr : &it->second;
}

// C streams want a seek where reading turns into writing or back.
void turn_to(OpenFile& file, OpenFile::Transfer transfer) {
  if (file.last_transfer != OpenFile::Transfer::none && file.last_transfer != transfer) {
    std::fseek(file.stream, 0, SEEK_CUR);
  }
  file.last_transfer = transfer;
}

int seek_origin(SeekFrom from) {
  switch (from) {
    case SeekFrom::start:
      return SEEK_SET;
    case SeekFrom::current:
      return SEEK_CUR;
    case SeekFrom::end:
      break;
  }
  return SEEK_END;
}

// The names of the directory that a short name can stand for, upper case first.
std::vector<std::string> short_names_in(const fs::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (fold_name(entry) == entry && is_regular(it->path())) names.push_back(entry);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string upper_a = upper_case(a);
    const std::string upper_b = upper_case(b);
    return upper_a != upper_b ? upper_a < upper_b : a < b;
  });
  return names;
}

}  // namespace

std::optional<FileHandle> open_stream(const fs::path& path, const char* mode, Access access) {
  std::FILE* stream = std::fopen(path.c_str(), mode);
  if (!stream) return std::nullopt;
  return add_stream(stream, path, access);
}

// Function 3Dh. Opening for writing does not truncate.
std::optional<FileHandle> file_open(std::string_view name, Access access) {
  const std::optional<fs::path> path = existing_file(name);
  if (!path) return std::nullopt;
  return open_stream(*path, access == Access::read ? "rb" : "r+b", access);
}

std::optional<FileHandle> file_open_program_data(std::string_view name) {
  const std::optional<std::string> folded = fold_name(name);
  if (!folded) return std::nullopt;
  for (const fs::path& directory : dos().program_data_directories) {
    const std::optional<fs::path> path = find_entry(directory, *folded);
    if (path && is_regular(*path)) return open_stream(*path, "rb", Access::read);
  }
  return std::nullopt;
}

std::string file_place(FileHandle handle) {
  const OpenFile* file = open_file(handle);
  if (!file) return {};
  std::error_code error;
  const fs::path full = fs::absolute(file->path, error);
  return (error ? fs::path(file->path) : full).lexically_normal().string();
}

std::vector<std::string> program_file_places() {
  std::vector<std::string> places;
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (!error) places.push_back(current.lexically_normal().string());
  for (const fs::path& directory : dos().program_data_directories) {
    const fs::path full = fs::absolute(directory, error);
    const std::string place = (error ? directory : full).lexically_normal().string();
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  }
  return places;
}

// Function 3Ch: an existing file of the name, in whatever case, is truncated.
std::optional<FileHandle> file_create(std::string_view name) {
  const std::optional<std::string> folded = fold_name(name);
  if (!folded) return std::nullopt;
  fs::path path = *folded;
  if (const std::optional<fs::path> existing = find_entry(".", *folded)) {
    if (!is_regular(*existing)) return std::nullopt;
    path = *existing;
  }
  return open_stream(path, "w+b", Access::read_write);
}

// Function 5Bh.
std::optional<FileHandle> file_create_new(std::string_view name) {
  const std::optional<std::string> folded = fold_name(name);
  if (!folded || find_entry(".", *folded)) return std::nullopt;
  return open_stream(fs::path(*folded), "wb+x", Access::read_write);
}

std::optional<FileHandle> file_create_replacement(std::string_view name,
                                                  std::string_view temporary_name) {
  const std::optional<std::string> folded = fold_name(name);
  const std::optional<std::string> temporary = fold_name(temporary_name);
  if (!folded || !temporary) return std::nullopt;
  const fs::path path = find_entry(".", *folded).value_or(fs::path(*folded));
  ReplacementResult result;
  const std::optional<Replacement> replacement =
      create_replacement(path, numbered(*temporary), result);
  if (!replacement) return std::nullopt;
  std::FILE* stream = ::fdopen(replacement->descriptor, "w+b");
  if (!stream) {
    ::close(replacement->descriptor);
    abandon_replacement(*replacement);
    return std::nullopt;
  }
  const FileHandle handle = add_stream(stream, replacement->temporary, Access::read_write);
  dos().files[handle].replaces = replacement->target;
  return handle;
}

bool file_close_replacing(FileHandle handle) {
  OpenFile* file = open_file(handle);
  if (!file || !file->replaces) return false;
  const Replacement replacement{*file->replaces, file->path, -1};
  if (!file_close(handle)) {
    abandon_replacement(replacement);
    return false;
  }
  return static_cast<bool>(put_replacement_in_place(replacement));
}

void file_close_abandoning(FileHandle handle) {
  OpenFile* file = open_file(handle);
  if (!file || !file->replaces) return;
  const Replacement replacement{*file->replaces, file->path, -1};
  file_close(handle);
  abandon_replacement(replacement);
}

// Function 3Fh.
std::optional<std::uint32_t> file_read(FileHandle handle, std::uint8_t* data, std::uint32_t count) {
  OpenFile* file = open_file(handle);
  if (!file || file->access == Access::write) return std::nullopt;
  turn_to(*file, OpenFile::Transfer::reading);
  const std::size_t read = std::fread(data, 1, count, file->stream);
  if (std::ferror(file->stream)) {
    std::clearerr(file->stream);
    if (read == 0) return std::nullopt;
  }
  return static_cast<std::uint32_t>(read);
}

// Function 40h. A disk that fills up gives a short count, not an error.
std::optional<std::uint32_t> file_write(FileHandle handle, const std::uint8_t* data,
                                        std::uint32_t count) {
  OpenFile* file = open_file(handle);
  if (!file || file->access == Access::read) return std::nullopt;
  if (count == 0) return 0;
  turn_to(*file, OpenFile::Transfer::writing);
  const std::size_t written = std::fwrite(data, 1, count, file->stream);
  if (std::ferror(file->stream)) std::clearerr(file->stream);
  return static_cast<std::uint32_t>(written);
}

// Function 42h.
std::optional<std::uint32_t> file_seek(FileHandle handle, std::int32_t offset, SeekFrom from) {
  OpenFile* file = open_file(handle);
  if (!file) return std::nullopt;
  if (std::fseek(file->stream, offset, seek_origin(from)) != 0) return std::nullopt;
  file->last_transfer = OpenFile::Transfer::none;
  const long position = std::ftell(file->stream);
  if (position < 0 || static_cast<unsigned long>(position) > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(position);
}

// Function 57h, sub-function 0: the time of the last change, in the local time as DOS
// keeps it; a file older than 1980 counts as of 1980.
std::optional<std::uint32_t> file_date_time(FileHandle handle) {
  OpenFile* file = open_file(handle);
  if (!file) return std::nullopt;
  struct stat status {};
  if (::fstat(::fileno(file->stream), &status) != 0) return std::nullopt;
  std::tm local{};
  if (!::localtime_r(&status.st_mtime, &local)) return std::nullopt;
  const int year = std::max(local.tm_year + 1900 - 1980, 0);
  const std::uint32_t date =
      static_cast<std::uint32_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  const std::uint32_t time =
      static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return (date << 16) | time;
}

// Function 68h.
bool file_commit(FileHandle handle) {
  OpenFile* file = open_file(handle);
  if (!file) return false;
  return std::fflush(file->stream) == 0 && ::fsync(::fileno(file->stream)) == 0;
}

// Function 3Eh.
bool file_close(FileHandle handle) {
  OpenFile* file = open_file(handle);
  if (!file) return false;
  const bool closed = std::fclose(file->stream) == 0;
  dos().files.erase(handle);
  return closed;
}

// Function 56h. A file of the new name is replaced; a rename that only changes the
// case of the letters renames the entry itself.
bool file_rename(std::string_view old_name, std::string_view new_name) {
  const std::optional<fs::path> source = existing_file(old_name);
  const std::optional<std::string> folded_target = fold_name(new_name);
  if (!source || !folded_target) return false;
  fs::path target = *folded_target;
  if (const std::optional<fs::path> existing = find_entry(".", *folded_target)) {
    const bool same_entry = existing->filename() == source->filename();
    if (!same_entry) {
      if (!is_regular(*existing)) return false;
      target = *existing;
    }
  }
  std::error_code error;
  fs::rename(*source, target, error);
  return !error;
}

// Function 41h.
bool file_delete(std::string_view name) {
  const std::optional<fs::path> path = existing_file(name);
  if (!path) return false;
  std::error_code error;
  return fs::remove(*path, error) && !error;
}

// Function 4Eh: the matches are gathered at once, in name order, and handed out one by
// one; the transfer area holds the name of the last one found.
bool find_first(std::string_view pattern) {
  DosState& state = dos();
  state.found.clear();
  state.found_index = 0;
  if (const std::optional<std::string> fields = search_fields(pattern)) {
    for (const std::string& name : short_names_in(".")) {
      if (fields_match(*fields, name)) state.found.push_back(name);
    }
  }
  return find_next();
}

// Function 4Fh.
bool find_next() {
  DosState& state = dos();
  if (state.found_index >= state.found.size()) return false;
  state.transfer_area_name = upper_case(state.found[state.found_index++]);
  return true;
}

std::string found_name() {
  return dos().transfer_area_name;
}

}  // namespace platform
