// vgasprite info: what each file is and holds; status 1 for one the editor refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "cli/aseprite_builder.h"
#include "cli/png_reader.h"
#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "support/case_name.h"

namespace {

using namespace cli_testing;

// One row of the table behind the info tests. The name field also names the generated test, and a
// status of 0 or 1 decides which output stream is compared.
struct InfoCase {
  std::string name;
  std::string file;
  // A function and not the bytes themselves, so that a file is built only when its own case runs;
  // dorn needs a temporary directory and a file on disk for that.
  std::function<Bytes()> bytes;
  int status;
  // All that is told after "FILE: ", on standard output, or on standard error for a
  // refusal; SIZE stands for the size of the file.
  std::string shown;
};

class Info : public ::testing::TestWithParam<InfoCase> {};

// Writes the bytes of the case under its file name in a fresh directory, runs info on that one
// file and compares the whole text of one stream, so an extra or missing line fails too.
TEST_P(Info, TellsWhatTheFileIsAndHolds) {
  ToolDirectory dir;
  const Bytes bytes = GetParam().bytes();
  dir.write(GetParam().file, bytes);
  const ToolRun run = dir.run("info " + GetParam().file);
  EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
  std::string told = GetParam().shown;
  // Only the first SIZE is replaced, and a text without one stays as it is. A 300-byte file would
  // turn "SIZE bytes" into "300 bytes".
  if (const auto size = told.find("SIZE"); size != std::string::npos) {
    told.replace(size, 4, std::to_string(bytes.size()));
  }
  const std::string& shown = GetParam().status == 0 ? run.out : run.err;
  // A refusal carries the name of the program before that of the file, a description only the
  // file. The inner parentheses are needed: + binds tighter than ?:, so without them the joined
  // text would become part of the last branch.
  EXPECT_EQ(shown, (GetParam().status == 0 ? "" : "vgasprite: ") + GetParam().file + ": " + told);
}

// Goes through a directory of its own to read the built picture with the same helper as the other
// files. copy_file throws when the picture is absent, which fails this case alone. The length is
// taken from the bytes read, hence SIZE in the expected text.
Bytes dorn() {
  ToolDirectory dir;
  std::filesystem::copy_file(VGASPRITE_BUILD_DATA_DIR "/dorn.pcp", dir.path("d.pcp"));
  return dir.read("d.pcp");
}

// The accepted kinds expect status 0 and the two damaged files and the unknown one status 1. A new
// kind needs only a row here, with a name no other row has.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Info,
    ::testing::Values(
        InfoCase{"ObjectFile", "t.Z4",
                 [] {
                   // Size index 1 is 16x16 and 9 is 32x32. Each object takes two bytes more than
                   // its pixels: 2 * (2 + 256) + (2 + 1024) = 1542 bytes used. Neighbours of one
                   // size are told as a range, here 0-1.
                   return z4_of({1, 1, 9}, 1);
                 },
                 0,
                 "Z4 object file, 3 objects, highlighted 1, 1542 bytes used\n"
                 "  objects: 0-1 16x16, 2 32x32\n"
                 "  palette: 256 entries of 6 bits, 64 distinct colours\n"},
        InfoCase{"EmptyObjectFile", "e.Z4", [] { return z4_of({}); }, 0,
                 "Z4 object file, 0 objects, highlighted 0, 0 bytes used\n"
                 "  palette: 256 entries of 6 bits, 64 distinct colours\n"},
        InfoCase{"DamagedObjectFile", "bad.Z4",
                 [] {
                   Bytes file = z4_of({1});
                   // Offset 2 holds the size index of the first object; 12 is outside 1..9, and
                   // the message must name both the object and the offset.
                   file[2] = 12;
                   return file;
                 },
                 1, "damaged Z4 file: object 0 has a size index outside 1..9 at offset 2\n"},
        InfoCase{"ExitPicture", "dorn.pcp", dorn, 0,
                 "PCP packed picture, 320x200 with a palette of 8 bits, SIZE bytes, unpacks in "
                 "place\n  first word 0x27BE: start-up takes it as dorn.pcp\n"},
        InfoCase{"ShortPalette", "pal.pal", [] { return Bytes(300, 5); }, 0,
                 "palette of the program (raw 6-bit R, G, B), read as 6-bit: no byte is above 63, "
                 "300 bytes: entries from 100 on are black\n"
                 "  palette: 256 entries of 6 bits, 2 distinct colours\n"},
        InfoCase{"JascPalette", "j.pal",
                 [] {
                   // The count line says 1, so one entry is told and not a palette filled up to
                   // 256. The singular "entry" and "colour" are checked along with it.
                   const std::string text = "JASC-PAL\r\n0100\r\n1\r\n255 0 0\r\n";
                   return Bytes(text.begin(), text.end());
                 },
                 0, "JASC-PAL palette\n  palette: 1 entry of 8 bits, 1 distinct colour\n"},
        InfoCase{"LongFont", "char.chr", [] { return Bytes(3000, 0); }, 0,
                 "font table, 256 characters of 8x8 (3000 bytes: the first 2048 are the font)\n"},
        InfoCase{"Png", "s.png",
                 [] {
                   // 32x16 can be cut into cells of an object size, such as two of 16x16, so the
                   // line about a sheet is expected. The 40x20 picture further down has no such
                   // cells and gets no second line.
                   return indexed_png_of(32, 16, {{0, 0, 0}, {9, 9, 9}},
                                         std::vector<std::uint8_t>(512, 1));
                 },
                 0,
                 "PNG picture, 32x16, indexed with 2 palette entries\n"
                 "  converts to a sheet of objects\n"},
        InfoCase{"ObjectFileWithASpareWord", "s.Z4",
                 [] {
                   Bytes file = z4_of({4});
                   // The word lies just before the 768 palette bytes at the end, low byte first:
                   // 0x34 and 0x12 make 0x1234, which is 4660. It is counted from the end because
                   // the objects before it vary in length.
                   file[file.size() - 770] = 0x34;
                   file[file.size() - 769] = 0x12;
                   return file;
                 },
                 0,
                 "Z4 object file, 1 object, highlighted 0, 386 bytes used\n"
                 "  objects: 0 16x24\n  spare word: 4660\n"
                 "  palette: 256 entries of 6 bits, 64 distinct colours\n"},
        InfoCase{"PngOfNoUse", "n.png",
                 [] {
                   return indexed_png_of(40, 20, {{0, 0, 0}, {9, 9, 9}},
                                         std::vector<std::uint8_t>(800, 1));
                 },
                 0, "PNG picture, 40x20, indexed with 2 palette entries\n"},
        // Its width takes cells of 16 or 24, but no height of an object divides 20.
        InfoCase{"PngOfCellsOfOneWayOnly", "w.png",
                 [] {
                   // 960 samples are 48 * 20; the helper gets one index for each pixel, so a
                   // change of the size must change this count too.
                   return indexed_png_of(48, 20, {{0, 0, 0}, {9, 9, 9}},
                                         std::vector<std::uint8_t>(960, 1));
                 },
                 0, "PNG picture, 48x20, indexed with 2 palette entries\n"},
        InfoCase{"TrueColourScreenPicture", "rgb.png",
                 [] {
                   // Three samples for each of the 320 * 200 = 64000 pixels. The size is that of a
                   // full screen, which is why a conversion to PCX or PCP is offered although the
                   // picture has no palette.
                   const std::vector<std::uint8_t> samples(3 * 64000, 77);
                   return png_of(320, 200, PNG_FORMAT_RGB, samples.data());
                 },
                 0, "PNG picture, 320x200, true colour\n  converts to a PCX or PCP picture\n"},
        InfoCase{"RawPaletteOf8Bits", "vga8.pal", [] { return Bytes(768, 200); }, 0,
                 "raw palette of 8-bit R, G, B, read as 8-bit: a byte is above 63\n"
                 "  palette: 256 entries of 8 bits, 1 distinct colour\n"},
        InfoCase{"IndexedAseprite", "a.aseprite",
                 [] {
                   AseBuilder file(16, 24, 8, 3);
                   file.new_frame();
                   // Five entries of three bytes each make the 15 values. The frame is 16x24, a
                   // size of an object, so each of the two frames imports as one object without
                   // further options.
                   file.palette(5, 0, std::vector<std::uint8_t>(15, 90));
                   file.layer({"only"});
                   file.cel(0, 0, 0, 16, 24, AseBytes(384, 1), AseCel::zlib);
                   file.new_frame();
                   // The second frame has no pixels of its own but points to the cel of frame 0,
                   // so a valid link must count as a full frame.
                   file.linked_cel(0, 0);
                   return file.bytes();
                 },
                 0,
                 "Aseprite file, 2 frames of 16x24, indexed with 5 palette entries, transparent "
                 "index 3\n  imports as 2 objects, one a frame\n"},
        InfoCase{"WideRgbaAseprite", "w.ase",
                 [] {
                   // A frame 48 wide is no single object, so the text asks for --size to tell how
                   // it is to be cut.
                   AseBuilder file(48, 16, 32);
                   file.new_frame();
                   file.layer({"only"});
                   return file.bytes();
                 },
                 0,
                 "Aseprite file, 1 frame of 48x16, true colour\n"
                 "  imports with --size, each frame cut into objects\n"},
        InfoCase{"DamagedAseprite", "d.aseprite",
                 [] {
                   AseBuilder file(16, 16);
                   file.new_frame();
                   file.layer({"only"});
                   // The file has frame 0 only, so the link to frame 1 finds no cel and the whole
                   // file is refused.
                   file.linked_cel(0, 1);
                   return file.bytes();
                 },
                 1,
                 "is damaged: the linked cel of frame 0 links to frame 1, which has no cel of its "
                 "own\n"},
        InfoCase{"Unknown", "notes.txt", [] { return Bytes(10, 'x'); }, 1,
                 "not a file of the editor (.Z4, .pcx, .pcp, .pal, .gpl, .hex, .chr, .png, "
                 ".aseprite)\n"}),
    testing_support::case_name<InfoCase>);

TEST(Info, GoesOnAfterARefusedFileAndEndsWithStatusOne) {
  ToolDirectory dir;
  dir.write("a.Z4", z4_of({1}));
  // Ten bytes are below the 776 of an empty file, so the length alone is reason to refuse it.
  dir.write("b.Z4", Bytes(10, 0));
  dir.write("c.Z4", z4_of({9}));
  const ToolRun run = dir.run("info a.Z4 b.Z4 c.Z4");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("a.Z4: Z4 object file, 1 object,"), std::string::npos);
  EXPECT_NE(run.out.find("c.Z4: Z4 object file, 1 object,"), std::string::npos);
  // Compared whole, so the good files may leave nothing on standard error.
  EXPECT_EQ(run.err, "vgasprite: b.Z4: too short for a Z4 file (an empty one has 776 bytes)\n");
}

// Inputs that are no regular file are refused at once, without waiting for a FIFO's
// writer or reading a device without end; the files after them are still told of.
TEST(Info, RefusesWhatIsNoRegularFileWithoutWaiting) {
  ToolDirectory dir;
  dir.write("a.Z4", z4_of({1}));
  // Mode 0600 lets the owner read it, so a refusal comes from its kind and not from its
  // permissions.
  ASSERT_EQ(::mkfifo(dir.path("stray.Z4").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path("folder.Z4"));
  // The good file comes last: it is reached only if none of the three before it blocks or ends the
  // run.
  const ToolRun run = dir.run("info stray.Z4 folder.Z4 /dev/zero a.Z4");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("a.Z4: Z4 object file, 1 object,"), std::string::npos) << run.out;
  // The refusals come in the order of the arguments, and a folder has a wording of its own.
  EXPECT_EQ(run.err,
            "vgasprite: stray.Z4: not a regular file\n"
            "vgasprite: folder.Z4: is a directory\n"
            "vgasprite: /dev/zero: not a regular file\n");
}

}  // namespace
