// Aseprite files both ways: what export writes, field by field; files built from the
// published format imported, their visible layers flattened; and the way there and back.
#include <gtest/gtest.h>

#include "cli/aseprite_builder.h"
#include "cli/aseprite_file.h"
#include "cli/tool_run.h"
#include "cli/z4_objects.h"
#include "data/pc_tables.h"

namespace {

using namespace cli_testing;

unsigned word_at(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t dword_at(const Bytes& b, std::size_t at) {
  return word_at(b, at) | (static_cast<std::uint32_t>(word_at(b, at + 2)) << 16);
}

// The frames of a file as the format lays them out: where each begins, its chunk types.
struct FrameFields {
  std::size_t at;
  unsigned old_count;
  unsigned duration;
  std::uint32_t new_count;
  std::vector<unsigned> chunk_types;
};
std::vector<FrameFields> frames_of(const Bytes& file) {
  std::vector<FrameFields> frames;
  std::size_t at = 128;
  for (unsigned f = 0; f < word_at(file, 6); ++f) {
    FrameFields frame{
        at, word_at(file, at + 6), word_at(file, at + 8), dword_at(file, at + 12), {}};
    std::size_t chunk = at + 16;
    for (std::uint32_t c = 0; c < frame.new_count; ++c) {
      frame.chunk_types.push_back(word_at(file, chunk + 4));
      chunk += dword_at(file, chunk);
    }
    EXPECT_EQ(chunk, at + dword_at(file, at));
    EXPECT_EQ(word_at(file, at + 4), 0xF1FAu);
    frames.push_back(frame);
    at += dword_at(file, at);
  }
  EXPECT_EQ(at, file.size());
  return frames;
}

TEST(ExportAseprite, IndexedFramesOnTheLargestCanvasWithBothChunkCounts) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1, 9, 4}));
  ASSERT_EQ(dir.run("export t.Z4 a.aseprite --wait 0 --tag walk:1-2:pingpong").status, 0);
  const Bytes file = dir.read("a.aseprite");
  EXPECT_EQ(dword_at(file, 0), file.size());
  EXPECT_EQ(word_at(file, 4), 0xA5E0u);
  EXPECT_EQ(word_at(file, 6), 3u);    // frames
  EXPECT_EQ(word_at(file, 8), 32u);   // the largest width
  EXPECT_EQ(word_at(file, 10), 32u);  // and height
  EXPECT_EQ(word_at(file, 12), 8u);   // indexed
  EXPECT_EQ(file[28], 0);             // index 0 transparent
  EXPECT_EQ(word_at(file, 32), 256u);
  const std::vector<FrameFields> frames = frames_of(file);
  ASSERT_EQ(frames.size(), 3u);
  for (const FrameFields& frame : frames) {
    EXPECT_EQ(frame.old_count, frame.new_count);
    EXPECT_EQ(frame.old_count, frame.chunk_types.size());
  }
  // Wait 0: 3 display frames of 1/70 s, 42.86 ms, the milliseconds adding up.
  EXPECT_EQ(frames[0].duration, 43u);
  EXPECT_EQ(frames[1].duration, 43u);
  EXPECT_EQ(frames[2].duration, 43u);
  EXPECT_EQ(frames[0].chunk_types,
            (std::vector<unsigned>{0x2007, 0x0004, 0x2019, 0x2004, 0x2018, 0x2005}));
  EXPECT_EQ(frames[1].chunk_types, std::vector<unsigned>{0x2005});
}

TEST(ExportAseprite, ReadsBackAsTheSameObjectsAndPalette) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1, 9, 4, 1}));
  ASSERT_EQ(dir.run("export t.Z4 a.ase").status, 0);
  const cli::AsepriteSprite sprite = cli::read_aseprite(dir.read("a.ase"), "a.ase");
  ASSERT_TRUE(sprite.indexed);
  ASSERT_EQ(sprite.indexed_frames.size(), 4u);
  ASSERT_EQ(sprite.palette.size(), 256u);
  for (const EightBitEntry& e : eight_bit_entries) {
    EXPECT_EQ(sprite.palette[e.entry],
              (cli::Rgb{static_cast<std::uint8_t>(e.red), static_cast<std::uint8_t>(e.green),
                        static_cast<std::uint8_t>(e.blue)}))
        << e.entry;
  }
  // Object 2 (16x24) at the top left, index 0 around it (transparent).
  EXPECT_EQ(sprite.indexed_frames[2][23 * 32 + 15], pattern_pixel(2, 15, 23));
  EXPECT_EQ(sprite.indexed_frames[2][23 * 32 + 16], 0);
  EXPECT_EQ(sprite.indexed_frames[2][24 * 32], 0);
}

// Objects of 32x32 only, so that each frame is one object again.
TEST(ExportAseprite, ImportGivesBackTheZ4File) {
  ToolDirectory dir;
  const Bytes original = z4_of({9, 9, 9});
  dir.write("t.Z4", original);
  ASSERT_EQ(dir.run("export t.Z4 a.aseprite --opaque").status, 0);
  ASSERT_EQ(dir.run("import a.aseprite b.Z4").status, 0);
  EXPECT_EQ(dir.read("b.Z4"), original);
}

// Three layers: a raw background, a hidden zlib layer, and a visible zlib layer on top
// whose second frame is linked to its first; a group that hides its child.
AseBuilder layered_file() {
  AseBuilder file(16, 16, 8, 5);
  file.new_frame(100);
  file.palette(4, 0, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
  file.layer({"bottom"});
  file.layer({"hidden", false});
  file.layer({"top"});
  file.layer({"group", false, 1});
  file.layer({"in hidden group", true, 0, 1});
  AseBytes bottom(256, 1);
  bottom[0] = 5;  // the transparent index: no colour, so colour 0 in the object
  file.cel(0, 0, 0, 16, 16, bottom, AseCel::raw);
  file.cel(1, 0, 0, 16, 16, AseBytes(256, 3), AseCel::zlib);
  file.cel(2, 4, 2, 2, 2, {2, 5, 2, 2}, AseCel::zlib);  // index 5 lets the bottom show
  file.cel(4, 0, 0, 16, 16, AseBytes(256, 3), AseCel::raw);
  file.new_frame(100);
  file.cel(0, 0, 0, 16, 16, AseBytes(256, 3), AseCel::zlib);
  file.linked_cel(2, 0);
  return file;
}

TEST(ImportAseprite, VisibleLayersFlattenedIntoOneObjectAFrame) {
  for (const bool new_count : {true, false}) {
    ToolDirectory dir;
    dir.write("in.aseprite", layered_file().bytes(new_count));
    const ToolRun run = dir.run("import in.aseprite out.Z4");
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes z4 = dir.read("out.Z4");
    ASSERT_EQ(z4.size(), 1u + 2 * 258 + 7 + 768);
    const auto pixel = [&](int object, int x, int y) {
      return z4[1 + static_cast<std::size_t>(object) * 258 + 2 +
                static_cast<std::size_t>(y * 16 + x)];
    };
    EXPECT_EQ(pixel(0, 0, 0), 0);  // the transparent index
    EXPECT_EQ(pixel(0, 1, 0), 1);  // the bottom layer
    EXPECT_EQ(pixel(0, 4, 2), 2);  // the top layer's cel at its place
    EXPECT_EQ(pixel(0, 5, 2), 1);  // its transparent pixel shows the bottom
    EXPECT_EQ(pixel(0, 5, 3), 2);
    EXPECT_EQ(pixel(0, 6, 2), 1);
    EXPECT_EQ(pixel(1, 0, 0), 3);  // frame 1: a zlib cel below
    EXPECT_EQ(pixel(1, 4, 2), 2);  // and the linked cel as in frame 0
    EXPECT_EQ(pixel(1, 5, 2), 3);
    // The palette in 6 bits, the entries past its four from the standard VGA palette.
    const std::size_t palette = z4.size() - 768;
    EXPECT_EQ(z4[palette + 3], 63);
    EXPECT_EQ(z4[palette + 7], 63);
    EXPECT_EQ(z4[palette + 11], 63);
    for (std::size_t k = 12; k < 768; ++k) {
      EXPECT_EQ(z4[palette + k], data::vga_mode13h_palette[k]) << k;
    }
  }
}

TEST(ImportAseprite, ACanvasOfNoObjectSizeIsCutWithSize) {
  ToolDirectory dir;
  AseBuilder file(48, 16);
  file.new_frame();
  file.layer({"only"});
  AseBytes pixels(48 * 16, 7);
  for (int y = 0; y < 16; ++y) pixels[static_cast<std::size_t>(y * 48 + 20)] = 9;
  file.cel(0, 0, 0, 48, 16, pixels, AseCel::zlib);
  file.new_frame();
  file.cel(0, 0, 0, 48, 16, AseBytes(48 * 16, 8), AseCel::raw);
  dir.write("wide.ase", file.bytes());
  const ToolRun refused = dir.run("import wide.ase out.Z4");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "vgasprite: wide.ase: has a canvas of 48 x 16, none of the nine object sizes; give "
            "--size WxH to cut its frames into objects\n");
  EXPECT_FALSE(dir.exists("out.Z4"));
  ASSERT_EQ(dir.run("import wide.ase out.Z4 --size 16x16").status, 0);
  const Bytes z4 = dir.read("out.Z4");
  ASSERT_EQ(z4[1 + 6 * 258], 171);  // six objects: three of each frame, in reading order
  EXPECT_EQ(z4[1 + 2], 7);
  EXPECT_EQ(z4[1 + 258 + 2 + 4], 9);
  EXPECT_EQ(z4[1 + 3 * 258 + 2], 8);
}

TEST(ImportAseprite, AnRgbaFileIsMappedAsAnRgbSheet) {
  ToolDirectory dir;
  AseBuilder file(16, 16, 32);
  file.new_frame();
  file.layer({"colours"});
  AseBytes pixels;
  for (int k = 0; k < 256; ++k) {
    const bool clear = k == 0;
    const bool red = k % 2 == 1;
    pixels.insert(pixels.end(), {std::uint8_t(red ? 255 : 0), 0, std::uint8_t(red ? 0 : 255),
                                 std::uint8_t(clear ? 0 : 255)});
  }
  file.cel(0, 0, 0, 16, 16, pixels, AseCel::zlib);
  dir.write("rgba.aseprite", file.bytes());
  ASSERT_EQ(dir.run("import rgba.aseprite out.Z4").status, 0);
  const Bytes z4 = dir.read("out.Z4");
  // Own colours in the order they come, transparency colour 0: red 1, blue 2.
  EXPECT_EQ(z4[3], 0);
  EXPECT_EQ(z4[4], 1);
  EXPECT_EQ(z4[5], 2);
  const std::size_t palette = z4.size() - 768;
  EXPECT_EQ(z4[palette + 3], 63);
  EXPECT_EQ(z4[palette + 8], 63);
}

}  // namespace
