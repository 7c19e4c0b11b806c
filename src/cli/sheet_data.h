// The data that goes with a sprite sheet, in the forms game engines load: TexturePacker's
// "array" and "hash" forms and the form Aseprite writes; named ranges of objects (tags)
// and each object's time on screen as the animation player shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/object_sheet.h"
#include "cli/sheet_export.h"

namespace cli {

// Text as a JSON string, quotes included.
std::string json_string(const std::string& text);

enum class SheetForm { array, hash, aseprite };
// "array", "hash" or "aseprite"; nothing for any other word.
std::optional<SheetForm> sheet_form_of(std::string_view word);

enum class TagDirection { forward, reverse, pingpong };
std::string_view direction_name(TagDirection direction);

// A named range of objects, first..last inclusive.
struct SheetTag {
  std::string name;
  int first = 0;
  int last = 0;
  TagDirection direction = TagDirection::forward;
};

// "NAME:A-B" or "NAME:A-B:forward|reverse|pingpong"; the name may hold colons itself.
// Nothing when the text is not of that form, the name is empty, not UTF-8 or longer than
// the 65,535 bytes an Aseprite file can name, or A is above B.
std::optional<SheetTag> parse_tag(const std::string& text);

// The frames a tag plays in its direction: pingpong goes there and back without showing
// either end twice.
std::vector<int> tag_frames(const SheetTag& tag);

// The player's times of n objects at a wait in milliseconds, as the engines and Aseprite
// take them.
std::vector<int> player_milliseconds(int frames, int wait);

// The widest and highest sheet that engines take as one texture.
constexpr int largest_texture = 16384;

enum class TextureFit { as_laid_out, fewer_columns, too_large };
// Fewer columns when the sheet would be wider than the largest texture; too_large when
// it is then higher than one.
TextureFit fit_texture(SheetLayout& layout, int objects);

struct SheetData {
  SheetForm form = SheetForm::array;
  std::vector<SheetTag> tags;
  int wait = 5;
};

// The frames of the sheet, each named by its object's number, in sheet pixels; the tags
// as animations of frame names and as Aseprite's frame tags; meta.app names the form's
// origin in lower case, as loaders choose their parser by it.
std::string sheet_json(const ObjectFile& file, const SheetLayout& layout,
                       const std::string& image_name, const SheetData& data);

}  // namespace cli
