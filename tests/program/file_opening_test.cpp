// Files opened from outside the editor's dialogs: the FILE of the command line, opened in
// its folder once the title picture has closed, and files dropped on the editor screen,
// each opened as LOAD or F8 opens a file; the drops the editor lets go; the window title
// that names the open file.
#include "program/file_opening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "buffer/fixture.h"
#include "core/state.h"
#include "core/storage.h"
#include "data/pc_tables.h"
#include "files/files_fixture.h"
#include "files/foreign_pcx.h"
#include "files/object_file.h"
#include "files/picture_fixture.h"
#include "files/z4_image.h"
#include "host/start_file.h"
#include "platform/machine.h"
#include "support/case_name.h"
#include "support/editor_screen.h"
#include "support/screen_checks.h"

namespace {

using files_testing::display_shows;
namespace fs = std::filesystem;

using files_testing::Bytes;
using testing_support::PrintTo;
using testing_support::text_shows;

constexpr std::uint8_t left = platform::button_left;
constexpr int message_ms = files_testing::message_ms;

// Two objects, the second highlighted, and the palette of z4_file.
Bytes hero_objects() {
  return files_testing::z4_file({{1, 7}, {9, 12}}, 1);
}

std::array<std::uint8_t, 768> hero_palette() {
  const Bytes file = hero_objects();
  std::array<std::uint8_t, 768> palette{};
  std::copy(file.end() - 768, file.end(), palette.begin());
  return palette;
}

// A picture of colour 5 everywhere, its palette a ramp of 8-bit values.
Bytes flat_picture() {
  return Bytes(64000, 5);
}

files_testing::Palette8 ramp_palette() {
  files_testing::Palette8 palette{};
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(255 - i / 3);
  return palette;
}

Bytes picture_file() {
  return files_testing::write_foreign_pcx(flat_picture(), ramp_palette(), {});
}

// The palette of pal.pal, the editor palette of the tests.
std::array<std::uint8_t, 768> editor_palette() {
  std::array<std::uint8_t, 768> palette{};
  std::copy(data::vga_mode13h_palette.begin(), data::vga_mode13h_palette.end(), palette.begin());
  return palette;
}

// The display after start-up: the editor palette with the frame colour of the editor.
std::array<std::uint8_t, 768> start_palette() {
  std::array<std::uint8_t, 768> palette = editor_palette();
  palette[171 * 3] = 23;
  palette[171 * 3 + 1] = 30;
  palette[171 * 3 + 2] = 28;
  return palette;
}

// A Z4 file's bytes but for its palette, whose highlight colour steps on the display.
std::optional<Bytes> without_palette(std::optional<Bytes> file) {
  if (file && file->size() >= 768) file->resize(file->size() - 768);
  return file;
}

Bytes loaded_picture() {
  return Bytes(core::storage().picture.begin(), core::storage().picture.begin() + 64000);
}

std::string window_title() {
  return platform::machine().dos.application_title;
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

class OpeningFiles : public ::testing::Test {
 protected:
  host::Timeline& script() { return harness.script(); }
  fs::path here() const { return harness.directory(); }
  // A folder of its own beside the editor's, with the files a start needs.
  fs::path elsewhere() {
    const fs::path folder = here() / "elsewhere";
    if (!fs::exists(folder)) {
      fs::create_directory(folder);
      fs::copy_file(here() / "dorn.pcp", folder / "dorn.pcp");
      fs::copy_file(here() / "pal.pal", folder / "pal.pal");
    }
    return folder;
  }
  fs::path put_file(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    write_bytes(folder / name, bytes);
    return folder / name;
  }
  void start_with(const fs::path& file) { ASSERT_TRUE(host::start_with_file(file)); }
  void check(std::function<void()> what) { checks.add(script(), std::move(what)); }
  void press(const char* key) {
    EXPECT_TRUE(script().key(key)) << key;
    script().frames(3);
  }
  void expect_message(int column, std::string text) {
    script().ms(100);
    check([column, text] { EXPECT_TRUE(text_shows(22, column, text)) << text; });
    script().ms(message_ms);
  }
  void save_as(const char* name) {
    script().click(left, testing_support::save_item.x, testing_support::save_item.y).ms(100);
    script().type(name);
    script().key("Enter");
    script().ms(message_ms);
  }
  void run() {
    script().frames(3).end();
    ASSERT_EQ(harness.run(), 0);
    EXPECT_EQ(platform::machine().mouse.show_counter, 0) << "every hide has its show";
  }
  void expect_hero_loaded() {
    EXPECT_EQ(core::state().object_count, 2);
    EXPECT_EQ(core::state().highlighted_object, 1);
    EXPECT_EQ(core::bytes_used(), hero_objects().size() - 776);
    EXPECT_TRUE(display_shows(hero_palette()));
  }
  void expect_picture_loaded() {
    EXPECT_EQ(core::state().picture_loaded, 1);
    EXPECT_EQ(core::state().picture_palette, 0);
    EXPECT_EQ(loaded_picture(), flat_picture());
    EXPECT_TRUE(display_shows(files_testing::divided_by_4(ramp_palette())));
  }
  void expect_nothing_changed() {
    EXPECT_EQ(core::state().object_count, 0);
    EXPECT_EQ(core::bytes_used(), 0);
    EXPECT_EQ(core::state().picture_loaded, 0);
    EXPECT_TRUE(display_shows(start_palette()));
    EXPECT_EQ(window_title(), "");
  }

  files_testing::ScriptChecks checks;
  testing_support::Harness harness;
};

// --- The FILE of the command line ------------------------------------------------------

struct Place {
  const char* name;  // of the case
  bool other_folder;
  const char* file_name;
};

class StartFile : public OpeningFiles, public ::testing::WithParamInterface<Place> {
 protected:
  fs::path folder() { return GetParam().other_folder ? elsewhere() : here(); }
};

// The second name is one that DOS could not hold; the user named it, so it opens.
const Place z4_places[] = {
    {"HereUnderADosName", false, "HERO.Z4"},
    {"ElsewhereUnderALongName", true, "My hero sprites.z4"},
};

const Place pcx_places[] = {
    {"HereUnderADosName", false, "TITLE.PCX"},
    {"ElsewhereUnderALongName", true, "the title picture.Pcx"},
};

class StartObjects : public StartFile {};

TEST_P(StartObjects, LoadsAsLoadDoesInTheFilesFolder) {
  const fs::path file = put_file(folder(), GetParam().file_name, hero_objects());
  start_with(file);
  script().ms(100);
  check([] { EXPECT_TRUE(text_shows(22, 20, "OK, FILE LOADED")); });
  script().ms(message_ms);
  run();
  expect_hero_loaded();
  EXPECT_EQ(fs::current_path(), folder());
  EXPECT_EQ(window_title(), GetParam().file_name);
  EXPECT_EQ(harness.beeps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Places, StartObjects, ::testing::ValuesIn(z4_places),
                         testing_support::case_name<Place>);

// The screen after the FILE has opened is the screen after LOAD of it, to the pixel,
// and so is the screen after a drop of it.
TEST(OpenedFile, LeavesTheScreenThatLoadLeaves) {
  enum class Way { load, start_file, drop };
  const auto screen_after = [](Way way) {
    testing_support::Harness harness;
    const fs::path file = harness.directory() / "HERO.Z4";
    write_bytes(file, hero_objects());
    if (way == Way::start_file) {
      EXPECT_TRUE(host::start_with_file(file));
    }
    if (way == Way::load) {
      harness.script().click(left, testing_support::load_item.x, testing_support::load_item.y);
      harness.script().ms(100).type("HERO");
      harness.script().key("Enter");
    }
    if (way == Way::drop) harness.script().frames(2).drop(file.string());
    harness.script().ms(2 * message_ms).end();
    EXPECT_EQ(harness.run(), 0);
    EXPECT_EQ(core::state().object_count, 2);
    return testing_support::whole_screen();
  };
  const std::vector<std::uint8_t> loaded = screen_after(Way::load);
  EXPECT_TRUE(loaded == screen_after(Way::start_file)) << "opened from the command line";
  EXPECT_TRUE(loaded == screen_after(Way::drop)) << "dropped";
}

// SAVE writes a name the editor can hold, in the folder of the file, and the title names
// it; the file that was opened stays as it was.
TEST_F(OpeningFiles, SaveAfterOpeningFromAnotherFolderWritesIntoThatFolder) {
  const fs::path file = put_file(elsewhere(), "My hero sprites.z4", hero_objects());
  start_with(file);
  script().ms(message_ms + 100);
  save_as("NEW");
  run();
  EXPECT_EQ(without_palette(files_testing::read_entry(elsewhere(), "NEW.Z4")),
            without_palette(hero_objects()));
  EXPECT_FALSE(files_testing::find_entry(here(), "NEW.Z4"));
  EXPECT_EQ(files_testing::read_entry(elsewhere(), "My hero sprites.z4"), hero_objects());
  EXPECT_EQ(window_title(), "NEW.Z4");
}

class StartPicture : public StartFile {};

// Loaded as F8 loads a picture; then J shows it, P puts the editor's palette on and
// then the picture's again, read anew from the same file, and F9 takes an object of it.
TEST_P(StartPicture, LoadsAsF8DoesAndJPAndF9WorkOnIt) {
  const fs::path file = put_file(folder(), GetParam().file_name, picture_file());
  start_with(file);
  script().ms(100);
  check([] { EXPECT_TRUE(text_shows(22, 20, "OK, FILE LOADED")); });
  script().ms(message_ms);
  check([this] {
    expect_picture_loaded();
    EXPECT_EQ(fs::current_path(), folder());
  });
  press("j");
  check([] {
    const auto& memory = platform::machine().vga.memory;
    EXPECT_TRUE(std::all_of(memory.begin() + 320 * 40, memory.end(), [](std::uint8_t v) {
      return v == 5;
    })) << "the picture below the band";
  });
  press("Esc");
  press("p");
  check([] { EXPECT_TRUE(display_shows(editor_palette())); });
  press("p");
  check([] { EXPECT_TRUE(display_shows(files_testing::divided_by_4(ramp_palette()))); });
  // An object in the buffer, for the take screen to insert before.
  script().click(left, testing_support::put_item.x, testing_support::put_item.y).ms(message_ms);
  press("F9");
  script().click(left, 100, 100).frames(3);
  press("Space");
  run();
  ASSERT_EQ(core::state().object_count, 2);
  EXPECT_EQ(buffer_testing::stored_objects().at(0).pixels, Bytes(32 * 32, 5));
  EXPECT_EQ(window_title(), "") << "a picture is not the file of objects";
}

INSTANTIATE_TEST_SUITE_P(Places, StartPicture, ::testing::ValuesIn(pcx_places),
                         testing_support::case_name<Place>);

// --- Dropped files ---------------------------------------------------------------------

class DroppedObjects : public StartFile {};

// The file opens; the editor goes on working where it works.
TEST_P(DroppedObjects, LoadAsLoadDoesAndTheFolderStays) {
  const fs::path file = put_file(folder(), GetParam().file_name, hero_objects());
  script().frames(2).drop(file.string());
  expect_message(20, "OK, FILE LOADED");
  run();
  expect_hero_loaded();
  EXPECT_EQ(fs::current_path(), here());
  EXPECT_EQ(window_title(), GetParam().file_name);
}

INSTANTIATE_TEST_SUITE_P(Places, DroppedObjects, ::testing::ValuesIn(z4_places),
                         testing_support::case_name<Place>);

class DroppedPicture : public StartFile {};

TEST_P(DroppedPicture, LoadsAsF8DoesAndPReadsItsPaletteAgain) {
  const fs::path file = put_file(folder(), GetParam().file_name, picture_file());
  script().frames(2).drop(file.string());
  expect_message(20, "OK, FILE LOADED");
  check([this] { expect_picture_loaded(); });
  press("p");
  press("p");
  run();
  EXPECT_TRUE(display_shows(files_testing::divided_by_4(ramp_palette())));
  EXPECT_EQ(fs::current_path(), here());
}

INSTANTIATE_TEST_SUITE_P(Places, DroppedPicture, ::testing::ValuesIn(pcx_places),
                         testing_support::case_name<Place>);

// SAVE writes into the editor's folder, not the dropped file's; and a typed name still
// reaches only the editor's folder, where the dropped file is not.
TEST_F(OpeningFiles, AfterADropSaveAndLoadStayInTheEditorsFolder) {
  const fs::path file = put_file(elsewhere(), "HERO.Z4", hero_objects());
  script().frames(2).drop(file.string());
  script().ms(message_ms + 100);
  save_as("COPY");
  script().click(left, testing_support::load_item.x, testing_support::load_item.y).ms(100);
  script().type("HERO");
  script().key("Enter");
  expect_message(20, "FILE NOT FOUND");
  run();
  EXPECT_EQ(without_palette(files_testing::read_entry(here(), "COPY.Z4")),
            without_palette(hero_objects()));
  EXPECT_FALSE(files_testing::find_entry(elsewhere(), "COPY.Z4"));
  EXPECT_EQ(window_title(), "COPY.Z4");
}

// A RECOVER.Z4 from elsewhere is not the recovery copy of the editor's folder: when the
// objects come back to what it held, after another file was loaded, they differ from
// what the last LOAD left and this run's copy takes them. The editor's folder holds an
// earlier run's copy, which stays, so this run's is RECOVER1.Z4.
TEST_F(OpeningFiles, ARecoveryFileFromElsewhereIsNotTheCopyOfTheEditorsFolder) {
  const Bytes stale = files_testing::z4_file({{1, 3}});
  harness.write_file("RECOVER.Z4", stale);
  const fs::path away = put_file(elsewhere(), "RECOVER.Z4", hero_objects());
  const fs::path other = put_file(elsewhere(), "OTHER.Z4", files_testing::z4_file({{4, 9}}));
  script().frames(2).ms(message_ms);  // the start-up's message of the earlier copy
  script().drop(away.string()).ms(message_ms + 100);
  script().drop(other.string()).ms(message_ms + 100);
  EXPECT_TRUE(script().key("Ctrl+Z"));
  script().ms(message_ms + 31'000);
  run();
  EXPECT_EQ(core::state().object_count, 2) << "undo brought the first file's objects back";
  EXPECT_EQ(without_palette(files_testing::read_entry(here(), "RECOVER1.Z4")),
            without_palette(hero_objects()));
  EXPECT_EQ(files_testing::read_entry(here(), "RECOVER.Z4"), stale) << "the earlier copy";
}

// --- Files refused ---------------------------------------------------------------------

struct Refusal {
  const char* name;  // of the case
  const char* file_name;
  Bytes bytes;
  int column;
  const char* message;
};

std::vector<Refusal> refusals() {
  const Bytes good = hero_objects();
  Bytes damaged = good;
  damaged[damaged.size() - 774] = 3;  // a count that disagrees with the records
  const std::string text = "not a picture at all\n";
  return {
      {"DamagedObjects", "HERO.Z4", damaged, 24, "ERROR !"},
      {"TruncatedObjects", "HERO.Z4", Bytes(good.begin(), good.begin() + 300), 24, "ERROR !"},
      {"NoPicture", "PHOTO.PCX", Bytes(text.begin(), text.end()), 20, "NOT A PCX FILE"},
  };
}

class RefusedFile : public OpeningFiles, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFile, FromTheCommandLineWithTheProgramsMessageAndNothingChanged) {
  start_with(put_file(elsewhere(), GetParam().file_name, GetParam().bytes));
  script().ms(100);
  const Refusal refusal = GetParam();
  check([refusal] { EXPECT_TRUE(text_shows(22, refusal.column, refusal.message)); });
  script().ms(message_ms);
  run();
  expect_nothing_changed();
  EXPECT_EQ(harness.beeps(), 1u);
}

TEST_P(RefusedFile, DroppedWithTheProgramsMessageAndNothingChanged) {
  script().frames(2).drop(put_file(elsewhere(), GetParam().file_name, GetParam().bytes).string());
  expect_message(GetParam().column, GetParam().message);
  run();
  expect_nothing_changed();
  EXPECT_EQ(harness.beeps(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFile, ::testing::ValuesIn(refusals()),
                         testing_support::case_name<Refusal>);

// The kind is told by the name: good objects under another extension are no Z4 file.
TEST_F(OpeningFiles, ADroppedFileOfAnotherKindGetsLoadsErrorAndChangesNothing) {
  script().frames(2).drop(put_file(elsewhere(), "HERO.BAK", hero_objects()).string());
  expect_message(24, "ERROR !");
  run();
  expect_nothing_changed();
  EXPECT_EQ(harness.beeps(), 1u);
}

TEST(FileKind, IsToldByTheExtensionInAnyCase) {
  using program::FileKind;
  EXPECT_EQ(program::file_kind("HERO.Z4"), FileKind::objects);
  EXPECT_EQ(program::file_kind("hero.z4"), FileKind::objects);
  EXPECT_EQ(program::file_kind("a.b.Z4"), FileKind::objects);
  EXPECT_EQ(program::file_kind("TITLE.PCX"), FileKind::picture);
  EXPECT_EQ(program::file_kind("title.Pcx"), FileKind::picture);
  EXPECT_EQ(program::file_kind("HERO.Z4.txt"), FileKind::unknown);
  EXPECT_EQ(program::file_kind("Z4"), FileKind::unknown);
  EXPECT_EQ(program::file_kind("HERO.Z44"), FileKind::unknown);
}

// --- Drops let go ----------------------------------------------------------------------

// On the editor screen at rest every drop opens, whenever within a frame it comes: in the
// wait for the retrace, or in a look at the mouse and the keyboard after it.
TEST_F(OpeningFiles, EveryDropOnTheEditorScreenAtRestOpensWheneverItComes) {
  const fs::path file = put_file(here(), "HERO.Z4", hero_objects());
  constexpr int drops = 150;  // a tenth of a millisecond apart within the frame
  const host::Nanoseconds start = script().frames(2).now();
  for (int i = 0; i < drops; ++i) {
    script().wait_until(start + i * 1'000'000'000LL + i * 100'000LL).drop(file.string());
  }
  script().ms(1000);
  run();
  EXPECT_EQ(files::last_object_file_event().number, static_cast<std::uint32_t>(drops));
}

TEST_F(OpeningFiles, ADropOnThePaletteEditorIsIgnored) {
  const fs::path file = put_file(here(), "HERO.Z4", hero_objects());
  script().frames(2);
  press("Space");
  script().drop(file.string()).frames(10);
  press("Esc");
  check([] { EXPECT_FALSE(text_shows(22, 20, "LOADING FILE")); });
  script().ms(message_ms);
  run();
  expect_nothing_changed();
}

TEST_F(OpeningFiles, ADropWhileACommandIsAtWorkIsIgnored) {
  const fs::path file = put_file(here(), "HERO.Z4", hero_objects());
  script().click(left, testing_support::put_item.x, testing_support::put_item.y).ms(20);
  check([] { ASSERT_TRUE(text_shows(22, 17, "PUTING OBJECT TO THE")); });
  script().drop(file.string());
  script().ms(message_ms);
  run();
  EXPECT_EQ(core::state().object_count, 1) << "only what PUT stored";
  EXPECT_EQ(window_title(), "");
}

TEST(DroppedFile, ADropOnTheTitlePictureIsIgnored) {
  testing_support::Harness title_harness(testing_support::Harness::Title::keep);
  const fs::path file = title_harness.directory() / "HERO.Z4";
  write_bytes(file, hero_objects());
  title_harness.script().frames(5).drop(file.string()).frames(5);
  title_harness.script().key("Enter");
  title_harness.script().ms(message_ms);
  title_harness.script().end();
  ASSERT_EQ(title_harness.run(), 0);
  EXPECT_EQ(core::state().object_count, 0);
  EXPECT_EQ(window_title(), "");
}

// LOAD is off in repair mode, F8 is not.
TEST_F(OpeningFiles, InRepairModeADroppedZ4IsIgnoredAndAPictureLoads) {
  const fs::path objects = put_file(here(), "HERO.Z4", hero_objects());
  const fs::path picture = put_file(here(), "TITLE.PCX", picture_file());
  script().click(left, testing_support::put_item.x, testing_support::put_item.y).ms(message_ms);
  script().click(left, testing_support::repair_item.x, testing_support::repair_item.y);
  script().ms(message_ms);
  check([] { ASSERT_EQ(core::state().repair_mode, 1); });
  script().drop(objects.string()).ms(message_ms);
  script().drop(picture.string()).ms(message_ms);
  run();
  EXPECT_EQ(core::state().object_count, 1);
  EXPECT_EQ(core::state().repair_mode, 1);
  EXPECT_EQ(core::state().picture_loaded, 1);
}

TEST_F(OpeningFiles, OfFilesDroppedTogetherTheFirstOpens) {
  const fs::path first = put_file(here(), "FIRST.Z4", hero_objects());
  const fs::path second = put_file(here(), "SECOND.Z4", files_testing::z4_file({{1, 3}}));
  script().frames(2).drop(first.string()).drop(second.string());
  script().ms(2 * message_ms);
  run();
  EXPECT_EQ(core::state().object_count, 2);
  EXPECT_EQ(window_title(), "FIRST.Z4");
}

// --- The command line's checks ---------------------------------------------------------

TEST_F(OpeningFiles, AStartFileIsCheckedBeforeAnythingStarts) {
  const fs::path objects = put_file(here(), "HERO.Z4", hero_objects());
  const fs::path other = put_file(here(), "notes.txt", hero_objects());
  fs::create_directory(here() / "folder.z4");
  struct Case {
    fs::path file;
    bool good;
    std::string told;
  };
  const Case cases[] = {
      {objects, true, ""},
      {here() / "MISSING.Z4", false, ": no such file\n"},
      {other, false, ": not a Z4 file or a PCX picture (.Z4, .pcx)\n"},
      {here() / "folder.z4", false, ": not a file\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(host::check_start_file(c.file), c.good) << c.file;
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, c.good ? "" : "vgasprite: " + c.file.string() + c.told);
  }
}

}  // namespace
