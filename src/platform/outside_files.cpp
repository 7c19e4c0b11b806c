// The files handed in from outside: a table of their paths, numbered from 1 in the order
// they came, and the queue of those dropped and not yet taken.
#include "platform/outside_files.h"

#include <system_error>

#include "platform/file_table.h"
#include "platform/machine.h"

namespace platform {

namespace {

OutsideFiles& outside() {
  return machine().outside_files;
}

// The number is the table's size after the append: the third path gets 3 and sits at index 2. A
// path handed in twice gets two numbers.
std::uint32_t hand_in(const std::filesystem::path& path) {
  std::error_code error;
  // Made absolute now, so a later change of current directory cannot make a relative path mean
  // another file.
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  outside().paths.push_back(error ? path : absolute);
  return static_cast<std::uint32_t>(outside().paths.size());
}

// Unchecked: number must come from hand_in, as 0 would wrap the index.
OutsideFile outside_file(std::uint32_t number) {
  return {number, outside().paths[number - 1].filename().string()};
}

}  // namespace

std::optional<OutsideFile> take_start_file() {
  const std::optional<std::uint32_t> number = outside().start_file;
  outside().start_file.reset();
  if (!number) return std::nullopt;
  return outside_file(*number);
}

std::optional<OutsideFile> take_dropped_file() {
  if (outside().dropped.empty()) return std::nullopt;
  const std::uint32_t number = outside().dropped.front();
  outside().dropped.pop_front();
  return outside_file(number);
}

void flush_dropped_files() {
  // Only the queue empties; the paths keep their places, so numbers already given out still open.
  outside().dropped.clear();
}

std::optional<FileHandle> file_open_outside(std::uint32_t number) {
  // This number comes from the caller, so it is checked before it becomes an index.
  if (number == 0 || number > outside().paths.size()) return std::nullopt;
  const std::filesystem::path& path = outside().paths[number - 1];
  std::error_code error;
  // With the error argument, a vanished file gives false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return open_stream(path, "rb", Access::read);
}

void set_start_file(const std::filesystem::path& path) {
  outside().start_file = hand_in(path);
}

namespace input {

void file_dropped(const std::filesystem::path& path) {
  outside().dropped.push_back(hand_in(path));
}

}  // namespace input

}  // namespace platform
