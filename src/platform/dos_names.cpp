// DOS short names: folding a name template, and the wildcard search of find first.
//
// A short name is up to eight characters, optionally a dot and up to three characters
// of extension. Blanks that fill a field are dropped, longer parts are cut to the
// field as DOS does. A name that holds a byte DOS does not allow in a short name is
// refused, which is also what keeps every name inside the current directory: path
// separators, the drive colon, wildcards, control bytes and "." / ".." never pass.
#include "platform/dos_names.h"

#include <algorithm>
#include <array>

#include "platform/dos.h"

namespace platform {

namespace {

constexpr std::size_t name_width = 8;
constexpr std::size_t extension_width = 3;

enum class Wildcards { refused, allowed };

constexpr std::string_view forbidden_bytes = "/\\:*?\"<>|+,;=[]. ";

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool allowed_byte(char c, Wildcards wildcards) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte <= 32 || byte >= 127) return false;
  if (wildcards == Wildcards::allowed && (c == '*' || c == '?')) return true;
  return forbidden_bytes.find(c) == std::string_view::npos;
}

bool allowed_part(std::string_view part, Wildcards wildcards) {
  return std::all_of(part.begin(), part.end(),
                     [wildcards](char c) { return allowed_byte(c, wildcards); });
}

std::string_view up_to_zero(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

std::string_view without_trailing_blanks(std::string_view part) {
  const std::size_t end = part.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : part.substr(0, end + 1);
}

struct NameParts {
  std::string_view name;
  std::string_view extension;
};

// The extension is what follows the last dot, so "A.B.C" keeps a dot in its name part
// and is refused there.
NameParts split_name(std::string_view text) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return NameParts{without_trailing_blanks(text), {}};
  return NameParts{without_trailing_blanks(text.substr(0, dot)),
                   without_trailing_blanks(text.substr(dot + 1))};
}

// One field of the search form: "*" fills the rest of the field with "?".
std::string search_field(std::string_view part, std::size_t width) {
  std::string field;
  for (const char c : part) {
    if (field.size() == width) break;
    if (c == '*') {
      field.resize(width, '?');
      break;
    }
    field += upper(c);
  }
  field.resize(width, ' ');
  return field;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return upper(x) == upper(y); });
}

std::string upper_case(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

std::optional<std::string> fold_name(std::string_view name) {
  const NameParts parts = split_name(up_to_zero(name));
  if (parts.name.empty()) return std::nullopt;
  if (!allowed_part(parts.name, Wildcards::refused)) return std::nullopt;
  if (!allowed_part(parts.extension, Wildcards::refused)) return std::nullopt;
  std::string folded(parts.name.substr(0, name_width));
  if (!parts.extension.empty()) {
    folded += '.';
    folded += parts.extension.substr(0, extension_width);
  }
  return folded;
}

std::optional<std::string> search_fields(std::string_view pattern) {
  const NameParts parts = split_name(up_to_zero(pattern));
  if (parts.name.empty()) return std::nullopt;
  if (!allowed_part(parts.name, Wildcards::allowed)) return std::nullopt;
  if (!allowed_part(parts.extension, Wildcards::allowed)) return std::nullopt;
  return search_field(parts.name, name_width) + search_field(parts.extension, extension_width);
}

bool fields_match(std::string_view fields, std::string_view entry_name) {
  const std::optional<std::string> entry_fields = search_fields(entry_name);
  if (!entry_fields || fields.size() != entry_fields->size()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] != '?' && fields[i] != (*entry_fields)[i]) return false;
  }
  return true;
}

}  // namespace platform
