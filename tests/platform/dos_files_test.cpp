// DOS files in the current directory: round trips, case-insensitive names, the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/recording_host.h"
#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Runs the DOS file calls against real files in a temporary directory that is the current one
// while a test runs. SetUp resets the machine and moves there; TearDown resets again and moves
// back. The helpers write, contents and entries go straight to the file system, past the platform
// layer, so a test can set up or check the disk independently of what a handle reports. The
// helpers found and read_all go through the platform calls, so they depend on the machine's open
// files and its current search.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_machine();
    // Saved before the move, since TearDown has no other record of where to return.
    previous_ = fs::current_path();
    fs::current_path(directory_.path());
  }
  void TearDown() override {
    platform::reset_machine();
    // Members are destroyed after TearDown, so the process has already left the directory when
    // directory_ goes. The path is absolute, so this works even after a test has moved further
    // down.
    fs::current_path(previous_);
  }

  void write(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the next call looks at it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no order. Sorting is by byte, so upper case comes before lower:
    // "Fresh.z4" before "obj.z4". Subdirectories are listed too.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Names are kept in the order the search yields them, unsorted, so that tests can check that
  // order. The name is fetched before find_next moves the search on.
  std::vector<std::string> found(std::string_view pattern) {
    std::vector<std::string> names;
    for (bool more = platform::find_first(pattern); more; more = platform::find_next()) {
      names.push_back(platform::found_name());
    }
    return names;
  }
  // Reads from the current position, 100 bytes at most. A failed read gives an empty string just
  // as the end of the file does, so tests that must tell them apart call file_read directly.
  std::string read_all(platform::FileHandle file) {
    std::string out(100, '\0');
    const auto count = platform::file_read(file, reinterpret_cast<std::uint8_t*>(out.data()), 100);
    out.resize(count.value_or(0));
    return out;
  }

  fs::path previous_;
  testing_support::TemporaryDirectory directory_{"vgasprite-dos"};
};

const std::uint8_t* bytes(const char* text) {
  return reinterpret_cast<const std::uint8_t*>(text);
}

TEST_F(DosFilesTest, WriteSeekAndReadBack) {
  // The blanks that pad the base name to eight characters are dropped: the entry on disk is
  // DATA.Z4.
  const auto file = platform::file_create("DATA    .Z4\0");
  ASSERT_TRUE(file);
  EXPECT_EQ(platform::file_write(*file, bytes("hello world"), 11), 11u);
  EXPECT_TRUE(platform::file_commit(*file));
  // A seek returns the new offset from the start of the file, whatever it was measured from.
  EXPECT_EQ(platform::file_seek(*file, 0, platform::SeekFrom::end), 11u);
  EXPECT_EQ(platform::file_seek(*file, 6, platform::SeekFrom::start), 6u);
  EXPECT_EQ(read_all(*file), "world");
  // Reading "world" left the position at 11, and five back is 6, the offset of the "w".
  EXPECT_EQ(platform::file_seek(*file, -5, platform::SeekFrom::current), 6u);
  // Reads and writes share one position: this write moves it from 6 to 7, so the next read starts
  // at "orld".
  EXPECT_EQ(platform::file_write(*file, bytes("W"), 1), 1u);
  EXPECT_EQ(read_all(*file), "orld") << "reading goes on after the write";
  EXPECT_TRUE(platform::file_close(*file));
  EXPECT_FALSE(platform::file_close(*file));
  EXPECT_EQ(entries(), std::vector<std::string>{"DATA.Z4"});
  EXPECT_EQ(contents("DATA.Z4"), "hello World");
}

TEST_F(DosFilesTest, ReadReturnsTheCountActuallyRead) {
  write("SHORT.BIN", "abc");
  const auto file = platform::file_open("short.bin", platform::Access::read);
  ASSERT_TRUE(file);
  std::uint8_t buffer[10];
  EXPECT_EQ(platform::file_read(*file, buffer, 10), 3u);
  // The end of the file is a successful read of 0 bytes; nullopt is kept for a refused operation,
  // as with the write below.
  EXPECT_EQ(platform::file_read(*file, buffer, 10), 0u);
  EXPECT_EQ(platform::file_write(*file, bytes("x"), 1), std::nullopt) << "opened for reading";
}

TEST_F(DosFilesTest, OpenForWritingKeepsTheContentsAndRefusesReads) {
  write("KEEP.TXT", "12345");
  const auto file = platform::file_open("KEEP.TXT", platform::Access::write);
  ASSERT_TRUE(file);
  std::uint8_t buffer[4];
  EXPECT_EQ(platform::file_read(*file, buffer, 4), std::nullopt);
  // Writing starts at offset 0 and nothing is truncated, so "ab" covers "12" and "345" stays.
  EXPECT_EQ(platform::file_write(*file, bytes("ab"), 2), 2u);
  platform::file_close(*file);
  EXPECT_EQ(contents("KEEP.TXT"), "ab345");
}

TEST_F(DosFilesTest, NamesAreFoundWhateverTheirCase) {
  write("PAL.PAL", "upper");
  write("dorn.pcp", "lower");
  const auto upper = platform::file_open("pal.pal", platform::Access::read);
  // The sv suffix keeps the trailing NUL in the name, 13 characters in all, so the lookup has to
  // drop both the blanks and the NUL to find dorn.pcp.
  const auto lower = platform::file_open("DORN    .PCP\0"sv, platform::Access::read);
  ASSERT_TRUE(upper);
  ASSERT_TRUE(lower);
  EXPECT_EQ(read_all(*upper), "upper");
  EXPECT_EQ(read_all(*lower), "lower");
  EXPECT_NE(*upper, *lower);
  EXPECT_FALSE(platform::file_open("absent.z4", platform::Access::read));
}

TEST_F(DosFilesTest, AnExactSpellingWinsOverOneThatDiffersInCase) {
  // Two separate files exist here only where the file system distinguishes case.
  write("a.z4", "lower");
  write("A.Z4", "upper");
  const auto file = platform::file_open("A.Z4", platform::Access::read);
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), "upper");
}

TEST_F(DosFilesTest, CreateTruncatesAMatchInAnyCaseAndCreateNewRefusesIt) {
  // Longer than what replaces it: without truncation the file would end up as "new contents".
  write("obj.z4", "old contents");
  const auto file = platform::file_create("OBJ     .Z4\0"sv);
  ASSERT_TRUE(file);
  EXPECT_EQ(platform::file_write(*file, bytes("new"), 3), 3u);
  platform::file_close(*file);
  EXPECT_EQ(entries(), std::vector<std::string>{"obj.z4"}) << "no second file beside it";
  EXPECT_EQ(contents("obj.z4"), "new");

  EXPECT_FALSE(platform::file_create_new("OBJ.Z4"));
  // With no match in any case, the new entry takes the spelling it was given.
  const auto fresh = platform::file_create_new("Fresh.z4");
  ASSERT_TRUE(fresh);
  platform::file_close(*fresh);
  EXPECT_EQ(entries(), (std::vector<std::string>{"Fresh.z4", "obj.z4"}));
}

TEST_F(DosFilesTest, UnsafeNamesReachNoFile) {
  // The current directory is "work"; beside it stands a file it must not reach.
  fs::create_directory("work");
  write("OUTSIDE.Z4", "outside");
  fs::current_path("work");
  fs::create_directory("sub");
  write("sub/INNER.Z4", "inside");
  // Separators of both kinds, a drive prefix, and a plain name that belongs to a directory.
  const char* names[] = {"sub/INNER.Z4",   "sub\\INNER.Z4", "../OUTSIDE.Z4",
                         "..\\OUTSIDE.Z4", "C:INNER.Z4",    "sub"};
  for (const char* name : names) {
    EXPECT_FALSE(platform::file_open(name, platform::Access::read)) << name;
    EXPECT_FALSE(platform::file_create(name)) << name;
    EXPECT_FALSE(platform::file_create_new(name)) << name;
    EXPECT_FALSE(platform::file_delete(name)) << name;
    EXPECT_FALSE(platform::file_rename("sub", name)) << name;
  }
  // Backslashes and colons are legal in POSIX file names, so a name passed through unchecked could
  // show up here as a new entry.
  EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
  EXPECT_EQ(contents("sub/INNER.Z4"), "inside");
  EXPECT_EQ(contents("../OUTSIDE.Z4"), "outside");
}

TEST_F(DosFilesTest, RenameReplacesTheTargetAndDeleteRemoves) {
  write("first.z4", "1");
  write("SECOND.Z4", "2");
  // The replaced entry keeps its spelling on disk, SECOND.Z4, and takes the contents of the
  // source.
  EXPECT_TRUE(platform::file_rename("FIRST.Z4", "second.z4"));
  EXPECT_EQ(entries(), std::vector<std::string>{"SECOND.Z4"});
  EXPECT_EQ(contents("SECOND.Z4"), "1");

  // Source and target are the same entry here, so the new spelling is applied instead of the
  // existing one being kept.
  EXPECT_TRUE(platform::file_rename("second.z4", "Second.Z4")) << "only the case changes";
  EXPECT_EQ(entries(), std::vector<std::string>{"Second.Z4"});

  EXPECT_FALSE(platform::file_rename("missing.z4", "X.Z4"));
  EXPECT_FALSE(platform::file_rename("Second.Z4", "../X.Z4"));
  EXPECT_TRUE(platform::file_delete("SECOND.Z4"));
  EXPECT_FALSE(platform::file_delete("SECOND.Z4"));
  EXPECT_TRUE(entries().empty());
}

TEST_F(DosFilesTest, FindListsMatchingShortNamesSortedAndUpperCase) {
  // Four of these are never found: a base name over eight characters, an extension over three, and
  // a name with two dots do not fit 8.3, while x.z45 fits but matches only the wider pattern.
  for (const char* name : {"b.z4", "A.Z4", "c.Z4", "note.txt", "long_name_file.z4", "x.z45",
                           "y.z4aa", "noext", "two.dots.z4"}) {
    write(name, "");
  }
  // Its name fits *.z4, yet the search lists files only.
  fs::create_directory("DIR.Z4");
  EXPECT_EQ(found("*.z4"), (std::vector<std::string>{"A.Z4", "B.Z4", "C.Z4"}));
  EXPECT_EQ(found("?.Z4"), (std::vector<std::string>{"A.Z4", "B.Z4", "C.Z4"}));
  EXPECT_EQ(found("B*.*"), std::vector<std::string>{"B.Z4"});
  EXPECT_EQ(found("*"), std::vector<std::string>{"NOEXT"}) << "no extension in the pattern";
  // Unlike "*", this pattern takes names with and without an extension.
  EXPECT_EQ(found("*.*"),
            (std::vector<std::string>{"A.Z4", "B.Z4", "C.Z4", "NOEXT", "NOTE.TXT", "X.Z45"}));
  EXPECT_TRUE(found("*.pcx").empty());
  EXPECT_TRUE(found("../*.z4").empty());
  EXPECT_FALSE(platform::find_next()) << "a finished search stays finished";
}

TEST_F(DosFilesTest, ProgramDataComesFromTheFirstDirectoryThatHoldsTheFile) {
  write("dorn.pcp", "current");
  // The copy in the current directory is not a fallback.
  EXPECT_FALSE(platform::file_open_program_data("dorn.pcp")) << "no data directory set";
  fs::create_directory("one");
  fs::create_directory("two");
  // Directory "one" stays empty, so the search has to go on to "two", where the name matches in
  // another case.
  write("two/DORN.PCP", "second");
  auto& directories = platform::machine().dos.program_data_directories;
  directories = {directory_.path() / "one", directory_.path() / "two"};
  const auto file = platform::file_open_program_data("dorn.pcp");
  ASSERT_TRUE(file);
  EXPECT_EQ(read_all(*file), "second");
  EXPECT_EQ(platform::file_write(*file, bytes("x"), 1), std::nullopt);
  // Seen from "one", this path leads to the dorn.pcp in the current directory, so merely joining
  // the two would find a file.
  EXPECT_FALSE(platform::file_open_program_data("../dorn.pcp"));
}

TEST_F(DosFilesTest, ResetClosesOpenFiles) {
  const auto file = platform::file_create("OPEN.Z4");
  ASSERT_TRUE(file);
  platform::reset_machine();
  EXPECT_TRUE(platform::machine().dos.files.empty());
  // The reset has dropped the handle, so closing it fails like a second close.
  EXPECT_FALSE(platform::file_close(*file));
}

TEST_F(DosFilesTest, OperationsOnAHandleThatIsNotOpenFail) {
  std::uint8_t byte = 0;
  EXPECT_EQ(platform::file_read(42, &byte, 1), std::nullopt);
  EXPECT_EQ(platform::file_write(42, &byte, 1), std::nullopt);
  EXPECT_EQ(platform::file_seek(42, 0, platform::SeekFrom::start), std::nullopt);
  EXPECT_FALSE(platform::file_commit(42));
}

// A host that keeps the directory elsewhere too hears of every entry that changed: once a
// written file is closed, both names of a rename, a deletion; reading changes nothing.
TEST_F(DosFilesTest, TheHostHearsOfEveryEntryWrittenRenamedOrDeleted) {
  // Declared before scoped, so it is destroyed after it and outlives its use as the host.
  platform_testing::RecordingHost host;
  const platform_testing::ScopedHost scoped(host);
  // Written past the platform layer, so the host is not told of it.
  write("Old.z4", "old");

  const auto reading = platform::file_open("OLD.Z4", platform::Access::read);
  ASSERT_TRUE(reading);
  read_all(*reading);
  platform::file_close(*reading);
  EXPECT_TRUE(host.changed_entries.empty());

  const auto writing = platform::file_create("NEW.Z4");
  ASSERT_TRUE(writing);
  platform::file_write(*writing, reinterpret_cast<const std::uint8_t*>("new"), 3);
  EXPECT_TRUE(host.changed_entries.empty()) << "nothing is complete before the close";
  platform::file_close(*writing);
  EXPECT_EQ(host.changed_entries, (std::vector<std::string>{"NEW.Z4"}));

  ASSERT_TRUE(platform::file_rename("NEW.Z4", "old.z4"));
  ASSERT_TRUE(platform::file_delete("OLD.Z4"));
  // One NEW.Z4 from the close, then NEW.Z4 and Old.z4 from the rename, then Old.z4 from the
  // deletion. Names are reported as spelled on disk, not as the caller typed them.
  EXPECT_EQ(host.changed_entries,
            (std::vector<std::string>{"NEW.Z4", "NEW.Z4", "Old.z4", "Old.z4"}));
  EXPECT_TRUE(entries().empty());
}

// A replacement is written under its temporary name and then renamed over the file: the
// host hears of the temporary entry coming and going, and of the file replaced.
TEST_F(DosFilesTest, TheHostHearsOfAReplacementAndOfItsTemporaryFile) {
  platform_testing::RecordingHost host;
  const platform_testing::ScopedHost scoped(host);
  write("PAL.PAL", "old");

  const auto kept = platform::file_create_replacement("PAL.PAL", "PAL.$$$");
  ASSERT_TRUE(kept);
  platform::file_write(*kept, reinterpret_cast<const std::uint8_t*>("new"), 3);
  ASSERT_TRUE(platform::file_close_replacing(*kept));
  EXPECT_EQ(host.changed_entries, (std::vector<std::string>{"PAL.$$$", "PAL.$$$", "PAL.PAL"}));

  host.changed_entries.clear();
  const auto dropped = platform::file_create_replacement("PAL.PAL", "PAL.$$$");
  ASSERT_TRUE(dropped);
  platform::file_close_abandoning(*dropped);
  // Abandoning reports the temporary entry twice, made and removed, but never PAL.PAL, which still
  // holds the "new" of the first replacement.
  EXPECT_EQ(host.changed_entries, (std::vector<std::string>{"PAL.$$$", "PAL.$$$"}));
  EXPECT_EQ(entries(), (std::vector<std::string>{"PAL.PAL"}));
  EXPECT_EQ(contents("PAL.PAL"), "new");
}

}  // namespace
