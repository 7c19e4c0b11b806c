// Folding name templates by the DOS short-name rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace {

using namespace std::string_view_literals;

// Checks platform::fold_name as a plain mapping from a name template to an optional string. One
// table pairs templates with the text they must fold to, and a second list holds names that must
// give nullopt. Names are string_views, with the sv suffix where the length has to count zero
// bytes inside the literal.
struct FoldCase {
  std::string_view name;
  std::optional<std::string> folded;
};

// A zero byte ends the template, so "pic     .PCX\0junk" loses its tail. Blanks at the end of
// either field are padding and go away, and a dot with no extension goes too.
TEST(FoldName, TemplatesFoldAsDosFoldsThem) {
  const FoldCase cases[] = {
      // The fixed-width templates of the dialogs: blanks fill the field.
      {"NAME    .Z4\0"sv, "NAME.Z4"},
      {"A       .Z4\0"sv, "A.Z4"},
      {"ABCDEFGH.Z4\0"sv, "ABCDEFGH.Z4"},
      {"pic     .PCX\0junk"sv, "pic.PCX"},
      {"pal.pal", "pal.pal"},
      {"dorn.pcp", "dorn.pcp"},
      {"README", "README"},
      {"NAME.", "NAME"},
      {"NAME    ", "NAME"},
      {"NAME.Z4  ", "NAME.Z4"},
      {"~$!#%&'()-@^_`{}.Z4", "~$!#%&'(.Z4"},
      // DOS cuts the name to 8 and the extension to 3.
      {"ABCDEFGHIJ.Z4", "ABCDEFGH.Z4"},
      {"NAME.PCXX", "NAME.PCX"},
  };
  for (const FoldCase& c : cases) {
    // The name is printed through std::string so that a failure shows its zero bytes as escapes.
    EXPECT_EQ(platform::fold_name(c.name), c.folded)
        << ::testing::PrintToString(std::string(c.name));
  }
}

// Blanks count as padding only at the end of a field: "NA ME.Z4" is refused where "NAME    .Z4"
// folds. "\0NAME.Z4" ends at once and leaves no name.
TEST(FoldName, NamesDosCouldNotHoldInTheCurrentDirectoryAreRefused) {
  const std::string_view refused[] = {
      ""sv,
      "\0NAME.Z4"sv,
      "        .Z4"sv,
      ".Z4"sv,
      "."sv,
      ".."sv,
      "..\\X"sv,
      ".hidden"sv,
      "../etc.Z4"sv,
      "..      .Z4"sv,
      "a/b.Z4"sv,
      "a\\b.Z4"sv,
      "C:NAME.Z4"sv,
      "NA ME.Z4"sv,
      " NAME.Z4"sv,
      "NAME. Z4"sv,
      "NA*.Z4"sv,
      "NA?.Z4"sv,
      "A.B.C"sv,
      "A\"B"sv,
      "A<B"sv,
      "A>B"sv,
      "A|B"sv,
      "A+B"sv,
      "A,B"sv,
      "A;B"sv,
      "A=B"sv,
      "A[B"sv,
      "A]B"sv,
      "A\tB"sv,
      "A\x7F"sv,
      "A\x01.Z4"sv,
      "\xC7"
      "A.Z4"sv,
      "A.Z\xFF"sv,
  };
  for (const std::string_view name : refused) {
    EXPECT_EQ(platform::fold_name(name), std::nullopt)
        << ::testing::PrintToString(std::string(name));
  }
}

}  // namespace
