// The sheet's data in each form engines load: frames named by object number in sheet
// pixels, the player's durations, tags as animations and frame tags, the meta fields,
// and the limit of a texture's width.
#include "cli/sheet_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/tool_run.h"
#include "cli/z4_objects.h"

namespace {

using namespace cli_testing;

// One value of --format with what sets its output apart: the app name in the meta fields and the
// shape of frames.
struct Form {
  std::string word;
  std::string app;
  bool listed;  // frames an array with filenames, else keyed by name
};

class SheetForms : public ::testing::TestWithParam<Form> {};

// Objects of 16x16, 32x32, 16x24 and 16x16 at scale 2 give cells of 64 x 64 in two columns. A
// duration is 3/70 s = 42.86 ms; running totals rounded to 43, 86, 129 and 171 differ by 43, 43,
// 43 and 42.
TEST_P(SheetForms, FramesByNumberDurationsTagsAndMeta) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1, 9, 4, 1}));
  // The first tag's name has a space and double quotes in it, so the JSON is right only if the
  // name is escaped.
  const ToolRun run =
      dir.run("export t.Z4 s.png --scale 2 --columns 2 --data s.json --wait 0 --format " +
              GetParam().word + " --tag 'walk \"fast\":1-3:pingpong' --tag back:0-2:reverse");
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json data = nlohmann::json::parse(dir.text("s.json"));
  ASSERT_EQ(data["frames"].size(), 4u);
  // x, y, w, h in pixels of the scaled sheet. Each object sits at the top left of its cell: object
  // 2 starts at y 64 and is 48 high, not 64.
  const int expected[4][4] = {{0, 0, 32, 32}, {64, 0, 64, 64}, {0, 64, 32, 48}, {64, 64, 32, 32}};
  for (int k = 0; k < 4; ++k) {
    const std::string name = std::to_string(k);
    const nlohmann::json& frame =
        GetParam().listed ? data["frames"][static_cast<std::size_t>(k)] : data["frames"][name];
    if (GetParam().listed) {
      EXPECT_EQ(frame["filename"], name);
    }
    // Comparing the whole object also catches an extra key; the order of the keys doesn't matter.
    EXPECT_EQ(frame["frame"], (nlohmann::json{{"x", expected[k][0]},
                                              {"y", expected[k][1]},
                                              {"w", expected[k][2]},
                                              {"h", expected[k][3]}}));
    EXPECT_EQ(frame["sourceSize"]["w"], expected[k][2]);
    // 3 display frames of 1/70 s, the milliseconds adding up to the player's time.
    EXPECT_EQ(frame["duration"], k < 3 ? 43 : 42) << k;
  }
  EXPECT_EQ(data["meta"]["app"], GetParam().app);
  EXPECT_EQ(data["meta"]["version"], "1.0");
  EXPECT_EQ(data["meta"]["image"], "s.png");
  EXPECT_EQ(data["meta"]["format"], "I8");
  EXPECT_EQ(data["meta"]["size"], (nlohmann::json{{"w", 128}, {"h", 128}}));
  // Stays "1" although the sheet is drawn at scale 2, as the rectangles already count sheet
  // pixels.
  EXPECT_EQ(data["meta"]["scale"], "1");
  // Tags keep the order of the command line, and from and to are both inclusive.
  EXPECT_EQ(data["meta"]["frameTags"],
            nlohmann::json::parse(R"([{"name": "walk \"fast\"", "from": 1, "to": 3,
                                       "direction": "pingpong"},
                                      {"name": "back", "from": 0, "to": 2,
                                       "direction": "reverse"}])"));
  // A pingpong lists its way back without either end, so that a loop goes 1, 2, 3, 2, 1 and shows
  // no frame twice in a row.
  EXPECT_EQ(data["animations"]["walk \"fast\""], (nlohmann::json{"1", "2", "3", "2"}));
  EXPECT_EQ(data["animations"]["back"], (nlohmann::json{"2", "1", "0"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, SheetForms,
                         ::testing::Values(Form{"array", "vgasprite (texturepacker)", true},
                                           Form{"hash", "vgasprite (texturepacker)", false},
                                           Form{"aseprite", "vgasprite (aseprite)", false}),
                         [](const ::testing::TestParamInfo<Form>& form) {
                           // Test names may hold only letters, digits and underscores, which the
                           // three words satisfy.
                           return form.param.word;
                         });

TEST(SheetData, ArrayIsTheDefaultForm) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of({1}));
  ASSERT_EQ(dir.run("export t.Z4 s.png --data s.json").status, 0);
  const nlohmann::json data = nlohmann::json::parse(dir.text("s.json"));
  EXPECT_TRUE(data["frames"].is_array());
  EXPECT_EQ(data["frames"][0]["duration"], 186);  // wait 5: 13 display frames
  // Without --tag the list is present but empty.
  EXPECT_EQ(data["meta"]["frameTags"], nlohmann::json::array());
}

TEST(SheetData, DurationsKeepThePlayersTimeOverTheWholeAnimation) {
  // One object lasts 13/70 s = 185.71 ms. Rounding each alone would give 7 x 186 = 1302 ms, 2 ms
  // more than the true time, so both 185 and 186 must occur.
  const std::vector<int> durations = cli::player_milliseconds(7, 5);
  int total = 0;
  for (const int duration : durations) {
    EXPECT_TRUE(duration == 185 || duration == 186) << duration;
    total += duration;
  }
  EXPECT_EQ(total, 1300);                                             // 7 x 13 / 70 s
  EXPECT_EQ(cli::player_milliseconds(1, 15), std::vector<int>{471});  // 33 display frames
}

TEST(SheetData, TagsParseWithColonsInTheirNamesAndOnlyUtf8Names) {
  // The name itself contains a colon, so only the colons before the range and the direction
  // separate fields.
  const auto tag = cli::parse_tag("a:b:2-5:reverse");
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->name, "a:b");
  EXPECT_EQ(tag->first, 2);
  EXPECT_EQ(tag->last, 5);
  EXPECT_EQ(tag->direction, cli::TagDirection::reverse);
  // The direction may be left out, and a range of a single object is allowed.
  const auto plain = cli::parse_tag("x:0-0");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->direction, cli::TagDirection::forward);
  // In order: no range, an empty name, one number, a range backwards, a negative start, an unknown
  // direction, letters for numbers; then names that aren't UTF-8: a stray byte, a sequence cut
  // short, an overlong form and a surrogate.
  for (const char* bad : {"x", ":1-2", "x:1", "x:2-1", "x:-1-2", "x:1-2:up", "x:a-b", "\xff:1-2",
                          "a\xc3:1-2", "\xc0\xaf:1-2", "\xed\xa0\x80:1-2"}) {
    EXPECT_FALSE(cli::parse_tag(bad)) << bad;
  }
  // The limit counts bytes of the name alone: 65535 pass, one more fails.
  EXPECT_FALSE(cli::parse_tag(std::string(65536, 'n') + ":0-1"));
  const auto longest = cli::parse_tag(std::string(65535, 'n') + ":0-1");
  ASSERT_TRUE(longest);
  EXPECT_EQ(longest->name.size(), 65535u);
  // Sequences of two and of four bytes must come through unchanged.
  const auto accented = cli::parse_tag("ch\xc3\xa2teau \xf0\x9f\x8f\xb0:0-1");
  ASSERT_TRUE(accented);
  EXPECT_EQ(accented->name, "ch\xc3\xa2teau \xf0\x9f\x8f\xb0");
}

TEST(SheetData, AWideSheetTakesFewerColumnsWithANote) {
  ToolDirectory dir;
  dir.write("t.Z4", z4_of(std::vector<int>(38, 9)));
  // 32 x 32 at scale 16: cells of 512, so 32 columns at most.
  const ToolRun run = dir.run("export t.Z4 s.png --columns 38 --scale 16 --data s.json");
  // Reducing the columns is only a note on the error stream; the export still succeeds.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "vgasprite: s.png: 32 columns, so that the sheet is at most 16384 pixels wide\n");
  const nlohmann::json data = nlohmann::json::parse(dir.text("s.json"));
  // 16384 / 512 = 32 columns, so 38 objects need two rows of 512.
  EXPECT_EQ(data["meta"]["size"], (nlohmann::json{{"w", 16384}, {"h", 1024}}));
  // Frame 32 is the first of the second row.
  EXPECT_EQ(data["frames"][32]["frame"]["y"], 512);
}

}  // namespace
