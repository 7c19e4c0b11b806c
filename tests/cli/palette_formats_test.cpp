// Palettes read by their content: every pair of formats through convert, the 8-bit ones
// exact and only the program's raw 6-bit form rounding; the forms other programs write
// (GIMP with tabs or spaces, CRLF, names with blanks; hex with '#' or alpha; RIFF; raw
// bytes of 6 or 8 bits) and what info says of them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <tuple>

#include "cli/tool_run.h"
#include "support/case_name.h"

namespace {

using namespace cli_testing;
using testing_support::PrintTo;

using Colour = std::array<int, 3>;

// 256 colours of 8 bits that 6 bits cannot hold: no value is a multiple of 4 plus its
// top bits, and some bytes are above 63.
std::vector<Colour> eight_bit_colours() {
  std::vector<Colour> colours;
  for (int k = 0; k < 256; ++k) colours.push_back({k, (k * 7 + 1) % 256, (k * 13 + 2) % 256});
  return colours;
}

std::string hex_text(const std::vector<Colour>& colours) {
  std::string text;
  char line[8];
  for (const Colour& c : colours) {
    std::snprintf(line, sizeof line, "%02x%02x%02x\n", c[0], c[1], c[2]);
    text += line;
  }
  return text;
}

// The colours of a hex file as convert writes it.
std::vector<Colour> colours_of_hex(const std::string& text) {
  std::vector<Colour> colours;
  for (std::size_t at = 0; at + 7 <= text.size(); at += 7) {
    Colour c;
    for (int k = 0; k < 3; ++k) {
      c[static_cast<std::size_t>(k)] =
          std::stoi(text.substr(at + 2 * static_cast<std::size_t>(k), 2), nullptr, 16);
    }
    colours.push_back(c);
  }
  return colours;
}

// What the DAC's 6 bits make of a colour: to the nearest 6-bit value and back.
std::vector<Colour> through_6_bits(std::vector<Colour> colours) {
  for (Colour& c : colours) {
    for (int& v : c) v = (((v * 63 + 127) / 255) * 255 + 31) / 63;
  }
  return colours;
}

struct Format {
  std::string name;
  std::string file;     // the file name, by which convert chooses the output
  std::string option;   // written with
  bool six_bits;        // rounds the colours
  bool written = true;  // convert writes it (raw 8-bit bytes are only read)
};

const Format formats[] = {
    {"Raw6", "raw6.pal", "", true},        {"Raw8", "raw8.pal", "", false, false},
    {"Jasc", "jasc.pal", "--jasc", false}, {"Riff", "riff.pal", "--riff", false},
    {"Gimp", "p.gpl", "", false},          {"Hex", "p.hex", "", false},
    {"Swatch", "swatch.png", "", false},
};

class PalettePair : public ::testing::TestWithParam<std::tuple<Format, Format>> {};

// src.hex -> A -> B -> check.hex: the colours come back exactly unless A or B is 6-bit.
TEST_P(PalettePair, ConvertsExactlyBetween8BitFormats) {
  const auto& [from, to] = GetParam();
  ToolDirectory dir;
  const std::vector<Colour> colours = eight_bit_colours();
  dir.write("src.hex", hex_text(colours));
  const std::string a = "a-" + from.file;
  if (from.written) {
    const ToolRun made = dir.run("convert src.hex " + a + " " + from.option);
    ASSERT_EQ(made.status, 0) << made.err;
  } else {
    Bytes raw;
    for (const Colour& c : colours) raw.insert(raw.end(), c.begin(), c.end());
    dir.write(a, raw);
  }
  const std::string b = "b-" + to.file;
  const ToolRun run = dir.run("convert " + a + " " + b + " " + to.option);
  ASSERT_EQ(run.status, 0) << run.err;
  const ToolRun back = dir.run("convert " + b + " check.hex");
  ASSERT_EQ(back.status, 0) << back.err;
  const bool rounds = from.six_bits || to.six_bits;
  EXPECT_EQ(colours_of_hex(dir.text("check.hex")), rounds ? through_6_bits(colours) : colours);
}

// Every format read to every format written; a PNG to a PNG is a picture, not a palette.
std::vector<std::tuple<Format, Format>> format_pairs() {
  std::vector<std::tuple<Format, Format>> pairs;
  for (const Format& from : formats) {
    for (const Format& to : formats) {
      if (to.written && !(from.name == "Swatch" && to.name == "Swatch"))
        pairs.emplace_back(from, to);
    }
  }
  return pairs;
}

INSTANTIATE_TEST_SUITE_P(EveryPair, PalettePair, ::testing::ValuesIn(format_pairs()),
                         [](const ::testing::TestParamInfo<std::tuple<Format, Format>>& pair) {
                           return std::get<0>(pair.param).name + "To" +
                                  std::get<1>(pair.param).name;
                         });

TEST(ConvertPalette, AGimpEntryComesOutOfHexAsItWas) {
  ToolDirectory dir;
  dir.write("p.gpl", std::string("GIMP Palette\nName: Few\n1 2 3 First\n"));
  ASSERT_EQ(dir.run("convert p.gpl p.hex").status, 0);
  EXPECT_EQ(dir.text("p.hex"), "010203\n") << "one colour in, one colour out";
}

TEST(ConvertPalette, ReadsTheFormsOtherProgramsWrite) {
  struct Case {
    std::string file;
    std::string text;
  };
  const Case cases[] = {
      // GIMP: tabs, several blanks, CRLF, a name with blanks, comments.
      {"tabs.gpl",
       "GIMP Palette\r\nName: My Warm Colours\r\nColumns: 8\r\n# comment\r\n"
       "255\t128\t1\tWarm Orange\r\n  0    64   2    Deep Green Two\r\n"},
      {"lf.gpl", "GIMP Palette\nName: x\n255 128 1\n0 64 2\n"},
      // .hex with and without '#', RRGGBBAA with its alpha left aside.
      {"mixed.hex", "#FF8001\r\n004002ff\r\n"},
      {"alpha.hex", "#ff800100\n#00400280\n"},
      // JASC under any name.
      {"jasc.txt.pal", "JASC-PAL\n0100\n2\n255 128 1\n0 64 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ToolDirectory dir;
    dir.write(c.file, c.text);
    const ToolRun run = dir.run("convert " + c.file + " out.hex");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.text("out.hex"), "ff8001\n004002\n");
  }
}

TEST(ConvertPalette, AHexPaletteNamedPalIsReadAsHex) {
  ToolDirectory dir;
  dir.write("lospec.pal", std::string("ff8001\n004002\n"));
  ASSERT_EQ(dir.run("convert lospec.pal out.gpl").status, 0);
  EXPECT_NE(dir.text("out.gpl").find("255 128   1\tIndex 0\n  0  64   2\tIndex 1\n"),
            std::string::npos);
}

// A RIFF palette as the format lays it out: a chunk before "data" (of an odd size, so
// padded), three entries with flag bytes, and a RIFF size that counts it all.
TEST(ConvertPalette, ReadsARiffPaletteBuiltFromTheFormat) {
  const auto dword = [](Bytes& b, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  };
  Bytes body = {'P', 'A', 'L', ' ', 'I', 'N', 'F', 'O'};
  dword(body, 3);
  body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  body.insert(body.end(), {'d', 'a', 't', 'a'});
  dword(body, 4 + 3 * 4);
  body.insert(body.end(), {0x00, 0x03, 3, 0});  // version 0x0300, three entries
  body.insert(body.end(), {255, 128, 1, 0, 0, 64, 2, 1, 9, 8, 7, 4});
  Bytes file = {'R', 'I', 'F', 'F'};
  dword(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  ToolDirectory dir;
  dir.write("ms.pal", file);
  const ToolRun run = dir.run("convert ms.pal out.hex");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.text("out.hex"), "ff8001\n004002\n090807\n");
}

TEST(ConvertPalette, WritesARiffPaletteAsTheFormatLaysItOut) {
  ToolDirectory dir;
  dir.write("p.hex", std::string("ff8001\n004002\n"));
  ASSERT_EQ(dir.run("convert p.hex r.pal --riff").status, 0);
  const Bytes expected = {'R', 'I', 'F', 'F', 4 + 8 + 12, 0,  0, 0,  'P', 'A', 'L',
                          ' ', 'd', 'a', 't', 'a',        12, 0, 0,  0,   0,   3,
                          2,   0,   255, 128, 1,          0,  0, 64, 2,   0};
  EXPECT_EQ(dir.read("r.pal"), expected);
}

// 768 raw bytes are 6-bit when none is above 63, else 8-bit; --raw6 and --raw8 say
// which, and info tells which it took.
TEST(ConvertPalette, RawBytesAre6BitUnlessOneIsAbove63) {
  struct Case {
    std::string name;
    std::uint8_t value;  // every byte
    std::string option;
    std::string hex;   // the first line that convert writes
    std::string info;  // what info says of the reading
  };
  const Case cases[] = {
      {"Dark6Bit", 63, "", "ffffff",
       "palette of the program (raw 6-bit R, G, B), read as 6-bit: no byte is above 63"},
      {"Bright8Bit", 64, "", "404040",
       "raw palette of 8-bit R, G, B, read as 8-bit: a byte is above 63"},
      {"Forced8Bit", 63, "--raw8", "3f3f3f",
       "raw palette of 8-bit R, G, B, read as 8-bit (--raw8)"},
      {"Forced6Bit", 64, "--raw6", "000000",
       "palette of the program (raw 6-bit R, G, B), read as 6-bit (--raw6)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolDirectory dir;
    dir.write("raw.pal", Bytes(768, c.value));
    const ToolRun run = dir.run("convert raw.pal out.hex " + c.option);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(dir.text("out.hex").starts_with(c.hex + "\n")) << dir.text("out.hex");
    const ToolRun info = dir.run("info raw.pal " + c.option);
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "raw.pal: " + c.info);
  }
}

TEST(InfoPalette, TellsTheFormatAndTheColours) {
  ToolDirectory dir;
  dir.write("p.hex", std::string("ff8001\n004002\nff8001\n"));
  dir.write("p.gpl", std::string("GIMP Palette\n1 2 3\n"));
  ASSERT_EQ(dir.run("convert p.hex r.pal --riff").status, 0);
  const ToolRun run = dir.run("info p.hex p.gpl r.pal");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "p.hex: hex palette\n  palette: 3 entries of 8 bits, 2 distinct colours\n"
            "p.gpl: GIMP palette\n  palette: 1 entry of 8 bits, 1 distinct colour\n"
            "r.pal: RIFF palette\n  palette: 3 entries of 8 bits, 2 distinct colours\n");
}

}  // namespace
