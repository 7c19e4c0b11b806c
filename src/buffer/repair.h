// Repair mode: editing a stored object in place.
#pragma once

#include <cstdint>

namespace buffer {

void enter_repair();
void store_back();
void cancel_repair();
void repair_follow_up();

// Buffer offset of the repaired record's separator.
std::uint16_t repair_position();
// The take latch: set once the repaired object was taken into the actual object; while
// it is set, TAKE does nothing.
enum class TakeLatch { open, set };
TakeLatch take_latch();
void set_take_latch();

void reset_repair_state();

}  // namespace buffer
