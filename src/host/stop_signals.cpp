// Stop signals: the handler notes the signal and nothing else.
#include "host/stop_signals.h"

#include <array>
#include <csignal>

namespace host {

namespace {

// Catching lasts as long as a StopSignals object lives: its constructor installs a handler that
// stores the signal's number, stop_signal() gives that number to whoever polls, and the destructor
// puts the former handlers back.
constexpr std::array<int, 3> stop_signals = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t requested = 0;
// previous[i] holds the former action of stop_signals[i], so both loops must use the same order.
std::array<struct sigaction, stop_signals.size()> previous{};

extern "C" void note_stop_signal(int number) {
  requested = number;
}

}  // namespace

StopSignals::StopSignals() {
  requested = 0;
  struct sigaction action {};
  action.sa_handler = note_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < stop_signals.size(); ++i) {
    sigaction(stop_signals[i], &action, &previous[i]);
  }
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < stop_signals.size(); ++i) {
    sigaction(stop_signals[i], &previous[i], nullptr);
  }
  requested = 0;
}

int stop_signal() {
  return requested;
}

}  // namespace host
