// The recovery file: whenever the objects or the palette differ from what the last SAVE
// or LOAD left (before either, from what start-up left), RECOVER.Z4 in the current
// directory keeps a copy of them, a Z4 file as SAVE writes it, so that LOAD brings them
// back after a crash, a closed window or a logout.
//
// The copy is the state on record of undo (undo.h), taken at a command boundary, so it
// never holds a command half done. It is written at most 30 seconds after a change, and
// at once on the way out; a successful SAVE removes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/timer.h"

namespace history {

constexpr std::string_view recovery_file_name = "RECOVER.Z4";
constexpr std::string_view recovery_temporary_name = "RECOVER.$$$";
// 30 seconds of timer ticks, rounded down.
constexpr std::uint32_t recovery_interval_ticks =
    static_cast<std::uint32_t>(30 * platform::ticks_per_second);

// At start-up, before the title picture waits for a key: a RECOVER.Z4 that is there
// already is told of in one line on the terminal; it is left as it is.
void report_found_copy();
// After start_history: the state on record needs no copy.
void start_recovery();
// At every command boundary: notes a new state on record and a SAVE or LOAD, and writes
// the copy once a change has waited for the interval.
void tend_recovery(std::uint32_t now_ticks);
// On the way out: writes the copy at once when it lags behind the state on record.
void write_recovery_on_way_out();
// The same while the program goes on, for a host whose process may be stopped without
// warning (a browser discards a page that is hidden or left).
void write_recovery_now();

void reset_recovery_state();

}  // namespace history
