// SAVE and LOAD of Z4 files called directly: the layout byte for byte, the messages,
// files that LOAD refuses, saves that fail half way, names that would leave the
// current directory.
#include "files/object_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/file_dialogs.h"
#include "files/files_fixture.h"
#include "files/z4_image.h"
#include "support/file_size_limit.h"
#include "support/screen_checks.h"

namespace {

using files_testing::BufferSnapshot;
using files_testing::Record;
using files_testing::set_typed_name;
using files_testing::z4_file;
using testing_support::text_shows;

// Puts the file's contents into the object buffer, its fields and the display, as a
// successful LOAD would, without going through LOAD.
void put_in_buffer(const std::vector<std::uint8_t>& file) {
  using namespace files_testing;
  // Expects a well-formed file of at least 776 bytes that fits the buffer; nothing is checked
  // here. The whole file is copied, trailer included, and bytes behind it keep their old values.
  auto& buffer = core::storage().object_buffer;
  std::copy(file.begin(), file.end(), buffer.begin());
  const std::size_t n = file.size();
  // Words are stored low byte first: 4 and 5 give 0x0504 = 1284.
  const auto word_at = [&file](std::size_t offset) {
    return static_cast<std::uint16_t>(file[offset] | (file[offset + 1] << 8));
  };
  core::EditorState& state = core::state();
  // The trailer is found from the file's size, not by searching for the terminator. For the 2060
  // bytes of good_file the count is at 1286, the highlighted object at 1287, the words at 1288 and
  // 1290, and the palette from 1292.
  state.object_count = file[count_offset(n)];
  state.highlighted_object = file[highlighted_offset(n)];
  state.bytes_used = word_at(bytes_used_offset(n));
  state.spare_word = word_at(spare_word_offset(n));
  platform::set_palette_block(0, 256, file.data() + palette_offset(n));
}

// The message the test expects at row 22 once the routine has shown it.
void expect_message_at(files_testing::ScriptChecks& checks, host::Timeline& timeline, int column,
                       std::string text) {
  // Must be called before the screen is attached, because attaching installs the script as it
  // stands. The routine under test then blocks through its pauses while the check runs inside it.
  checks.add(timeline.ms(100),
             [column, text] { EXPECT_TRUE(text_shows(22, column, text)) << text; });
}

// Offsets used by the damaged cases: record marks at 1 and 259, size bytes at 2 and 260, pixels at
// 3 to 258 and 261 to 1284, terminator at 1285. Bytes used is 1284, or 0x0504, and the spare word
// has two different halves, so that swapped bytes would show.
const std::vector<std::uint8_t> good_file = z4_file({{1, 5}, {9, 7}}, 1, 0x1234);

class LoadObjectFile : public files_testing::DirectCall {};

TEST_F(LoadObjectFile, TakesRecordsFieldsAndPaletteButNotThePaletteBuffer) {
  harness.write_file("GOOD.Z4", good_file);
  expect_message_at(checks, script(), 20, "OK, FILE LOADED");
  start();
  // A value that is neither 0 nor part of the marks shows which bytes LOAD clears and which it
  // leaves alone.
  core::storage().object_buffer.fill(9);
  // The palette buffer gets a value of its own, so that a LOAD which filled it along with the
  // display would be noticed.
  core::storage().palette.fill(33);
  set_typed_name("GOOD");
  const std::uint64_t beeps = harness.beeps();

  files::load_object_file();

  const auto& buffer = core::storage().object_buffer;
  // The trailer stays in the buffer behind the records, as the comparison runs over the whole
  // file.
  EXPECT_TRUE(std::equal(good_file.begin(), good_file.end(), buffer.begin()));
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(good_file.size()),
                          buffer.begin() + 41000, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(buffer[41000], 9) << "only the first 41,000 bytes are cleared";
  EXPECT_EQ(core::state().object_count, 2);
  EXPECT_EQ(core::state().highlighted_object, 1);
  EXPECT_EQ(core::state().bytes_used, 258 + 1026);
  EXPECT_EQ(core::state().spare_word, 0x1234);
  EXPECT_TRUE(std::equal(good_file.begin() + files_testing::palette_offset(good_file.size()),
                         good_file.end(), platform::machine().vga.dac.begin()));
  EXPECT_TRUE(std::all_of(core::storage().palette.begin(), core::storage().palette.end(),
                          [](std::uint8_t b) { return b == 33; }));
  EXPECT_EQ(harness.beeps(), beeps);
  EXPECT_TRUE(testing_support::area_is(0, 166, 319, 199, core::frame_color))
      << "the bottom band is cleared at the end";
}

// Fills the records up to the limit: 20 x 1026 + 72 x 258 + 5 x 386 = 20520 + 18576 + 1930 =
// 41026. That makes 97 objects, so 96 highlights the last one.
std::vector<std::uint8_t> largest_buffer_file() {
  std::vector<Record> records(20, Record{9, 1});
  records.insert(records.end(), 72, Record{1, 2});
  records.insert(records.end(), 5, Record{2, 3});
  return z4_file(records, 96);
}

TEST(ObjectFileValid, AcceptsWhatSaveWrites) {
  EXPECT_TRUE(files::object_file_valid(z4_file({}))) << "an empty buffer, 776 bytes";
  EXPECT_TRUE(files::object_file_valid(good_file));
  for (int size_index = 1; size_index <= 9; ++size_index) {
    // 169 and 172 are the pixel values right beside the two marks 170 and 171, so the check must
    // refuse just those two and not a wider range.
    EXPECT_TRUE(files::object_file_valid(z4_file({{size_index, 169}, {size_index, 172}})))
        << size_index;
  }
  const std::vector<std::uint8_t> largest = largest_buffer_file();
  ASSERT_EQ(largest.size(), 41026u + 776u);
  EXPECT_TRUE(files::object_file_valid(largest)) << "bytes used 41,026";
}

struct DamagedCase {
  const char* what;
  std::vector<std::uint8_t> file;
};

// Takes the file by value, so that good_file itself stays whole for the other cases. The offset
// must lie inside the file.
std::vector<std::uint8_t> changed(std::vector<std::uint8_t> file, std::size_t offset,
                                  std::uint8_t value) {
  file[offset] = value;
  return file;
}

// Cuts the end off or pads it with zeros, depending on the size given.
std::vector<std::uint8_t> resized(std::vector<std::uint8_t> file, std::size_t size) {
  file.resize(size, 0);
  return file;
}

// Each entry starts from a valid file and breaks one rule where possible, so that a check dropped
// from the validation lets a case through.
std::vector<DamagedCase> damaged_files() {
  using namespace files_testing;
  const std::size_t n = good_file.size();
  // Inserting at 1285 moves the terminator to 1286. Bytes used is raised with it to 1285, or
  // 0x0505, where only the low byte changes, so the trailer agrees with the terminator and just
  // the walk over the records can find the extra byte.
  std::vector<std::uint8_t> stray = good_file;  // a byte between records and terminator
  stray.insert(stray.begin() + static_cast<std::ptrdiff_t>(terminator_offset(n)), 0);
  stray[bytes_used_offset(stray.size())] = static_cast<std::uint8_t>((258 + 1026 + 1) & 0xFF);
  return {
      {"empty", {}},
      {"a single byte", {0}},
      {"775 bytes", resized(z4_file({}), 775)},
      {"truncated by one byte", resized(good_file, n - 1)},
      {"truncated in the records", resized(good_file, 600)},
      {"oversized, 42,001 bytes", resized(good_file, 42001)},
      {"bytes used beyond 41,026", z4_file(std::vector<Record>(40, Record{9, 1}))},
      {"byte 0 not 0", changed(good_file, 0, 5)},
      {"size byte 0", changed(good_file, 2, 0)},
      {"size byte 10", changed(good_file, 2, 10)},
      {"size byte too large for the file", changed(good_file, 2, 9)},
      {"second size byte 10", changed(good_file, 260, 10)},
      {"separator missing", changed(good_file, 1, 0)},
      {"pixel 170", changed(good_file, 3, 170)},
      {"pixel 171", changed(good_file, terminator_offset(n) - 1, 171)},
      {"terminator missing", changed(good_file, terminator_offset(n), 0)},
      {"stray byte before the terminator", stray},
      {"count too high", changed(good_file, count_offset(n), 3)},
      {"count too low", changed(good_file, count_offset(n), 1)},
      {"highlighted beyond the last object", changed(good_file, highlighted_offset(n), 2)},
      {"highlighted in an empty buffer", changed(z4_file({}), highlighted_offset(776), 1)},
      {"count in an empty buffer", changed(z4_file({}), count_offset(776), 1)},
      {"bytes used one less", changed(good_file, bytes_used_offset(n), 3)},
      {"bytes used one more", changed(good_file, bytes_used_offset(n), 5)},
      {"bytes used high byte", changed(good_file, bytes_used_offset(n) + 1, 6)},
  };
}

TEST(LoadObjectFileRefuses, DamagedFilesChangeNothing) {
  for (const DamagedCase& c : damaged_files()) {
    SCOPED_TRACE(c.what);
    // The validation is asked directly as well, so a failure tells whether it or the LOAD around
    // it let the file pass.
    EXPECT_FALSE(files::object_file_valid(c.file));

    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    harness.write_file("BAD.Z4", c.file);
    expect_message_at(checks, harness.script(), 24, "ERROR !");
    files_testing::attach_editor_screen(harness);
    // The editor holds a valid set of objects, so that a LOAD which cleared or copied before it
    // had checked the file would be seen.
    put_in_buffer(good_file);
    // Lies beyond the 41,000 bytes that LOAD clears and beyond good_file, so a copy of the
    // oversized file would overwrite it.
    core::storage().object_buffer[41500] = 77;
    set_typed_name("BAD");
    // Taken after the last change to the buffer and before the call; from here on nothing but LOAD
    // can make the two snapshots differ.
    const BufferSnapshot before = BufferSnapshot::take();
    const std::uint64_t beeps = harness.beeps();

    files::load_object_file();

    EXPECT_TRUE(BufferSnapshot::take() == before);
    EXPECT_EQ(harness.beeps(), beeps + 1);
  }
}

TEST_F(LoadObjectFile, MissingNameSaysFileNotFoundWithoutBeep) {
  expect_message_at(checks, script(), 20, "FILE NOT FOUND");
  start();
  put_in_buffer(good_file);
  set_typed_name("NOPE");
  const BufferSnapshot before = BufferSnapshot::take();
  const std::uint64_t beeps = harness.beeps();

  files::load_object_file();

  EXPECT_TRUE(BufferSnapshot::take() == before);
  // A missing file is reported but does not count as an error that beeps, unlike a damaged one.
  EXPECT_EQ(harness.beeps(), beeps);
}

// Adds the directory listing, by which the tests see new files, temporary ones included.
class SaveObjectFile : public files_testing::DirectCall {
 protected:
  std::vector<std::string> listing() {
    return testing_support::directory_names(harness.directory());
  }
};

// The buffer is left as it is after start-up, without a 171 in it.
TEST_F(SaveObjectFile, WithoutTerminatorSaysErrorAndCreatesNoFile) {
  expect_message_at(checks, script(), 24, "ERROR !");
  start();
  set_typed_name("NEW");
  const std::vector<std::string> before = listing();
  const std::uint64_t beeps = harness.beeps();

  files::save_object_file();

  EXPECT_EQ(listing(), before);
  EXPECT_EQ(harness.beeps(), beeps + 1);
}

// SAVE writes the trailer behind the terminator inside the object buffer. A terminator
// so late that the trailer would not fit there is refused before anything is written:
// 41,226 is the first such offset (its last palette byte would land one past the
// buffer), 41,999 the last offset the search looks at.
TEST(SaveObjectFileRefuses, ATerminatorWithoutRoomForTheTrailer) {
  // The trailer takes 6 + 768 = 774 bytes behind the terminator. From 41,226 it would run to
  // offset 42,000, while the buffer ends at 41,999.
  for (const std::size_t terminator : {std::size_t{41226}, std::size_t{41999}}) {
    SCOPED_TRACE(terminator);
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    expect_message_at(checks, harness.script(), 24, "ERROR !");
    files_testing::attach_editor_screen(harness);
    auto& buffer = core::storage().object_buffer;
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    buffer[terminator] = core::buffer_terminator;
    // The fields and the last colour are set to values other than 0 because the buffer is filled
    // with zeros: a trailer written by mistake would otherwise leave no trace.
    core::state().object_count = 9;
    core::state().bytes_used = 0x4142;
    const std::uint8_t white[3] = {63, 63, 63};
    platform::set_palette_block(255, 1, white);
    set_typed_name("LATE");
    // A copy of the whole storage, not only of the buffer, so that a write running past the
    // buffer's end into its neighbours is caught too.
    const auto before = std::make_unique<core::Storage>(core::storage());
    const std::vector<std::string> listing = testing_support::directory_names(harness.directory());
    const std::uint64_t beeps = harness.beeps();

    files::save_object_file();

    EXPECT_EQ(std::memcmp(before.get(), &core::storage(), sizeof(core::Storage)), 0)
        << "nothing is written, in the buffer or past it";
    EXPECT_EQ(testing_support::directory_names(harness.directory()), listing);
    EXPECT_EQ(harness.beeps(), beeps + 1);
  }
}

TEST_F(SaveObjectFile, OneSixteenBySixteenObjectByteForByte) {
  expect_message_at(checks, script(), 18, "SUCCESSFULLY SAVED");
  start();
  auto& buffer = core::storage().object_buffer;
  buffer[1] = 170;
  buffer[2] = 1;
  // Pixels run from 0 to 99 and so stay clear of the marks 170 and 171, which would make the
  // record invalid.
  for (int i = 0; i < 256; ++i)
    buffer[static_cast<std::size_t>(3 + i)] = static_cast<std::uint8_t>(i % 100);
  buffer[259] = 171;
  core::state().object_count = 1;
  core::state().highlighted_object = 0;
  core::state().bytes_used = 258;
  // Two different bytes that are not 0 show that the word is saved, and in which order.
  core::state().spare_word = 0xBEEF;
  std::array<std::uint8_t, 768> palette;
  // Values go from 63 down to 0 and repeat, which keeps them within the 6 bits of the VGA;
  // anything larger could come back changed from the display.
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<std::uint8_t>(63 - i % 64);
  platform::set_palette_block(0, 256, palette.data());
  set_typed_name("LAYOUT");
  const std::vector<std::string> before = listing();
  const std::uint64_t beeps = harness.beeps();

  files::save_object_file();

  const auto file = files_testing::read_entry(harness.directory(), "LAYOUT.Z4");
  ASSERT_TRUE(file);
  // 1 leading byte + 258 for the record + 1 terminator + 6 bytes of fields + 768 of palette.
  ASSERT_EQ(file->size(), 1034u);
  EXPECT_EQ((*file)[0], 0);
  EXPECT_EQ((*file)[1], 170);
  EXPECT_EQ((*file)[2], 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ((*file)[static_cast<std::size_t>(3 + i)], i % 100) << i;
  const std::vector<std::uint8_t> trailer(file->begin() + 259, file->begin() + 266);
  // Terminator, count 1, highlighted 0, then 258 = 0x0102 as 2, 1 and 0xBEEF as 0xEF, 0xBE.
  EXPECT_EQ(trailer, (std::vector<std::uint8_t>{171, 1, 0, 2, 1, 0xEF, 0xBE}));
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file->begin() + 266));
  EXPECT_EQ(harness.beeps(), beeps);
  std::vector<std::string> expected = before;
  expected.push_back("LAYOUT.Z4");
  // The listing comes sorted, so the expected names have to be sorted again after the new one is
  // added.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing(), expected) << "no temporary file is left";
  EXPECT_EQ(core::state().bytes_used, 258) << "SAVE changes nothing in the editor state";
}

TEST_F(SaveObjectFile, SavedFileLoadsBackAndReplacesAnOldOne) {
  harness.write_file("SAME.Z4", z4_file({{4, 1}}));
  start();
  put_in_buffer(good_file);
  set_typed_name("SAME");
  files::save_object_file();
  // Comparing the whole file shows that nothing of the old one is left, neither in front nor as a
  // longer tail. A missing file would compare unequal too.
  EXPECT_EQ(files_testing::read_entry(harness.directory(), "SAME.Z4"), good_file);

  const BufferSnapshot saved = BufferSnapshot::take();
  // The buffer and the state are wiped, so that LOAD has to bring back the records and the fields.
  // The name is not set again; LOAD relies on SAVE having kept it.
  core::storage().object_buffer.fill(0);
  core::state() = core::EditorState{};
  files::load_object_file();
  const BufferSnapshot loaded = BufferSnapshot::take();
  // 1 + 258 + 1026 = 1285 bytes, the leading byte and both records.
  EXPECT_TRUE(std::equal(saved.buffer.begin(), saved.buffer.begin() + 1285, loaded.buffer.begin()));
  EXPECT_EQ(loaded.object_count, saved.object_count);
  EXPECT_EQ(loaded.highlighted_object, saved.highlighted_object);
  EXPECT_EQ(loaded.bytes_used, saved.bytes_used);
  EXPECT_EQ(loaded.spare_word, saved.spare_word);
  EXPECT_EQ(loaded.dac, saved.dac);
}

TEST_F(SaveObjectFile, RefusesABufferWhoseFieldsDisagree) {
  start();
  put_in_buffer(good_file);
  // The buffer holds two records and a terminator with room behind it, so the count is the one
  // thing SAVE can object to.
  core::state().object_count = 3;
  set_typed_name("LIES");
  const std::uint64_t beeps = harness.beeps();

  files::save_object_file();

  EXPECT_FALSE(files_testing::find_entry(harness.directory(), "LIES.Z4"));
  EXPECT_EQ(harness.beeps(), beeps + 1);
}

// One call of SAVE or LOAD with the message it must show. Column is where the text begins in row
// 22, and beeps is the number the call adds.
struct MessageCase {
  const char* what;
  const char* name;                     // the file name typed
  std::vector<std::uint8_t> in_buffer;  // put into the buffer first; empty: start-up buffer
  void (*routine)();
  int column;
  const char* text;
  int beeps;
};

// Every message of SAVE and LOAD stands for three pauses, then the bottom band is
// cleared; only the failures beep.
TEST(ObjectFileMessages, StandForThreePausesThenTheBandIsCleared) {
  // clang-format off
  const MessageCase cases[] = {
      {"SAVE succeeds", "FRESH", good_file, files::save_object_file, 18, "SUCCESSFULLY SAVED", 0},
      {"SAVE without terminator", "FRESH", {}, files::save_object_file, 24, "ERROR !", 1},
      {"LOAD succeeds", "GOOD", {}, files::load_object_file, 20, "OK, FILE LOADED", 0},
      {"LOAD of a missing name", "NOPE", {}, files::load_object_file, 20, "FILE NOT FOUND", 0},
      {"LOAD of a damaged file", "BAD", {}, files::load_object_file, 24, "ERROR !", 1},
  };
  // clang-format on
  constexpr host::Nanoseconds pause_ns = platform::pause_microseconds * 1000;
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    harness.write_file("GOOD.Z4", good_file);
    // Only byte 0 is wrong, which is enough for LOAD to refuse the file.
    harness.write_file("BAD.Z4", changed(good_file, 0, 5));
    expect_message_at(checks, harness.script(), c.column, c.text);
    // The first check comes at 100 ms and this one 3 pauses - 120 ms later, so 20 ms before three
    // pauses have passed since the script began.
    checks.add(harness.script().ms(3 * pause_ns / 1'000'000 - 120), [&c] {
      EXPECT_TRUE(text_shows(22, c.column, c.text)) << "still standing before the third pause ends";
    });
    files_testing::attach_editor_screen(harness);
    if (!c.in_buffer.empty()) put_in_buffer(c.in_buffer);
    set_typed_name(c.name);
    const std::uint64_t beeps = harness.beeps();
    // Read after all the set-up, so that only the routine itself is timed.
    const host::Nanoseconds start = harness.host()->now();

    c.routine();

    const host::Nanoseconds elapsed = harness.host()->now() - start;
    // At least three full pauses, and less than a fourth: the upper bound leaves room for drawing
    // and disk work but not for one pause too many.
    EXPECT_GE(elapsed, 3 * pause_ns);
    EXPECT_LT(elapsed, 4 * pause_ns);
    EXPECT_EQ(harness.beeps(), beeps + static_cast<std::uint64_t>(c.beeps));
    EXPECT_TRUE(testing_support::area_is(0, 166, 319, 199, core::frame_color));
  }
}

TEST(SaveObjectFileInterrupted, LeavesTheOldFileIntact) {
  const std::vector<std::uint8_t> old_file = z4_file({{5, 9}});
  // The file to be written has 2060 bytes. The limits stop it before the first byte, after one,
  // below the smallest valid size, right before the terminator at 1285, and one byte short of the
  // end.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{775}, rlim_t{1285}, rlim_t{2059}}) {
    SCOPED_TRACE(limit);
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    harness.write_file("OLD.Z4", old_file);
    expect_message_at(checks, harness.script(), 24, "ERROR !");
    files_testing::attach_editor_screen(harness);
    put_in_buffer(good_file);
    set_typed_name("OLD");
    const std::vector<std::string> before = testing_support::directory_names(harness.directory());
    const std::uint64_t beeps = harness.beeps();

    {
      // The limit holds for this block alone, so that the reading back and the next pass, which
      // writes OLD.Z4 again, are not affected by it.
      const testing_support::FileSizeLimit full_disk(limit);
      files::save_object_file();
    }

    // The old contents must survive each point of failure, which rules out writing straight into
    // the existing file.
    EXPECT_EQ(files_testing::read_entry(harness.directory(), "OLD.Z4"), old_file);
    EXPECT_EQ(testing_support::directory_names(harness.directory()), before)
        << "the temporary file is removed";
    EXPECT_EQ(harness.beeps(), beeps + 1);
  }
}

TEST_F(SaveObjectFile, TargetThatCannotBeReplacedIsAFailure) {
  // A file cannot take the place of a directory, so this SAVE fails at its last step, when the
  // data have already been written elsewhere.
  std::filesystem::create_directory(harness.directory() / "BUSY.Z4");
  start();
  put_in_buffer(good_file);
  set_typed_name("BUSY");
  const std::vector<std::string> before = listing();
  const std::uint64_t beeps = harness.beeps();

  files::save_object_file();

  EXPECT_TRUE(std::filesystem::is_directory(harness.directory() / "BUSY.Z4"));
  // The listing also shows that no temporary file stays behind after the failure.
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(harness.beeps(), beeps + 1);
}

// Names that would reach outside the current directory, each with a file planted where
// it would lead, so that a name which got through would show.
TEST(ObjectFileNames, NamesOutsideTheCurrentDirectoryFailLikeAnyOther) {
  // At most five digits, so that "../" and the number fit the eight positions of the name. Taking
  // the process number keeps tests that run side by side from sharing the file in the parent
  // directory.
  const std::string parent_name = std::to_string(getpid() % 100000);
  for (const std::string& typed : {"../" + parent_name, std::string("SUB/X"), std::string("SUB\\X"),
                                   std::string("C:X"), std::string("/TMP/X"), std::string("..")}) {
    SCOPED_TRACE(typed);
    files_testing::ScriptChecks checks;
    testing_support::Harness harness;
    const std::filesystem::path parent = harness.directory().parent_path();
    std::filesystem::create_directory(harness.directory() / "SUB");
    // In the order of the names typed: the parent directory, the subdirectory for both kinds of
    // slash, and a plain file whose name contains the colon.
    const std::filesystem::path planted[] = {parent / (parent_name + ".Z4"),
                                             harness.directory() / "SUB" / "X.Z4",
                                             harness.directory() / "C:X.Z4"};
    for (const auto& path : planted) {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fwrite(good_file.data(), 1, good_file.size(), file);
      std::fclose(file);
    }
    expect_message_at(checks, harness.script(), 20, "FILE NOT FOUND");
    // The script covers two calls in a row. LOAD's message is checked at 100 ms; the second check
    // falls at 800 ms, when LOAD has finished its three pauses and SAVE's message stands. LOAD
    // must therefore be called first.
    harness.script().ms(600);
    expect_message_at(checks, harness.script(), 24, "ERROR !");
    files_testing::attach_editor_screen(harness);
    // A valid object that differs from good_file: a LOAD that got through would change the
    // snapshot, and a SAVE that got through would change the planted file.
    put_in_buffer(z4_file({{3, 4}}));
    const BufferSnapshot before = BufferSnapshot::take();

    set_typed_name(typed);
    files::load_object_file();
    EXPECT_TRUE(BufferSnapshot::take() == before) << "LOAD read nothing";

    // The name is set anew for SAVE, so the test does not depend on what LOAD leaves in the name
    // buffer.
    set_typed_name(typed);
    files::save_object_file();
    for (const auto& path : planted) {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      ASSERT_NE(file, nullptr);
      // One byte more than good_file, so that a planted file which has grown is read as longer and
      // compares unequal.
      std::vector<std::uint8_t> bytes(good_file.size() + 1);
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
      std::fclose(file);
      EXPECT_EQ(bytes, good_file) << path << " was not written";
    }
    // This one lies outside the harness's own directory, so the test has to remove it itself at
    // the end of each pass.
    std::filesystem::remove(planted[0]);
  }
}

}  // namespace
