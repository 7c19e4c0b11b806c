// The host the platform asks whenever time should pass or input may arrive.
#include "platform/host.h"

#include "platform/dos.h"

namespace platform {

namespace {

// Runs single routines without any outside world: no time passes and no input comes.
// A wait for a key could never end, so it ends the program instead of hanging.
class NullHost final : public Host {
 public:
  void wait_frame() override {}
  void wait_frame_start() override {}
  void sleep_microseconds(std::uint32_t) override {}
  void poll() override {}
  void wait_for_key() override { throw ProgramExit{0}; }
  void beep() override {}
  void video_mode_changed(std::uint8_t) override {}
  void pointer_warped(int, int) override {}
};

NullHost null_host;
Host* current_host = &null_host;

}  // namespace

void set_host(Host* new_host) {
  current_host = new_host ? new_host : &null_host;
}

Host& host() {
  return *current_host;
}

}  // namespace platform
