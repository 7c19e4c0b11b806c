// The recovery file: whenever the objects or the palette differ from what the last SAVE
// or LOAD left (before either, from what start-up left), a copy of them stays in the
// current directory, a Z4 file as SAVE writes it, so that LOAD brings them back after a
// crash, a closed window or a logout.
//
// The copy is tended wherever the program waits (the timer tick), from the objects and
// the palette as they are at that moment, on whatever screen: it is written at most 30
// seconds after a change, and at once on the way out; a successful SAVE removes it.
//
// A copy left by an earlier run is kept until it is loaded: this run's copy is
// RECOVER.Z4 unless an earlier copy holds that name, and then the first free one of
// RECOVER1.Z4 .. RECOVER9.Z4; past nine the oldest of those gives way. LOADing a copy
// makes it this run's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/timer.h"

namespace history {

constexpr std::string_view recovery_file_name = "RECOVER.Z4";
constexpr std::string_view recovery_temporary_name = "RECOVER.$$$";
// RECOVER1.Z4 .. RECOVER9.Z4 beside RECOVER.Z4.
constexpr int numbered_recovery_copies = 9;
// 30 seconds of timer ticks, rounded down.
constexpr std::uint32_t recovery_interval_ticks =
    static_cast<std::uint32_t>(30 * platform::ticks_per_second);

// The name of copy 0 (RECOVER.Z4) or 1..9 (RECOVER1.Z4 ..).
std::string recovery_copy_name(int number);
// Whether a name as DOS folds it ("NAME.Z4", in either case) is one of the copies': SAVE
// refuses them.
bool is_recovery_copy_name(std::string_view dos_name);

// At start-up, before the title picture waits for a key: each copy that is there
// already is told of in one line on the terminal; they are left as they are.
void report_found_copies();
// Once the title is closed: the message box tells of the same copies, one after the
// other, as long as LOAD's messages stand.
void show_found_copies();
// After start_history: the objects as they are need no copy.
void start_recovery();
// Whenever the program waits: notes the objects and palette as they are and a SAVE or
// LOAD, and writes the copy once a change has waited for the interval.
void tend_recovery(std::uint32_t now_ticks);
// On the way out: writes the copy at once when it lags behind the objects. False when a
// copy was needed and could not be written; the terminal says that the objects that
// were not saved are lost.
bool write_recovery_on_way_out();

void reset_recovery_state();

}  // namespace history
