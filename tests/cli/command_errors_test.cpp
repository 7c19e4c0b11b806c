// Bad input and wrong usage of the subcommands: one line on standard error naming the
// file, exit status 1 (2 with the usage for wrong usage), and no output file written,
// nor an existing one destroyed.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>

#include "cli/aseprite_builder.h"
#include "cli/png_reader.h"
#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "pictures/pcp_stream.h"
#include "support/case_name.h"

namespace {

using namespace cli_testing;

// Builds a stream of full length, so the refusal can come from its layout and not from its size.
// The loop counts 511 unpacked bytes a run: 20 runs give 10220, and 54548 literals fill the rest
// up to 64768, which is 64000 pixels and 768 palette bytes. So much output from so few input bytes
// at the start puts the writing ahead of the reading when both share one buffer.
Bytes pcp_that_overtakes_its_input() {
  pictures_testing::PcpStream stream;
  std::size_t written = 0;
  // The step of 511 has to match what one such run unpacks to, or the total would miss 64768 and
  // another error could come first.
  for (int k = 0; k < 20; ++k, written += 511) stream.run(7, 255, 9);
  for (; written < 64768; ++written) stream.literal(static_cast<std::uint8_t>(written));
  return stream.bytes();
}

// Fills every channel with 90, so an RGB picture comes out grey too. The buffer must have exactly
// the size the format implies, since png_of gets a bare pointer and no length: 16 x 16 in RGB at
// one byte a sample is 768 bytes.
Bytes grey_png(int width, int height, png_uint_32 format, int bytes_a_sample) {
  const std::vector<std::uint8_t> samples(
      static_cast<std::size_t>(width * height * bytes_a_sample * PNG_IMAGE_PIXEL_CHANNELS(format)),
      90);
  return png_of(width, height, format, samples.data());
}

// A PNG whose header claims 5000 x 5000 pixels, its header checksum mended.
Bytes huge_png() {
  // Starts from a sound 1 x 1 picture and changes the header alone. The pixel data stays that of
  // one pixel, so the expected message depends on the reader judging the size from the header.
  Bytes png = grey_png(1, 1, PNG_FORMAT_GRAY, 1);
  // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, both with the high byte
  // first. 5000 is 0x1388, so the last two bytes become 0x13 and 0x88.
  for (const std::size_t at : {16u, 20u}) {
    png[at] = 0;
    png[at + 1] = 0;
    png[at + 2] = 5000 >> 8;
    png[at + 3] = 5000 & 0xFF;
  }
  // The checksum covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12. It has
  // to be taken after the sizes are changed; a stale one would make the file a damaged PNG and not
  // a large one.
  const uLong crc = crc32(0, png.data() + 12, 17);
  // The checksum is stored at bytes 29 to 32, high byte first: the shifts are 24, 16, 8 and 0.
  for (int k = 0; k < 4; ++k)
    png[29 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
  return png;
}

// Gives 512 pixels of 512 different colours, 64 reds by 8 greens; pixel 65 is (4, 4, 0). The
// values are multiples of 4, so the colours stay distinct even when cut down to 6 bits a channel,
// and the count remains above the limit of 254.
Bytes many_colours_png() {
  std::vector<std::uint8_t> samples;
  for (int k = 0; k < 16 * 32; ++k) {
    samples.push_back(static_cast<std::uint8_t>((k % 64) * 4));
    samples.push_back(static_cast<std::uint8_t>((k / 64) * 4));
    samples.push_back(0);
  }
  return png_of(16, 32, PNG_FORMAT_RGB, samples.data());
}

// A 16 x 16 file of two frames, the second's cel linked to the first's.
Bytes two_frame_aseprite() {
  // The order of calls shapes the file: the layer goes into the first frame ahead of the cel that
  // refers to it, and the cel comes before the frame that links to it. The 256 bytes are one
  // colour index for each of the 16 x 16 pixels.
  AseBuilder file(16, 16);
  file.new_frame();
  file.layer({"only"});
  file.cel(0, 0, 0, 16, 16, AseBytes(256, 4), AseCel::zlib);
  file.new_frame();
  file.linked_cel(0, 0);
  return file.bytes();
}

// The first frame's first chunk (the layer) begins at 144, the cel's data after it.
Bytes aseprite_with(const std::function<void(Bytes&)>& damage) {
  // The damage is done to the finished bytes, so nothing corrects sizes or counts afterwards.
  // Offsets follow from the format: a file header of 128 bytes, then a frame header of 16, which
  // puts the first chunk at 144.
  Bytes file = two_frame_aseprite();
  damage(file);
  return file;
}

// Unlike aseprite_with, this lets the builder write the fault, so the sizes around it still agree
// and the reader gets as far as the cel or the layer. The callback may add no cel at all, as the
// tilemap case does.
Bytes aseprite_of_one_cel(const std::function<void(AseBuilder&)>& cels, unsigned layer_type = 0) {
  AseBuilder file(16, 16);
  file.new_frame();
  file.layer({"only", true, layer_type});
  cels(file);
  return file.bytes();
}

// One failing command with the files it needs. The test puts good.Z4 and kept.png in the same
// directory, so a case may use these without writing them.
struct BadCase {
  std::string name;
  // Runs before the directory is listed, so what it writes counts as input and not as output left
  // behind.
  std::function<void(const ToolDirectory&)> files;
  // The arguments as typed in a shell: the tag of two lines relies on the shell to expand its
  // $(printf ...).
  std::string words;
  std::string file;     // named in the message
  // Need not be the whole text: it is searched for anywhere after the prefix, so a case can leave
  // out details.
  std::string message;  // what follows "vgasprite: FILE: "
};

// The parameterised tests register as Files/BadInput. The plain TEST(BadInput, ...) further down
// therefore forms a suite of its own and need not use this fixture.
class BadInput : public ::testing::TestWithParam<BadCase> {};

// Runs one command and compares the directory before and after it. Comparing whole listings
// catches an output under any name, not just the one the command asked for.
TEST_P(BadInput, OneLineStatusOneAndNoOutput) {
  ToolDirectory dir;
  // Two objects, numbered 0 and 1: the cases that expect "holds objects 0..1" count on this.
  dir.write("good.Z4", z4_of({1, 1}));
  GetParam().files(dir);
  // An output of the same name from before stays as it was.
  dir.write("kept.png", std::string("an older file"));
  // Has to be taken after the inputs and kept.png are written, or they would show up as
  // differences.
  const std::vector<std::string> before = dir.names();
  const ToolRun run = dir.run(GetParam().words);
  EXPECT_EQ(run.status, 1);
  const std::string prefix = "vgasprite: " + GetParam().file + ": ";
  EXPECT_TRUE(run.err.starts_with(prefix)) << run.err;
  // The search starts behind the prefix, so words in the file's name cannot pass for the message.
  EXPECT_NE(run.err.find(GetParam().message, prefix.size()), std::string::npos) << run.err;
  // One line break in all, and by the next check it is the last character, so the message is
  // exactly one line.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n"));
  // Fails both when a file appears and when one is lost.
  EXPECT_EQ(dir.names(), before);
  // The listing would not show an older file overwritten in place, so its content is compared as
  // well. This matters for the cases that export to kept.png, such as DamagedZ4.
  EXPECT_EQ(dir.text("kept.png"), "an older file");
}

// For cases that need no file of their own: they use good.Z4, or the absence of a file is the
// point.
const auto nothing = [](const ToolDirectory&) {};

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(
        BadCase{"NotAPng",
                [](const ToolDirectory& d) { d.write("junk.png", std::string("GIF89a...")); },
                "import junk.png kept.Z4 --size 16x16", "junk.png", "not a PNG file"},
        BadCase{"TruncatedPng",
                [](const ToolDirectory& d) {
                  Bytes png = grey_png(16, 16, PNG_FORMAT_RGB, 1);
                  // The first half still holds the 8 signature bytes, so the file is recognised as
                  // a PNG and fails as a damaged one, unlike junk.png above.
                  png.resize(png.size() / 2);
                  d.write("cut.png", png);
                },
                "import cut.png out.Z4 --size 16x16", "cut.png", "damaged PNG"},
        BadCase{"WrongSizeForAPicture",
                [](const ToolDirectory& d) {
                  // A sound indexed picture of 32 x 20 = 640 pixels, so nothing but its size is
                  // left to refuse.
                  d.write("small.png",
                          indexed_png_of(32, 20, {{1, 2, 3}}, std::vector<std::uint8_t>(640, 0)));
                },
                "convert small.png out.pcp", "small.png", "must be 320 x 200"},
        BadCase{"HugePng", [](const ToolDirectory& d) { d.write("huge.png", huge_png()); },
                "import huge.png out.Z4 --size 16x16", "huge.png", "too large a picture"},
        BadCase{"TooManyColoursWithoutAPalette",
                [](const ToolDirectory& d) { d.write("many.png", many_colours_png()); },
                "import many.png out.Z4 --size 16x16", "many.png", "more than 254 colours"},
        BadCase{
            "SheetNotDivisible",
            [](const ToolDirectory& d) { d.write("odd.png", grey_png(40, 16, PNG_FORMAT_RGB, 1)); },
            "import odd.png out.Z4 --size 16x16", "odd.png",
            "a sheet of 40 x 16 does not divide into cells of 16x16"},
        BadCase{"DamagedZ4",
                [](const ToolDirectory& d) {
                  Bytes file = z4_of({1, 1});
                  // The file holds two objects and this byte belongs to their count, so the count
                  // no longer fits the rest of the file. It is addressed from the end, where it
                  // does not depend on the size of the objects before it.
                  file[file.size() - 774] = 3;
                  d.write("bad.Z4", file);
                },
                "export bad.Z4 kept.png", "bad.Z4", "damaged Z4 file: the object count"},
        BadCase{"Z4WithAReservedPixel",
                [](const ToolDirectory& d) {
                  Bytes file = z4_of({1});
                  file[40] = 170;
                  d.write("bad.Z4", file);
                },
                "export bad.Z4 out.gif", "bad.Z4", "reserved colour"},
        BadCase{"EmptyZ4", [](const ToolDirectory& d) { d.write("empty.Z4", z4_of({})); },
                "export empty.Z4 out.png", "empty.Z4", "holds no objects"},
        BadCase{"PcpNotInPlace",
                [](const ToolDirectory& d) { d.write("late.pcp", pcp_that_overtakes_its_input()); },
                "convert late.pcp out.png", "late.pcp", "does not unpack in place"},
        BadCase{"MissingInput", nothing, "export missing.Z4 out.png", "missing.Z4",
                "cannot open: No such file or directory"},
        BadCase{
            "MissingPalette",
            [](const ToolDirectory& d) { d.write("s.png", grey_png(16, 16, PNG_FORMAT_RGB, 1)); },
            "import s.png out.Z4 --size 16x16 --palette none.pal", "none.pal", "cannot open"},
        BadCase{"OutputInAMissingDirectory", nothing, "export good.Z4 nowhere/out.png",
                "nowhere/out.png", "cannot write: No such file or directory"},
        BadCase{"GifRangeBeyondTheObjects", nothing, "export good.Z4 out.gif --to 2", "good.Z4",
                "holds objects 0..1"},
        BadCase{"ShortFont", [](const ToolDirectory& d) { d.write("f.chr", Bytes(100, 1)); },
                "convert f.chr out.png", "f.chr", "too short for a font"},
        BadCase{"BadJascLine",
                [](const ToolDirectory& d) {
                  d.write("j.pal", std::string("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 five 6\r\n"));
                },
                "convert j.pal out.gpl", "j.pal", "line 5: not three values 0..255"},
        BadCase{"TruncatedAseprite",
                [](const ToolDirectory& d) {
                  Bytes file = two_frame_aseprite();
                  // The last three bytes belong to the second frame, so frame 0 is still whole and
                  // the message must name frame 1; frames are numbered from 0.
                  file.resize(file.size() - 3);
                  d.write("cut.aseprite", file);
                },
                "import cut.aseprite out.Z4", "cut.aseprite",
                "is damaged: frame 1 runs past the end of the file"},
        BadCase{"AsepriteHeaderOnly",
                [](const ToolDirectory& d) {
                  Bytes file = two_frame_aseprite();
                  // Keeps the 128 bytes of the file header and two of the 16 bytes of the first
                  // frame's header.
                  file.resize(130);
                  d.write("short.ase", file);
                },
                "import short.ase out.Z4", "short.ase", "is damaged: frame 0 ends too soon"},
        BadCase{"AsepriteFrameNotAFrame",
                [](const ToolDirectory& d) {
                  // The frame starts at 128 with four bytes of size, and its magic number 0xF1FA
                  // follows, low byte first. Byte 132 is the 0xFA.
                  d.write("f.ase", aseprite_with([](Bytes& b) { b[132] = 0; }));
                },
                "import f.ase out.Z4", "f.ase", "is damaged: frame 0 does not begin as a frame"},
        BadCase{"AsepriteChunkPastItsFrame",
                [](const ToolDirectory& d) {
                  // The chunk's size is stored at 144, low byte first, so 0x7F in its second byte
                  // makes it at least 32512, far more than this small frame holds.
                  d.write("c.ase", aseprite_with([](Bytes& b) { b[145] = 0x7F; }));
                },
                "import c.ase out.Z4", "c.ase",
                "is damaged: a chunk of frame 0 runs past its frame"},
        BadCase{"AsepriteDepth",
                [](const ToolDirectory& d) {
                  // Byte 12 is the low byte of the colour depth; Aseprite files use 8, 16 or 32
                  // bits.
                  d.write("d.ase", aseprite_with([](Bytes& b) { b[12] = 24; }));
                },
                "import d.ase out.Z4", "d.ase", "is damaged: a colour depth of 24 bits"},
        BadCase{"AsepriteCanvasTooLarge",
                [](const ToolDirectory& d) {
                  // Bytes 9 and 11 are the high bytes of the width and the height. 16 becomes
                  // 0xFF10 = 65296 both ways, more than four thousand million pixels, in a file
                  // that is otherwise unchanged.
                  d.write("big.ase", aseprite_with([](Bytes& b) {
                            b[9] = 0xFF;
                            b[11] = 0xFF;
                          }));
                },
                "import big.ase out.Z4", "big.ase", "more pixels than vgasprite reads"},
        BadCase{"AsepriteDamagedZlibCel",
                [](const ToolDirectory& d) {
                  // The compressed stream is complete but unpacks to 255 bytes, one short of 16 x
                  // 16. The error is found by comparing lengths, not by zlib.
                  d.write("z.ase", aseprite_of_one_cel([](AseBuilder& f) {
                            f.cel(0, 0, 0, 16, 16, AseBytes(255, 4), AseCel::zlib);
                          }));
                },
                "import z.ase out.Z4", "z.ase",
                "is damaged: the compressed cel of frame 0 does not unpack to its 16 x 16 pixels"},
        BadCase{"AsepriteShortRawCel",
                [](const ToolDirectory& d) {
                  // A raw cel has no stream to unpack, so the shortage shows as the end of the
                  // chunk: 200 bytes where 256 are needed.
                  d.write("r.ase", aseprite_of_one_cel([](AseBuilder& f) {
                            f.cel(0, 0, 0, 16, 16, AseBytes(200, 4), AseCel::raw);
                          }));
                },
                "import r.ase out.Z4", "r.ase", "is damaged: a chunk of frame 0 ends too soon"},
        BadCase{"AsepriteLinkToNothing",
                [](const ToolDirectory& d) {
                  // The file has frame 0 alone, so a link to frame 3 leads nowhere.
                  d.write("l.ase", aseprite_of_one_cel([](AseBuilder& f) { f.linked_cel(0, 3); }));
                },
                "import l.ase out.Z4", "l.ase",
                "is damaged: the linked cel of frame 0 links to frame 3, which has no cel of its "
                "own"},
        BadCase{"AsepriteTilemap",
                [](const ToolDirectory& d) {
                  // Layer type 2 is a tilemap. No cel is added, so the layer by itself must be
                  // enough for the refusal.
                  d.write("t.ase", aseprite_of_one_cel([](AseBuilder&) {}, 2));
                },
                "import t.ase out.Z4", "t.ase", "has a tilemap layer"},
        BadCase{"NotAnAseprite",
                [](const ToolDirectory& d) { d.write("n.aseprite", Bytes(300, 1)); },
                "import n.aseprite out.Z4", "n.aseprite", "is not an Aseprite file"},
        BadCase{"TagBeyondTheObjects", nothing, "export good.Z4 out.aseprite --tag run:0-5",
                "good.Z4", "holds objects 0..1; the tag \"run\" names objects 0..5"},
        // A name of two lines still makes a message of one.
        BadCase{"TagOfTwoLinesBeyondTheObjects", nothing,
                "export good.Z4 out.png --data out.json --tag \"$(printf 'a\\nb:1-2')\"",
                "good.Z4",
                "holds objects 0..1; the tag \"a\\nb\" names objects 1..2"},
        BadCase{"SheetHigherThanATexture",
                [](const ToolDirectory& d) { d.write("many.Z4", z4_of(std::vector<int>(70, 1))); },
                "export many.Z4 kept.png --columns 1 --scale 16", "kept.png",
                "would be higher than 16384 pixels"},
        BadCase{"SheetWithoutObjects",
                [](const ToolDirectory& d) {
                  // 512 pixels make two cells of 16 x 16, all of index 0. The second palette
                  // colour is there but no pixel uses it.
                  d.write("blank.png", indexed_png_of(32, 16, {{0, 0, 0}, {9, 9, 9}},
                                                      std::vector<std::uint8_t>(512, 0)));
                },
                "import blank.png out.Z4 --size 16x16", "blank.png",
                "holds no objects: every cell is all colour 0 (--keep-empty keeps them)"},
        BadCase{"TrueColourPictureOfTooManyColours",
                [](const ToolDirectory& d) {
                  std::vector<std::uint8_t> samples;
                  // 64000 pixels fill 320 x 200, so the size is accepted and the colours decide. i
                  // % 300 gives 300 different pairs: 299 becomes (149, 1, 0). Neighbours differ by
                  // 1, so the count of 300 comes out only if all 8 bits are compared; cut to 6
                  // bits, 38 colours would remain.
                  for (int i = 0; i < 64000; ++i) {
                    samples.insert(samples.end(), {static_cast<std::uint8_t>(i % 300 / 2),
                                                   static_cast<std::uint8_t>(i % 300 % 2), 0});
                  }
                  d.write("rgb.png", png_of(320, 200, PNG_FORMAT_RGB, samples.data()));
                },
                "convert rgb.png out.pcx", "rgb.png",
                "a true-colour picture of 300 colours; a palette holds at most 256"},
        // Palettes, each read by its content.
        BadCase{"JascCountNotANumber",
                [](const ToolDirectory& d) {
                  // The third line should hold the count, so the fault is reported there, before
                  // any colour is read.
                  d.write("j.pal", std::string("JASC-PAL\n0100\nmany\n1 2 3\n"));
                },
                "convert j.pal out.gpl", "j.pal", "line 3: the number of colours is not 1..256"},
        BadCase{"JascFewerColoursThanItsCount",
                [](const ToolDirectory& d) {
                  // The count promises three colours and one follows. The line that is there is
                  // valid, so the message is about the whole file and gives no line number.
                  d.write("j.pal", std::string("JASC-PAL\n0100\n3\n1 2 3\n"));
                },
                "convert j.pal out.hex", "j.pal", "holds fewer colours than its header says"},
        BadCase{"JascOtherVersion",
                [](const ToolDirectory& d) {
                  d.write("j.pal", std::string("JASC-PAL\n0200\n1\n1 2 3\n"));
                },
                "convert j.pal out.hex", "j.pal", "line 2: not version 0100 of JASC-PAL"},
        BadCase{"GimpBadLine",
                [](const ToolDirectory& d) {
                  // The Name line is accepted and still counted, which makes the short colour line
                  // number 3.
                  d.write("g.gpl", std::string("GIMP Palette\r\nName: A B\r\n1 2\r\n"));
                },
                "convert g.gpl out.pal", "g.gpl", "line 3: not three values 0..255"},
        BadCase{"GimpValueAbove255",
                [](const ToolDirectory& d) {
                  // 256 is the first value that does not fit a byte.
                  d.write("g.gpl", std::string("GIMP Palette\n1 2 256\n"));
                },
                "convert g.gpl out.pal", "g.gpl", "line 2: not three values 0..255"},
        BadCase{"GimpWithoutItsHeader",
                [](const ToolDirectory& d) { d.write("g.gpl", std::string("1 2 3\n")); },
                "convert g.gpl out.pal", "g.gpl", "not a GIMP palette"},
        BadCase{"GimpOf257Colours",
                [](const ToolDirectory& d) {
                  std::string text = "GIMP Palette\n";
                  for (int k = 0; k < 257; ++k) text += "1 2 3\n";
                  d.write("g.gpl", text);
                },
                "convert g.gpl out.pal", "g.gpl", "line 258: more than 256 colours"},
        BadCase{"HexBadLine",
                [](const ToolDirectory& d) { d.write("h.hex", std::string("#ff0000\n#ff00\n")); },
                "convert h.hex out.pal", "h.hex", "line 2: not a colour RRGGBB or RRGGBBAA"},
        BadCase{"HexEmpty", [](const ToolDirectory& d) { d.write("h.hex", std::string("\n\n")); },
                "convert h.hex out.pal", "h.hex", "holds no colours"},
        BadCase{
            "RiffNotAPalette",
            [](const ToolDirectory& d) { d.write("w.pal", std::string("RIFF\x04\0\0\0WAVE", 12)); },
            "convert w.pal out.hex", "w.pal", "a RIFF file that is not a palette"},
        BadCase{"RiffChunkPastTheEnd",
                [](const ToolDirectory& d) {
                  // The length is passed because the text contains zero bytes; without it the
                  // string would end at the first one. The data chunk claims 0x40 = 64 bytes and
                  // four follow.
                  d.write("r.pal", std::string("RIFF\x14\0\0\0PAL data\x40\0\0\0\0\x03\x01\0", 24));
                },
                "convert r.pal out.hex", "r.pal",
                "damaged RIFF palette: a chunk runs past its end"},
        BadCase{"RiffMoreEntriesThanItsChunk",
                [](const ToolDirectory& d) {
                  // The chunk's 8 bytes are a version, a count and one entry of four bytes. The
                  // count says 2, which would take 4 + 2 * 4 = 12.
                  d.write("r.pal",
                          std::string("RIFF\x18\0\0\0PAL data\x08\0\0\0\0\x03\x02\0\1\2\3\0", 28));
                },
                "convert r.pal out.hex", "r.pal",
                "damaged RIFF palette: 2 entries in a data chunk of 8 bytes"},
        BadCase{"RiffWithoutData",
                [](const ToolDirectory& d) {
                  // The INFO chunk is complete with its two bytes and has to be passed over; the
                  // file then ends before a data chunk is found.
                  d.write("r.pal", std::string("RIFF\x10\0\0\0PAL INFO\x02\0\0\0ab", 22));
                },
                "convert r.pal out.hex", "r.pal", "a RIFF palette without its data chunk"},
        BadCase{"RiffOf300Colours",
                [](const ToolDirectory& d) {
                  // The last two bytes are the count, low byte first: 0x012C = 300. The two sizes
                  // are left zero here and filled in below.
                  std::string file("RIFF\0\0\0\0PAL data\0\0\0\0\0\x03\x2c\x01", 24);
                  file += std::string(1200, '\1');
                  // The RIFF size leaves out the first 8 bytes: 1224 - 8 = 1216 = 0x04C0, stored
                  // as 0xC0, 0x04. Both sizes have to be right, or the file would be refused as
                  // damaged before its count is judged.
                  file[4] = static_cast<char>((16 + 1200) & 0xFF);
                  file[5] = static_cast<char>((16 + 1200) >> 8);
                  // The data chunk holds the version and the count, 4 bytes, and 300 entries of 4:
                  // 1204 = 0x04B4.
                  file[16] = static_cast<char>((4 + 1200) & 0xFF);
                  file[17] = static_cast<char>((4 + 1200) >> 8);
                  d.write("r.pal", file);
                },
                "convert r.pal out.hex", "r.pal", "holds 300 colours; at most 256 are read"},
        BadCase{"EmptyRawPalette", [](const ToolDirectory& d) { d.write("e.pal", Bytes{}); },
                "convert e.pal out.hex", "e.pal", "an empty palette file"},
        BadCase{"NotAPaletteAtAll",
                [](const ToolDirectory& d) {
                  // The picture itself is sound, so the message has to name the palette file.
                  d.write("s.png", grey_png(16, 16, PNG_FORMAT_RGB, 1));
                  d.write("notes.txt", std::string("a palette, I promise\n"));
                },
                "import s.png out.Z4 --size 16x16 --palette notes.txt", "notes.txt",
                "not a palette (JASC-PAL, GIMP, hex, RIFF, a swatch PNG or 768 bytes of R, G, B)"},
        BadCase{
            "SwatchNotSquare",
            [](const ToolDirectory& d) { d.write("s.png", grey_png(32, 16, PNG_FORMAT_RGB, 1)); },
            "convert s.png out.pal", "s.png", "not a palette swatch"},
        BadCase{"InputAsOutput",
                [](const ToolDirectory& d) { d.write("a.pal", pattern_palette()); },
                "convert a.pal ./a.pal --jasc", "./a.pal", "is an input"}),
    testing_support::case_name<BadCase>);

// The InputAsOutput case spells the output ./a.pal and compares names alone. Here both spellings
// are the same, and the content is read back to show that the palette was not rewritten.
TEST(BadInput, TheInputNamedAsOutputIsLeftAsItWas) {
  ToolDirectory dir;
  dir.write("a.pal", pattern_palette());
  EXPECT_EQ(dir.run("convert a.pal a.pal --jasc").status, 1);
  EXPECT_EQ(dir.read("a.pal"), pattern_palette());
}

// A command that is wrong in its words. The message is the entire first line after "vgasprite: ",
// not a part of it as in BadCase.
struct UsageCase {
  std::string name;
  std::string words;
  std::string message;
};

class WrongUsage : public ::testing::TestWithParam<UsageCase> {};

// Several cases name inputs that do not exist, such as a.hex. They must still end with status 2,
// so the words are judged before a file is opened; a missing file would give status 1.
TEST_P(WrongUsage, StatusTwoWithTheUsage) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1}));
  const ToolRun run = dir.run(GetParam().words);
  EXPECT_EQ(run.status, 2);
  // With the line break and "Usage:" attached, the message is fixed at both ends and extra words
  // after it would fail.
  EXPECT_TRUE(run.err.starts_with("vgasprite: " + GetParam().message + "\nUsage: vgasprite "))
      << run.err;
  // The one file is t.Z4, so nothing was written.
  EXPECT_EQ(dir.names().size(), 1u);
}

// The numeric options are tried just outside their limits: 0 and 17 for a scale of 1 to 16, 257
// for at most 256 columns.
INSTANTIATE_TEST_SUITE_P(
    Words, WrongUsage,
    ::testing::Values(
        UsageCase{"TooFew", "export t.Z4", "too few arguments"},
        UsageCase{"TooMany", "convert a b c", "too many arguments"},
        UsageCase{"UnknownOption", "export t.Z4 o.png --bogus", "unknown option --bogus"},
        UsageCase{"MissingValue", "export t.Z4 o.png --scale", "--scale needs a value"},
        UsageCase{"ScaleOutOfRange", "export t.Z4 o.png --scale 0",
                  "--scale takes a whole number from 1 to 16"},
        UsageCase{"ScaleAboveRange", "export t.Z4 o.png --scale 17",
                  "--scale takes a whole number from 1 to 16"},
        UsageCase{"WaitAboveRange", "export t.Z4 o.gif --wait 16",
                  "--wait takes a whole number from 0 to 15"},
        UsageCase{"ColumnsAboveRange", "export t.Z4 o.png --columns 257",
                  "--columns takes a whole number from 1 to 256"},
        UsageCase{"TransparentAboveRange", "export t.Z4 o.png --transparent 256",
                  "--transparent takes a whole number from 0 to 255"},
        UsageCase{"OutputKind", "export t.Z4 o.bmp",
                  "the output is a .png, a .gif or an .aseprite (.ase)"},
        UsageCase{"GifOptionsOnASheet", "export t.Z4 o.png --from 3",
                  "--from is for GIF animations"},
        UsageCase{"WaitWithoutData", "export t.Z4 o.png --wait 3",
                  "--wait is for the sheet's --data"},
        UsageCase{"UnknownForm", "export t.Z4 o.png --data o.json --format xml",
                  "--format takes array, hash or aseprite"},
        UsageCase{"TagWithoutRange", "export t.Z4 o.png --data o.json --tag walk",
                  "--tag takes NAME:A-B or NAME:A-B:forward|reverse|pingpong, the NAME in UTF-8"},
        UsageCase{"TagBackwards", "export t.Z4 o.aseprite --tag walk:3-1",
                  "--tag takes NAME:A-B or NAME:A-B:forward|reverse|pingpong, the NAME in UTF-8"},
        UsageCase{"TagOfNoDirection", "export t.Z4 o.aseprite --tag walk:0-1:sideways",
                  "--tag takes NAME:A-B or NAME:A-B:forward|reverse|pingpong, the NAME in UTF-8"},
        UsageCase{"TagsOnAGif", "export t.Z4 o.gif --tag walk:0-1",
                  "--tag is for sheets and Aseprite files"},
        UsageCase{"OpaqueSheet", "export t.Z4 o.png --opaque", "--opaque is for Aseprite files"},
        UsageCase{"ScaledAseprite", "export t.Z4 o.ase --scale 2", "--scale is for GIF animations"},
        UsageCase{"NoSize", "import s.png o.Z4", "--size WxH is needed"},
        UsageCase{"NotOneOfTheSizes", "import s.png o.Z4 --size 20x20",
                  "--size takes one of the nine sizes WxH, 16x16 to 32x32"},
        UsageCase{"UnknownConversion", "convert t.Z4 o.bmp", "cannot convert a .z4 file to .bmp"},
        UsageCase{"InfoOfNothing", "info", "no files given"},
        UsageCase{"ImportToAnotherOutput", "import s.png T.png --size 16x16",
                  "the output is a .Z4 file"},
        UsageCase{"EmptyRange", "export t.Z4 o.gif --from 2 --to 1",
                  "--from 2 --to 1: the range is empty"},
        UsageCase{"JascToAnotherOutput", "convert a.hex b.gpl --jasc",
                  "--jasc is for a .pal output"},
        UsageCase{"RiffToAnotherOutput", "convert a.gpl b.hex --riff",
                  "--riff is for a .pal output"},
        UsageCase{"JascAndRiff", "convert a.hex b.pal --jasc --riff",
                  "--jasc and --riff: one format or the other"},
        UsageCase{"Raw6AndRaw8", "info a.pal --raw6 --raw8",
                  "--raw6 and --raw8: one depth or the other"},
        UsageCase{"RawDepthForAPicture", "convert a.pcx b.png --raw8",
                  "--raw6 and --raw8 are for a palette input"}),
    testing_support::case_name<UsageCase>);

TEST(Subcommands, HelpOfEachGoesToStandardOutput) {
  ToolDirectory dir;
  // The loop variable is a std::string and not a const char*, since the + below could not join two
  // C strings.
  for (const std::string name : {"export", "import", "convert", "info"}) {
    const ToolRun run = dir.run(name + " --help");
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_TRUE(run.out.starts_with("Usage: vgasprite " + name)) << run.out;
    EXPECT_EQ(run.err, "");
  }
  // Without a subcommand the help is that of the editor, which also has to list the subcommands;
  // info stands for them here.
  const ToolRun editor = dir.run("--help");
  EXPECT_EQ(editor.status, 0);
  EXPECT_TRUE(editor.out.starts_with("Usage: vgasprite [--scale N]"));
  EXPECT_NE(editor.out.find("vgasprite info FILE..."), std::string::npos);
}

}  // namespace

namespace {

using namespace cli_testing;
using testing_support::PrintTo;

// A command of several outputs writes all of them or none: a target that cannot take
// its file is found before the first one is renamed into place.
struct SeveralOutputs {
  std::string name;
  std::string words;
  std::string blocked;  // a directory where an output would go
  // Outputs of the same command that could have been written, and must not exist afterwards.
  std::vector<std::string> others;
};

class AllOrNone : public ::testing::TestWithParam<SeveralOutputs> {};

// Three objects make --each write each-000 to each-002, and the middle one is blocked. This covers
// both sides: the output before it must not appear, and the older file in the place of the one
// after it must keep its content.
TEST_P(AllOrNone, ADirectoryInThePlaceOfOneOutputLeavesNoneWritten) {
  ToolDirectory dir;
  dir.write("good.Z4", z4_of({1, 1, 1}));
  std::filesystem::create_directory(dir.path(GetParam().blocked));
  dir.write("each-002.png", std::string("an older file"));
  const ToolRun run = dir.run(GetParam().words);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "vgasprite: " + GetParam().blocked + ": is not a regular file; not overwritten\n");
  for (const std::string& other : GetParam().others) EXPECT_FALSE(dir.exists(other)) << other;
  EXPECT_EQ(dir.text("each-002.png"), "an older file");
  // Looks for names with a leading dot, since outputs prepared before they are renamed into place
  // must be cleared away on failure.
  for (const std::string& name : dir.names()) EXPECT_FALSE(name.starts_with(".")) << name;
}

// --data into a folder that may not be written: the sheet is not written either. Run as
// an unprivileged user, since the superuser may write anywhere.
TEST(AllOrNone, DataToAFolderThatCannotBeWrittenLeavesNoSheet) {
  ToolDirectory dir;
  dir.write("good.Z4", z4_of({1, 1}));
  std::filesystem::create_directory(dir.path("ro"));
  // Reading and entering are allowed, writing is not, for the owner and for others. Both are
  // needed: an ordinary user running the tests owns the folder, while under root the command runs
  // as another user.
  std::filesystem::permissions(dir.path("ro"), std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec |
                                                   std::filesystem::perms::others_read |
                                                   std::filesystem::perms::others_exec);
  // The directory around it is opened to all, so s.png could be written there. Otherwise its
  // absence would prove nothing about the two outputs being tied together.
  std::filesystem::permissions(dir.path(""), std::filesystem::perms::all);
  // Empty for an ordinary user; under root it is a command prefix that ends in a space, ready to
  // be put before the program.
  const std::string as_user =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  // Tried with the same prefix as the real run. It fails if setpriv is not there or if user 65534
  // may not enter a folder on the way to the program, and the test is then skipped, not failed.
  if (!as_user.empty() && std::system((as_user + "test -x '" VGASPRITE_BINARY "'").c_str()) != 0) {
    GTEST_SKIP() << "the unprivileged user cannot reach the program where it was built";
  }
  const ToolRun run = dir.run_through(as_user, "export good.Z4 s.png --data ro/s.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vgasprite: ro/s.json: cannot write: Permission denied\n");
  // The sheet's own target was writable, so it is missing because the data file failed.
  EXPECT_FALSE(dir.exists("s.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Exports, AllOrNone,
    ::testing::Values(
        SeveralOutputs{
            "EachPicture", "export good.Z4 each.png --each", "each-001.png", {"each-000.png"}},
        SeveralOutputs{"SheetAndData", "export good.Z4 s.png --data s.json", "s.json", {"s.png"}}),
    testing_support::case_name<SeveralOutputs>);

}  // namespace
