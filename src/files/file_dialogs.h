// The file name entry and the file list window of LOAD and SAVE.
#pragma once

#include <array>
#include <cstdint>

namespace files {

// Positions 0..7 the name, 8..53 blanks, 54..56 ".Z4", 57 a zero byte.
using FileNameBuffer = std::array<std::uint8_t, 58>;
FileNameBuffer& file_name_buffer();
// Set when the name entry ended with Esc; the callers test it and set it back to 0.
std::uint8_t& name_entry_cancelled();
// The number of names in the file list less one (0 with one name or none).
std::uint8_t& file_list_highest_index();
// The index of the first name the file list window shows; kept between openings.
std::uint8_t& file_list_scroll_position();

void enter_file_name();
void clear_work_areas();
void build_file_list();
void show_file_list();
enum class SelectOutcome { chosen, cancelled, typed };
SelectOutcome select_file();
void blank_file_name();

void reset_file_dialogs_state();

}  // namespace files
