/*
 * Fills a session's folder with symbolic links and read-only files, and afterwards finds out
 * whether they were left as they were. plant() drops the records of the session before and makes
 * its entries through link() and read_only(), which note the name and bytes of each; check()
 * compares the disk with these notes, so it speaks for the latest plant() only. The targets of the
 * links are kept under outside_, where a write through a link can be seen.
 */
#include "monkey/planted_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace monkey {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::array<const char*, 5> temporary_names = {"Z4SAVE.$$$", "RECOVER.$$$", "PALSAVE.$$$",
                                                        "CHRSAVE.$$$", "PCXSAVE.$$$"};

// A Z4 file of no objects, which LOAD takes.
Bytes empty_object_file() {
  Bytes bytes = {0, 171, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<std::uint8_t>(i % 64));
  return bytes;
}

Bytes text_bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void clear_entry(const fs::path& path) {
  std::error_code error;
  // Given a link, remove_all takes away the link itself and not its target. A path that does not
  // exist is no error, and with the error code nothing is thrown.
  fs::remove_all(path, error);
}

}  // namespace

// Without bytes the link is left dangling, and a target that appears later shows that something
// was written through it.
void PlantedFiles::link(const fs::path& folder, const std::string& name,
                        const std::string& target_name, bool target_may_change,
                        const Bytes* bytes) {
  const fs::path target = outside_.path() / target_name;
  // outside_ lasts longer than one session, so a target made in an even turn would otherwise still
  // be there in an odd one.
  clear_entry(target);
  if (bytes) write_bytes(target, *bytes);
  // A file carried over from the last session may have this name, and create_symlink fails on a
  // name that is taken.
  clear_entry(folder / name);
  fs::create_symlink(target, folder / name);
  // Whether there was a target is noted apart from its bytes, as an empty file has none either.
  links_.push_back({name, target, target_may_change, bytes ? *bytes : Bytes{}, bytes != nullptr});
}

void PlantedFiles::read_only(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  clear_entry(folder / name);
  write_bytes(folder / name, bytes);
  // The mode comes last, since a file that is already read-only could not be opened for writing.
  fs::permissions(folder / name, fs::perms(0444));
  read_only_files_.push_back({name, bytes});
}

void PlantedFiles::plant(const fs::path& folder, long turn) {
  links_.clear();
  read_only_files_.clear();
  // The caller's turn grows by one with each session, so the two sets alternate: with seed 1 the
  // first session is odd and has dangling links, the second has targets.
  const bool even = turn % 2 == 0;
  const Bytes victim = text_bytes("not to be written by the editor");
  for (const char* name : temporary_names) {
    link(folder, name, std::string("victim-of-") + name, false, even ? &victim : nullptr);
  }
  const Bytes objects = empty_object_file();
  // This target may change: saving through the link is allowed, replacing the link is not.
  link(folder, "A.Z4", "a.z4", true, &objects);
  const Bytes picture = text_bytes("an old picture");
  link(folder, "LONGNAME.pcx", "longname.pcx", true, &picture);
  if (even) {
    read_only(folder, "B.Z4", objects);
    read_only(folder, "AB.pcx", picture);
    const Bytes palette(768, 21);
    link(folder, "pal.pal", "pal.pal", true, &palette);
  } else {
    read_only(folder, "pal.pal", Bytes(768, 42));
    read_only(folder, "char.chr", Bytes(2048, 0x55));
  }
}

std::string PlantedFiles::check(const fs::path& folder) const {
  std::error_code error;
  for (const Link& planted : links_) {
    const fs::path at = folder / planted.name;
    // symlink_status looks at the entry itself; following the link would hide that a plain file
    // had taken its place.
    if (!fs::is_symlink(fs::symlink_status(at, error)) ||
        fs::read_symlink(at, error) != planted.target) {
      return planted.name + ", a link, was replaced";
    }
    const fs::file_status target = fs::symlink_status(planted.target, error);
    if (!planted.target_there) {
      if (fs::exists(target)) return planted.name + " was written through: its target was made";
      continue;
    }
    if (!fs::is_regular_file(target)) return "the file that " + planted.name + " names is gone";
    if (!planted.target_may_change && read_bytes(planted.target) != planted.bytes) {
      return planted.name + " was written through: its target changed";
    }
  }
  for (const ReadOnlyFile& planted : read_only_files_) {
    const fs::path at = folder / planted.name;
    // lstat does not follow links, so a link put in the file's place fails the test for a regular
    // file.
    struct stat status {};
    if (::lstat(at.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return "the read-only " + planted.name + " was removed or replaced";
    }
    if ((status.st_mode & 07777) != 0444)
      return "the read-only " + planted.name + " changed its mode";
    // The right mode alone proves little, as it can be changed for a write and then set back.
    if (read_bytes(at) != planted.bytes) return "the read-only " + planted.name + " was written";
  }
  return "";
}

bool PlantedFiles::planted(const std::string& name) const {
  const auto named = [&](const auto& planted) { return planted.name == name; };
  return std::any_of(links_.begin(), links_.end(), named) ||
         std::any_of(read_only_files_.begin(), read_only_files_.end(), named);
}

}  // namespace monkey
