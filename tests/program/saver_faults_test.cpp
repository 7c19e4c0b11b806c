// Every saver of the editor under the faults a folder can hold: a link or another file
// planted under its temporary name, a read-only file to replace, a link to replace.
// Each runs through the whole program as a user drives it: SAVE, the recovery copy, S of
// the palette editor, SAVE TO CHAR.CHR of the font editor and the PCX export.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "history/undo_fixture.h"
#include "support/case_name.h"
#include "support/screen_checks.h"
#include "support/temporary_directory.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using history_testing::message_ms;
using history_testing::UndoScript;

// Where a failed save tells of it on the screen, while the message stands.
struct Message {
  int row;
  int column;
  const char* text;
};

struct Saver {
  const char* name;
  const char* target;     // the file it writes
  const char* temporary;  // the temporary name it tries first
  // From the editor screen, with objects stored: the save, and back to the editor.
  void (*save)(UndoScript& s, const std::function<void()>& while_told);
  std::optional<Message> failure_message;  // nothing: a beep or a terminal line alone
  bool told_on_terminal;                   // the recovery copy tells no user on the screen
};

void PrintTo(const Saver& c, std::ostream* out) {
  *out << c.name;
}

const Saver savers[] = {
    {"Save", "HERO.Z4", "Z4SAVE.$$$",
     [](UndoScript& s, const std::function<void()>& while_told) {
       s.click(testing_support::save_item);
       s.script().type("HERO");
       s.key("Enter");
       s.pass_time(300);
       s.at_this_time(while_told);
       s.pass_time(message_ms);
     },
     Message{22, 24, "ERROR !"}, false},
    {"RecoveryCopy", "RECOVER.Z4", "RECOVER.$$$",
     [](UndoScript& s, const std::function<void()>& while_told) {
       s.pass_time(31'000);
       s.at_this_time(while_told);
     },
     std::nullopt, true},
    {"PaletteFile", "pal.pal", "PALSAVE.$$$",
     [](UndoScript& s, const std::function<void()>& while_told) {
       s.key("Space");
       s.pass_time(300);
       s.key("s");
       s.pass_time(1000);
       s.at_this_time(while_told);
       s.key("x");  // the key that a failure waits for; nothing otherwise
       s.key("Esc");
       s.pass_time(300);
     },
     Message{16, 2, "CAN`T FIND pal.pal"}, false},
    {"FontFile", "char.chr", "CHRSAVE.$$$",
     [](UndoScript& s, const std::function<void()>& while_told) {
       s.key("F7");
       s.pass_time(300);
       s.click({200, 52});
       s.pass_time(1000);
       s.at_this_time(while_told);
       s.key("x");
       s.pass_time(300);
     },
     std::nullopt, false},
    {"PcxExport", "PIC.pcx", "PCXSAVE.$$$",
     [](UndoScript& s, const std::function<void()>& while_told) {
       s.key("S");
       s.script().type("PIC");
       s.key("Enter");
       s.pass_time(500);
       s.key("Space");
       s.pass_time(300);
       s.at_this_time(while_told);
       s.pass_time(1500);
     },
     Message{22, 24, "ERROR !"}, false},
};

Bytes read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

mode_t mode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

const Bytes old_bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// The names in the folder that a saver may have left: its temporary names.
std::vector<std::string> temporary_names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".$$") != std::string::npos || name.find("$$$") != std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

class SaverUnderFaults : public UndoScript {
 protected:
  // One object stored, so that every saver has something to write; then the save with a
  // note of how it ended.
  void store_and_save(
      const Saver& saver, const std::function<void()>& before_save = [] {}) {
    script().frames(3);
    paint(9, {testing_support::cell(2, 2)});
    put();
    if (saver.told_on_terminal) {
      // The recovery copy replaces only a file of this run's copy: one is written first,
      // and the next change is the one to save.
      pass_time(31'000);
      at_this_time(before_save);
      put();
    } else {
      at_this_time(before_save);
    }
    at_this_time([this] { beeps_before_ = harness.beeps(); });
    saver.save(*this, [this, &saver] {
      beeped_ = harness.beeps() > beeps_before_;
      if (saver.failure_message) {
        const Message& m = *saver.failure_message;
        told_on_screen_ =
            static_cast<bool>(testing_support::text_shows(m.row, m.column, core::cp437(m.text)));
      }
    });
    ::testing::internal::CaptureStderr();
    script().frames(3).end();
    status_ = harness.run();
    terminal_ = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::machine().mouse.show_counter, 0) << "every hide has its show";
  }
  bool told_of_failure(const Saver& saver) const {
    if (saver.told_on_terminal) {
      return terminal_.find(std::string("cannot write ") + saver.target) != std::string::npos;
    }
    return beeped_ && (!saver.failure_message || told_on_screen_);
  }
  bool quiet() const { return !beeped_ && !told_on_screen_ && terminal_.empty() && status_ == 0; }
  // The program's exit status: 1 when the recovery copy could not be kept on the way out.
  int status() const { return status_; }

  fs::path in_folder(const char* name) const { return harness.directory() / name; }

  testing_support::TemporaryDirectory elsewhere_{"vgasprite-elsewhere"};

 private:
  std::uint64_t beeps_before_ = 0;
  bool beeped_ = false;
  bool told_on_screen_ = false;
  std::string terminal_;
  int status_ = -1;
};

// A temporary name already taken ------------------------------------------------------

// What someone may have put under the temporary name. Only a plain file of ours, as a
// stopped run leaves it, is removed; the rest stays, and another name is used.
struct Planted {
  const char* name;
  void (*plant)(const fs::path& at, const fs::path& victim);
  bool stays;
};

void PrintTo(const Planted& c, std::ostream* out) {
  *out << c.name;
}

const Planted planted_things[] = {
    {"LinkToAFile",
     [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }, true},
    {"LinkToNothing",
     [](const fs::path& at, const fs::path& victim) {
       fs::remove(victim);
       fs::create_symlink(victim, at);
     },
     true},
    {"HardLinkToAFile",
     [](const fs::path& at, const fs::path& victim) { fs::create_hard_link(victim, at); }, true},
    {"Directory", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, true},
    {"LeftoverOfOurs", [](const fs::path& at, const fs::path&) { write_bytes(at, old_bytes); },
     false},
};

class PlantedTemporaryName : public SaverUnderFaults,
                             public ::testing::WithParamInterface<std::tuple<Saver, Planted>> {};

TEST_P(PlantedTemporaryName, IsNeverWrittenThroughAndTheSaveSucceeds) {
  const Saver& saver = std::get<0>(GetParam());
  const Planted& planted = std::get<1>(GetParam());
  const fs::path victim = elsewhere_.path() / "victim";
  write_bytes(victim, old_bytes);
  const fs::path at = in_folder(saver.temporary);
  planted.plant(at, victim);
  const bool victim_there = fs::exists(victim);

  store_and_save(saver);

  EXPECT_TRUE(quiet()) << "the save succeeded";
  const fs::file_status target = fs::symlink_status(in_folder(saver.target));
  EXPECT_TRUE(fs::is_regular_file(target))
      << "the target is a file of its own, not the planted link";
  EXPECT_NE(read_bytes(in_folder(saver.target)), old_bytes);
  EXPECT_EQ(fs::exists(victim), victim_there) << "nothing is made where a planted link points";
  if (victim_there) {
    EXPECT_EQ(read_bytes(victim), old_bytes) << "the victim is untouched";
  }
  EXPECT_EQ(fs::exists(fs::symlink_status(at)), planted.stays);
  const std::vector<std::string> left = temporary_names_in(harness.directory());
  EXPECT_EQ(left,
            planted.stays ? std::vector<std::string>{saver.temporary} : std::vector<std::string>{})
      << "no other temporary file is left";
}

std::string saver_and_planted_name(
    const ::testing::TestParamInfo<std::tuple<Saver, Planted>>& info) {
  return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Savers, PlantedTemporaryName,
                         ::testing::Combine(::testing::ValuesIn(savers),
                                            ::testing::ValuesIn(planted_things)),
                         saver_and_planted_name);

// A read-only target -----------------------------------------------------------------

class ReadOnlyTarget : public SaverUnderFaults, public ::testing::WithParamInterface<Saver> {};

// Refused as that save's failure, and left as it was, with its mode. Run as a user whom
// the mode stops, also when the tests run as root.
TEST_P(ReadOnlyTarget, IsRefusedAndKept) {
  const Saver& saver = GetParam();
  const fs::path target = in_folder(saver.target);
  testing_support::as_unprivileged_user({harness.directory()}, [&] {
    // The copy's file is this run's, made read-only once the program has written it.
    const auto make_read_only = [&] {
      write_bytes(target, old_bytes);
      fs::permissions(target, fs::perms(0444));
    };
    if (saver.told_on_terminal) {
      store_and_save(saver, make_read_only);
    } else {
      make_read_only();
      store_and_save(saver);
    }
    EXPECT_TRUE(told_of_failure(saver)) << "the failure as this save tells it";
    EXPECT_EQ(status(), saver.told_on_terminal ? 1 : 0)
        << "a recovery copy that cannot be kept on the way out loses the objects";
    EXPECT_EQ(read_bytes(target), old_bytes);
    EXPECT_EQ(mode_of(target), 0444u);
    EXPECT_EQ(temporary_names_in(harness.directory()), std::vector<std::string>{});
  });
}

INSTANTIATE_TEST_SUITE_P(Savers, ReadOnlyTarget, ::testing::ValuesIn(savers),
                         testing_support::case_name<Saver>);

// A target that is there: a plain file or a link ------------------------------------

enum class TargetKind { plain_file, link };

void PrintTo(TargetKind kind, std::ostream* out) {
  *out << (kind == TargetKind::link ? "Link" : "PlainFile");
}

class ExistingTarget : public SaverUnderFaults,
                       public ::testing::WithParamInterface<std::tuple<Saver, TargetKind>> {};

// The file is replaced with its mode kept; a link is written through and stays, and the
// file it names is the new one.
TEST_P(ExistingTarget, KeepsItsModeAndALinkStays) {
  const Saver& saver = std::get<0>(GetParam());
  const TargetKind kind = std::get<1>(GetParam());
  const fs::path target = in_folder(saver.target);
  const fs::path real = kind == TargetKind::link ? elsewhere_.path() / "real" : target;
  const auto make_target = [&] {
    fs::remove(target);
    write_bytes(real, old_bytes);
    fs::permissions(real, fs::perms(0640));
    if (kind == TargetKind::link) fs::create_symlink(real, target);
  };
  if (saver.told_on_terminal) {
    store_and_save(saver, make_target);
  } else {
    make_target();
    store_and_save(saver);
  }
  EXPECT_TRUE(quiet()) << "the save succeeded";
  if (kind == TargetKind::link) {
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(target)));
    EXPECT_EQ(fs::read_symlink(target), real);
    EXPECT_EQ(temporary_names_in(elsewhere_.path()), std::vector<std::string>{});
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
  EXPECT_NE(read_bytes(real), old_bytes) << "the new file";
  EXPECT_EQ(mode_of(real), 0640u);
  EXPECT_EQ(temporary_names_in(harness.directory()), std::vector<std::string>{});
}

std::string saver_and_target_name(
    const ::testing::TestParamInfo<std::tuple<Saver, TargetKind>>& info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) == TargetKind::link ? "Link" : "PlainFile");
}

INSTANTIATE_TEST_SUITE_P(Savers, ExistingTarget,
                         ::testing::Combine(::testing::ValuesIn(savers),
                                            ::testing::Values(TargetKind::plain_file,
                                                              TargetKind::link)),
                         saver_and_target_name);

}  // namespace
