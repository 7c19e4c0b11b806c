// Faults that a user's folder can hold, planted in the folder of every monkey session:
// links under the temporary names of every saver (to a file outside the folder, or to
// nothing), files that are links to files outside, and read-only files. Whatever the
// steps do, none of them may be written through, replaced or changed; a file that a
// link names may change, but the link stays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_directory.h"

namespace monkey {

class PlantedFiles {
 public:
  // The turns alternate: links to a file and read-only object files and pictures on
  // even turns, links to nothing and a read-only pal.pal and char.chr on odd ones.
  void plant(const std::filesystem::path& folder, long turn);
  // What was written through, replaced or changed; empty when all holds.
  std::string check(const std::filesystem::path& folder) const;
  // A name planted anew in every session, not carried from one to the next.
  bool planted(const std::string& name) const;

 private:
  struct Link {
    std::string name;
    std::filesystem::path target;
    bool target_may_change;           // a file that a saver may write through the link
    std::vector<std::uint8_t> bytes;  // what a target that may not change holds; none: absent
    bool target_there;
  };
  struct ReadOnlyFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  void link(const std::filesystem::path& folder, const std::string& name,
            const std::string& target_name, bool target_may_change,
            const std::vector<std::uint8_t>* bytes);
  void read_only(const std::filesystem::path& folder, const std::string& name,
                 const std::vector<std::uint8_t>& bytes);

  testing_support::TemporaryDirectory outside_{"vgasprite-monkey-outside"};
  std::vector<Link> links_;
  std::vector<ReadOnlyFile> read_only_files_;
};

}  // namespace monkey
