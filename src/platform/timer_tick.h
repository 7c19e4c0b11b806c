// The user timer tick (vector 1Ch) inside the platform: every operation in which time
// passes calls it once the host has let the time pass.
#pragma once

namespace platform {

// Runs the handler on vector 1Ch when the timer chip has ticked since it last ran; does
// nothing while it runs already.
void timer_tick();

}  // namespace platform
