// SIGTERM, SIGHUP and SIGINT ask the program to end, as closing the window does. The
// handler only notes the request; the host ends the program at its next wait or poll,
// so the way out runs as usual and nothing is written from inside the handler.
#pragma once

namespace host {

// Catches the three signals for its lifetime and gives the old handlers back after.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// The number of the signal that asked the program to end, or 0.
int stop_signal();
// The program's exit status after a stop signal, as a shell counts it.
inline int stop_status(int signal_number) {
  return 128 + signal_number;
}

}  // namespace host
