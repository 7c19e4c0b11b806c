// The DOS short-name rules, shared by the file services and the directory search.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Equal but for the case of the letters A..Z, as DOS compares names.
bool same_name(std::string_view a, std::string_view b);
std::string upper_case(std::string_view name);

// A search pattern in the 11-character form DOS matches against: the name field of 8
// and the extension field of 3, upper case, blanks filling each field, "*" spelt out as
// "?" to the end of its field. Nothing when the pattern could name something outside
// the current directory.
std::optional<std::string> search_fields(std::string_view pattern);
// The directory entry name matches the fields: a "?" takes any character or none.
bool fields_match(std::string_view fields, std::string_view entry_name);

}  // namespace platform
