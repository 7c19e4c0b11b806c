/*
 * Builds the JSON text that describes a sheet, and reads the words and tags that a user types for
 * it. sheet_json joins three parts: the frames, the animations and the meta block; the tags go
 * into the last two in different shapes. Positions are computed from the SheetLayout alone, so the
 * picture must be drawn from the same layout. fit_texture may change that layout, and so has to
 * run before either is made.
 */
#include "cli/sheet_data.h"

#include <charconv>
#include <cstdio>

namespace cli {

namespace {

std::string number(int value) {
  return std::to_string(value);
}

std::string size_json(int width, int height) {
  return "{\"w\": " + number(width) + ", \"h\": " + number(height) + "}";
}

std::string rect_json(int x, int y, int width, int height) {
  return "{\"x\": " + number(x) + ", \"y\": " + number(y) + ", \"w\": " + number(width) +
         ", \"h\": " + number(height) + "}";
}

// The whole text has to be the number: "12x" parses as 12 but stops before the x, so it gives
// nothing, as do an empty text and a value too large for an int. A leading minus is accepted here;
// parse_tag deals with that by the way it splits its range.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Well-formed UTF-8: each lead byte followed by as many continuation bytes as it says,
// no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size()) {
    const auto lead = static_cast<unsigned char>(text[k]);
    std::size_t length = 1;
    // These bounds hold for the first continuation byte only; later ones may be anything in
    // 80..BF. Narrowing them for four lead bytes is what shuts out the forbidden ranges: E0 80 80
    // fails because E0 asks for at least A0, and ED A0 80, a surrogate, because ED allows at most
    // 9F.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead < 0x80) {
      ++k;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // Reached by a stray continuation byte (80..BF), by C0 and C1, which could only start
      // overlong forms, and by F5 and above, which lie past U+10FFFF.
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (k + length > text.size()) return false;
    for (std::size_t n = 1; n < length; ++n) {
      const auto byte = static_cast<unsigned char>(text[k + n]);
      if (byte < (n == 1 ? low : 0x80) || byte > (n == 1 ? high : 0xBF)) return false;
    }
    k += length;
  }
  return true;
}

// Compares with direction_name, so that the words read and the words written can't drift apart.
std::optional<TagDirection> direction_of(std::string_view word) {
  for (const TagDirection direction :
       {TagDirection::forward, TagDirection::reverse, TagDirection::pingpong}) {
    if (word == direction_name(direction)) return direction;
  }
  return std::nullopt;
}

std::string app_name(SheetForm form) {
  return form == SheetForm::aseprite ? "vgasprite (aseprite)" : "vgasprite (texturepacker)";
}

// Object n sits in column n % columns and row n / columns, as sheet_image draws it. With 3
// columns, cells of 16 x 16 and scale 2, object 4 is in column 1, row 1, at 32, 32. The rectangle
// has the object's own size, not the cell's, so a small object leaves out the blank rest of its
// cell.
std::string frame_json(const ObjectFile& file, const SheetLayout& layout, int n, int duration,
                       SheetForm form) {
  const SpriteObject& object = file.objects[static_cast<std::size_t>(n)];
  const int width = object.width * layout.scale;
  const int height = object.height * layout.scale;
  const int left = (n % layout.columns) * layout.cell_width * layout.scale;
  const int top = (n / layout.columns) * layout.cell_height * layout.scale;
  std::string text = "{";
  // Only the array form needs the name inside the entry; in the other two it is the key that
  // frames_json writes before it.
  if (form == SheetForm::array) text += "\"filename\": " + json_string(number(n)) + ", ";
  text += "\"object\": " + number(n) + ", \"size_index\": " + number(object.size_index) +
          ", \"frame\": " + rect_json(left, top, width, height) +
          ", \"rotated\": false, \"trimmed\": false, \"spriteSourceSize\": " +
          rect_json(0, 0, width, height) + ", \"sourceSize\": " + size_json(width, height) +
          ", \"duration\": " + number(duration) + "}";
  return text;
}

std::string frames_json(const ObjectFile& file, const SheetLayout& layout, const SheetData& data) {
  const int count = static_cast<int>(file.objects.size());
  // Computed for all objects at once, because each time depends on how the ends before it were
  // rounded.
  const std::vector<int> durations = player_milliseconds(count, data.wait);
  const bool listed = data.form == SheetForm::array;
  std::string text = listed ? "  \"frames\": [" : "  \"frames\": {";
  for (int n = 0; n < count; ++n) {
    text += n == 0 ? "\n    " : ",\n    ";
    if (!listed) text += json_string(number(n)) + ": ";
    text += frame_json(file, layout, n, durations[static_cast<std::size_t>(n)], data.form);
  }
  return text + (listed ? "\n  ]" : "\n  }");
}

// The tags as lists of frame names, as PixiJS reads its animations.
std::string animations_json(const std::vector<SheetTag>& tags) {
  std::string text = "  \"animations\": {";
  for (std::size_t k = 0; k < tags.size(); ++k) {
    text += k == 0 ? "\n    " : ",\n    ";
    text += json_string(tags[k].name);
    text += ": [";
    // The direction is already played out in this list, since an animation holds nothing but
    // names. The frame tags instead keep the plain range and name the direction.
    const std::vector<int> frames = tag_frames(tags[k]);
    for (std::size_t f = 0; f < frames.size(); ++f) {
      text += f == 0 ? "\"" : ", \"";
      text += number(frames[f]);
      text += "\"";
    }
    text += "]";
  }
  return text + (tags.empty() ? "}" : "\n  }");
}

std::string frame_tags_json(const std::vector<SheetTag>& tags) {
  std::string text = "\"frameTags\": [";
  for (std::size_t k = 0; k < tags.size(); ++k) {
    const SheetTag& tag = tags[k];
    text += (k == 0 ? "\n      " : ",\n      ");
    text += "{\"name\": " + json_string(tag.name) + ", \"from\": " + number(tag.first) +
            ", \"to\": " + number(tag.last) + ", \"direction\": \"" +
            std::string(direction_name(tag.direction)) + "\"}";
  }
  return text + (tags.empty() ? "]" : "\n    ]");
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as C3 is negative and would pass for a control
    // character below 0x20; the unsigned copy prevents that.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;  // UTF-8 passes through as it is
    }
  }
  return out + "\"";
}

std::optional<SheetForm> sheet_form_of(std::string_view word) {
  if (word == "array") return SheetForm::array;
  if (word == "hash") return SheetForm::hash;
  if (word == "aseprite") return SheetForm::aseprite;
  return std::nullopt;
}

std::string_view direction_name(TagDirection direction) {
  switch (direction) {
    case TagDirection::reverse:
      return "reverse";
    case TagDirection::pingpong:
      return "pingpong";
    case TagDirection::forward:
      break;
  }
  return "forward";
}

// Works from the right end, because only the name may hold further colons. "a:b:0-3:reverse" first
// loses "reverse", then splits at the last colon left into the name "a:b" and the range "0-3". In
// "run:0-3" the last word is no direction, so nothing is cut off and the second search finds the
// same colon again.
std::optional<SheetTag> parse_tag(const std::string& text) {
  SheetTag tag;
  std::string rest = text;
  // A direction at the end, when the last word is one.
  const auto last_colon = rest.rfind(':');
  if (last_colon == std::string::npos) return std::nullopt;
  if (const auto direction = direction_of(std::string_view(rest).substr(last_colon + 1))) {
    tag.direction = *direction;
    rest.resize(last_colon);
  }
  const auto range_colon = rest.rfind(':');
  // Also catches "walk:reverse", which has no colon left once the direction is gone; a colon at
  // position 0 means an empty name.
  if (range_colon == std::string::npos || range_colon == 0) return std::nullopt;
  const std::string_view range = std::string_view(rest).substr(range_colon + 1);
  // Splitting at the first dash leaves no sign in A: "-1-3" gives an empty A and fails. As B may
  // not be below A, neither end of an accepted tag is negative.
  const auto dash = range.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<int> first = whole_number(range.substr(0, dash));
  const std::optional<int> last = whole_number(range.substr(dash + 1));
  if (!first || !last || *first > *last) return std::nullopt;
  tag.name = rest.substr(0, range_colon);
  if (tag.name.size() > 0xFFFF || !is_utf8(tag.name)) return std::nullopt;
  tag.first = *first;
  tag.last = *last;
  return tag;
}

std::vector<int> tag_frames(const SheetTag& tag) {
  std::vector<int> frames;
  for (int k = tag.first; k <= tag.last; ++k) frames.push_back(k);
  if (tag.direction == TagDirection::reverse) {
    std::vector<int> back(frames.rbegin(), frames.rend());
    return back;
  }
  if (tag.direction == TagDirection::pingpong) {
    // Leaves out both ends on the way back: 2..5 gives 2 3 4 5 4 3, and the next round starts at 2
    // again. A range of one or two frames adds nothing.
    for (int k = tag.last - 1; k > tag.first; --k) frames.push_back(k);
  }
  return frames;
}

std::vector<int> player_milliseconds(int frames, int wait) {
  return player_times(frames, wait, 1000);
}

TextureFit fit_texture(SheetLayout& layout, int objects) {
  TextureFit fit = TextureFit::as_laid_out;
  const int cell_width = layout.cell_width * layout.scale;
  const int cell_height = layout.cell_height * layout.scale;
  if (layout.columns * cell_width > largest_texture) {
    // As many whole cells as fit side by side. 300 objects in 300 columns of 64 pixels would be
    // 19200 wide, so they become 256 columns and, rounded up, 2 rows. The layout is changed in
    // place, and stays changed when the height then turns out too large.
    layout.columns = largest_texture / cell_width;
    layout.rows = (objects + layout.columns - 1) / layout.columns;
    fit = TextureFit::fewer_columns;
  }
  if (layout.rows * cell_height > largest_texture) return TextureFit::too_large;
  return fit;
}

std::string sheet_json(const ObjectFile& file, const SheetLayout& layout,
                       const std::string& image_name, const SheetData& data) {
  // The size covers the full grid, blank cells included. It and the frame rectangles already count
  // scaled pixels, which is why the scale below is written as 1 whatever layout.scale is.
  const int width = layout.columns * layout.cell_width * layout.scale;
  const int height = layout.rows * layout.cell_height * layout.scale;
  return "{\n" + frames_json(file, layout, data) + ",\n" + animations_json(data.tags) +
         ",\n  \"meta\": {\n    \"app\": \"" + app_name(data.form) +
         "\",\n    \"version\": \"1.0\",\n    \"image\": " + json_string(image_name) +
         ",\n    \"format\": \"I8\",\n    \"size\": " + size_json(width, height) +
         ",\n    \"scale\": \"1\",\n    " + frame_tags_json(data.tags) + "\n  }\n}\n";
}

}  // namespace cli
