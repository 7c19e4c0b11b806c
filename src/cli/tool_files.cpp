/*
 * Reads a command's inputs and writes its outputs, turning each fault of the host into a Failure
 * that carries the path. An Outputs object is used in two steps: add() checks a path against the
 * inputs and the outputs already added, then fills a temporary file, and commit() puts the files
 * in place. The list of pending files ties them together, since whatever is still on it when the
 * object dies is abandoned by the destructor.
 */
#include "cli/tool_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <system_error>

#include "host/input_file.h"

namespace cli {

namespace {

std::string reason(int error) {
  return std::strerror(error);
}

// The first test sees through links but needs files that exist; an output often does not yet, so
// the resolved paths are compared as well.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

// A write may take only part: if 60 of 100 bytes go in, the next call starts at byte 60 with 40
// left. A signal is retried, and a count of 0 fails rather than looping forever.
bool write_all(int descriptor, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// The temporary files of our outputs: hidden, named after the output, and marked by a
// prefix of their own, so that those a stopped run left can be told and removed.
constexpr std::string_view temporary_prefix = ".vgasprite-partial.";
constexpr auto temporary_file_lifetime = std::chrono::hours(1);

// For "a.png" a name looks like ".vgasprite-partial.a.png.k3x9q0". The start is captured by value
// because the function returned outlives this call. From attempt 100 on the name is empty.
platform::TemporaryNames temporary_names(const std::filesystem::path& path) {
  const std::string start = std::string(temporary_prefix) + path.filename().string() + ".";
  return [start](int attempt) {
    static std::mt19937 random{std::random_device{}()};
    if (attempt >= 100) return std::string();
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = start;
    for (int i = 0; i < 6; ++i) name += letters[random() % letters.size()];
    return name;
  };
}

std::string failure_text(const platform::ReplacementResult& result) {
  switch (result.fault) {
    case platform::ReplacementFault::read_only:
      return "is read-only; not overwritten";
    case platform::ReplacementFault::not_a_file:
      return "is not a regular file; not overwritten";
    case platform::ReplacementFault::host_error:
    case platform::ReplacementFault::none:
      break;
  }
  return "cannot write: " + reason(result.error);
}

// The temporary files of ours in the folder that a run stopped more than an hour ago
// left behind; each folder is looked through once a run.
void remove_old_temporary_files(const std::filesystem::path& folder) {
  static std::set<std::filesystem::path> folders_done;
  std::error_code error;
  const std::filesystem::path key = std::filesystem::absolute(folder, error);
  // The folder is marked before the search, so one that cannot be listed is not tried again.
  if (error || !folders_done.insert(key).second) return;
  const auto oldest = std::filesystem::file_time_type::clock::now() - temporary_file_lifetime;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& entry = it->path();
    if (!entry.filename().string().starts_with(temporary_prefix)) continue;
    if (!platform::is_plain_file_of_ours(entry)) continue;
    std::error_code time_error;
    const auto written = std::filesystem::last_write_time(entry, time_error);
    // A younger file may belong to another run still writing it. Errors here are dropped, so a
    // failed cleanup does not fail the output.
    if (time_error || written > oldest) continue;
    std::filesystem::remove(entry, time_error);
  }
}

}  // namespace

Bytes read_input(const std::filesystem::path& path, std::uintmax_t limit) {
  host::FileRead read = host::read_regular_file(path, limit);
  using Fault = host::FileRead::Fault;
  switch (read.fault) {
    case Fault::none:
      return std::move(read.bytes);
    case Fault::cannot_open:
      throw Failure(path, "cannot open: " + read.reason);
    case Fault::directory:
      throw Failure(path, "is a directory");
    case Fault::not_regular:
      throw Failure(path, "not a regular file");
    case Fault::too_large:
      throw Failure(path, "too large to be a file of the editor");
    case Fault::cannot_read:
      break;
  }
  throw Failure(path, "cannot read: " + read.reason);
}

// "A.PNG" gives "png". The cast to unsigned char matters because tolower is undefined for negative
// values.
std::string extension_of(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

Outputs::~Outputs() {
  for (const Pending& file : pending_) platform::abandon_replacement(file.replacement);
}

void Outputs::add(const std::filesystem::path& path, const Bytes& bytes) {
  for (const std::filesystem::path& input : inputs_) {
    if (same_file(path, input)) throw Failure(path, "is an input of this command; not overwritten");
  }
  for (const Pending& file : pending_) {
    if (same_file(path, file.path)) throw Failure(path, "is written twice by this command");
  }
  platform::ReplacementResult result;
  const std::optional<platform::Replacement> replacement =
      platform::create_replacement(path, temporary_names(path), result);
  if (!replacement) throw Failure(path, failure_text(result));
  // Listed before the first byte is written, so that a throw below leaves the file to the
  // destructor.
  pending_.push_back({path, *replacement});
  remove_old_temporary_files(replacement->temporary.parent_path());
  const bool written = write_all(replacement->descriptor, bytes);
  // Kept at once, since close may change errno. The descriptor is closed even after a failed
  // write, and the write's error is the one reported.
  const int error = errno;
  if (::close(replacement->descriptor) != 0 || !written) {
    throw Failure(path, "cannot write: " + reason(written ? errno : error));
  }
}

void Outputs::commit() {
  while (!pending_.empty()) {
    const Pending file = pending_.front();
    // Off the list before the rename, so the destructor never abandons a file already handed over;
    // those behind it stay listed if this one throws.
    pending_.erase(pending_.begin());
    const platform::ReplacementResult result = platform::put_replacement_in_place(file.replacement);
    if (!result) throw Failure(file.path, failure_text(result));
  }
}

void write_output(const std::filesystem::path& path, const Bytes& bytes,
                  std::vector<std::filesystem::path> inputs) {
  Outputs outputs(std::move(inputs));
  outputs.add(path, bytes);
  outputs.commit();
}

}  // namespace cli
