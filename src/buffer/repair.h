// Repair mode: editing a stored object in place.
#pragma once

namespace buffer {

void enter_repair();
void store_back();
void cancel_repair();
void repair_follow_up();

void reset_repair_state();

}  // namespace buffer
