// The web host. The program blocks in its own loops as on the desktop; every wait goes
// to page_wait, which sets the program's stack aside (Asyncify) and lets the browser run
// until the time is up or the user does something. Busy status polls that see nothing
// new sleep to the next frame, so an idle page costs the browser little.
//
// The mouse works in one of two ways, as in the window. Seamless, the default: the PC's
// pointer stands where the page's pointer is over the canvas. A browser cannot move the
// user's pointer, so where the program places the PC's pointer (mouse_move_to) the host
// keeps the distance between the two and adds it to later positions, until the pointer
// leaves the canvas. Captured (Ctrl+F10 or the page's button, through Pointer Lock): the
// motion reaches the mouse driver as mickeys, so the speed keys apply.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/button_timing.h"
#include "host/common/key_positions.h"
#include "host/common/screen_view.h"
#include "host/web/page_bridge.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "program/main_loop.h"
#include "program/safety_nets.h"

namespace host::web {

namespace {

using common::ButtonLevel;
using common::ProgramButtons;
using common::ScreenPicture;
using common::TileMask;

// page_library.js writes the event at these offsets.
static_assert(offsetof(PageEvent, a) == 4 && offsetof(PageEvent, d) == 16 &&
              offsetof(PageEvent, text) == 20);

constexpr double frames_per_second = 70.086;
constexpr double frame_milliseconds = 1000.0 / frames_per_second;
// The vertical retrace itself lasts about two scan lines.
constexpr double retrace_milliseconds = 0.064;
// Status polls that go on this long without a wait and without input are a busy loop of
// the program's: it sleeps until input or the next frame (a millisecond while a button
// change waits to be shown). A pass of the main loop polls for a few microseconds only and
// then waits for the retrace: each sleep costs the browser a task, and so it sleeps once a
// frame.
constexpr double busy_poll_milliseconds = 2;
constexpr double idle_poll_milliseconds = 1;
// Every press and release the program sees lasts at least this long (see ButtonTiming).
constexpr double shortest_button_state_milliseconds = 35;

struct Offset {
  int x = 0;
  int y = 0;
};

class PageHost final : public platform::Host {
 public:
  PageHost();

  void wait_frame() override;
  void wait_frame_start() override;
  void sleep_microseconds(std::uint32_t microseconds) override;
  void poll() override;
  void wait_for_key() override;
  void beep() override;
  void video_mode_changed(std::uint8_t mode) override;
  void pointer_warped(int x, int y) override;
  void directory_entry_changed(std::string_view name) override;
  std::uint64_t elapsed_microseconds() const override;

 private:
  // The clock, in milliseconds; retraces fall on a fixed grid of frames from the start.
  double now() const { return emscripten_get_now(); }
  std::uint64_t button_clock() const { return static_cast<std::uint64_t>(now() * 1000); }
  double next_grid_point(double after, double offset) const;
  bool in_retrace() const;
  void wait_for_grid_point(double offset);
  void sleep_until(double deadline);
  double idle_wait() const;
  double milliseconds_to_next_frame() const;

  // Input.
  bool take_input();
  bool handle(const PageEvent& event);
  bool handle_key(const PageEvent& event);
  void move_pointer(int x, int y);
  bool set_button(int page_button, ButtonLevel level);
  void take_upload(int upload, std::string_view name);

  // Presenting.
  void present_if_due();
  void present();

  double origin_;
  double last_present_ = -frame_milliseconds;
  double busy_since_ = 0;  // the end of the last wait, or the last input

  ProgramButtons buttons_;
  bool captured_ = false;
  bool pointer_known_ = false;
  int page_x_ = 0;  // where the page's pointer was last, in pixels
  int page_y_ = 0;
  Offset offset_;
  PageEvent event_;

  bool full_redraw_ = true;
  ScreenPicture presented_;
};

platform::ShiftState shift_state(std::int32_t modifiers) {
  return platform::ShiftState{.shift = (modifiers & modifier_shift) != 0,
                              .ctrl = (modifiers & modifier_ctrl) != 0,
                              .alt = (modifiers & modifier_alt) != 0,
                              .caps_lock = (modifiers & modifier_caps_lock) != 0,
                              .num_lock = (modifiers & modifier_num_lock) != 0};
}

PageHost::PageHost()
    : origin_(emscripten_get_now()),
      buttons_(static_cast<std::uint64_t>(shortest_button_state_milliseconds * 1000)) {}

// --- The clock -------------------------------------------------------------------------

double PageHost::next_grid_point(double after, double offset) const {
  const double frame = std::floor((after - origin_ - offset) / frame_milliseconds) + 1;
  return origin_ + offset + frame * frame_milliseconds;
}

bool PageHost::in_retrace() const {
  return std::fmod(now() - origin_, frame_milliseconds) < retrace_milliseconds;
}

// Input that comes meanwhile wakes the sleep early; it is taken, and the sleep goes on.
// The browser's timers count whole milliseconds, so the sleep is rounded up, never cut
// into a second one for the rest.
void PageHost::sleep_until(double deadline) {
  for (;;) {
    const double left = deadline - now();
    if (left <= 0) break;
    page_wait(std::ceil(left));
    take_input();
  }
  busy_since_ = now();
}

void PageHost::wait_for_grid_point(double offset) {
  if (full_redraw_) present();
  sleep_until(next_grid_point(now(), offset));
  take_input();
  present();
}

void PageHost::wait_frame() {
  wait_for_grid_point(retrace_milliseconds);
}

void PageHost::wait_frame_start() {
  if (in_retrace()) {
    take_input();
    present_if_due();
    return;
  }
  wait_for_grid_point(0);
}

// The time passes in slices of at most a frame, so the screen stays current.
void PageHost::sleep_microseconds(std::uint32_t microseconds) {
  const double deadline = now() + microseconds / 1000.0;
  for (;;) {
    take_input();
    present_if_due();
    const double time = now();
    if (time >= deadline) break;
    page_wait(std::ceil(std::min(deadline, next_grid_point(time, 0)) - time));
  }
  busy_since_ = now();
}

void PageHost::poll() {
  const bool delivered = take_input();
  present_if_due();
  const double time = now();
  if (delivered) busy_since_ = time;
  if (time - busy_since_ < busy_poll_milliseconds) return;
  page_wait(idle_wait());
  take_input();
  busy_since_ = now();
}

// Until the next frame, or a millisecond while a button change waits to be shown.
double PageHost::idle_wait() const {
  if (buttons_.held() != platform::machine().mouse.buttons) return idle_poll_milliseconds;
  return milliseconds_to_next_frame();
}

// Whole milliseconds, as the browser's timers count, and at least one.
double PageHost::milliseconds_to_next_frame() const {
  const double time = now();
  return std::max(1.0, std::ceil(next_grid_point(time, 0) - time));
}

// Nothing changes on the screen without input while the program waits for a key, so
// the page sleeps until the user does something, but for no longer than a frame: the
// program asks again while the queue stays empty, and its timer tick (which keeps the
// recovery copy) runs between the waits.
void PageHost::wait_for_key() {
  if (platform::machine().keyboard.count == 0) {
    const bool buttons_waiting = buttons_.held() != buttons_.shown();
    page_wait(buttons_waiting ? idle_poll_milliseconds : milliseconds_to_next_frame());
    take_input();
    present();
  }
  busy_since_ = now();
}

void PageHost::beep() {
  page_beep();
}

void PageHost::video_mode_changed(std::uint8_t mode) {
  full_redraw_ = true;
  page_video_mode(mode);
}

void PageHost::pointer_warped(int x, int y) {
  if (captured_ || !pointer_known_) return;
  offset_ = Offset{x - page_x_, y - page_y_};
}

void PageHost::directory_entry_changed(std::string_view name) {
  page_entry_changed(std::string(name).c_str());
}

std::uint64_t PageHost::elapsed_microseconds() const {
  return static_cast<std::uint64_t>((now() - origin_) * 1000);
}

// --- Input -----------------------------------------------------------------------------

// Takes every queued event; true when any of them reached the emulated PC.
bool PageHost::take_input() {
  bool delivered = false;
  while (page_next_event(&event_)) delivered = handle(event_) || delivered;
  return buttons_.show(button_clock()) || delivered;
}

bool PageHost::handle(const PageEvent& event) {
  switch (event.kind) {
    case PageEventKind::key_down:
      return handle_key(event);
    case PageEventKind::key_up:
      platform::input::shift_flags_changed(platform::bios_shift_flags(shift_state(event.a)));
      return false;
    case PageEventKind::pointer_at:
      if (captured_) return false;
      move_pointer(event.a, event.b);
      return true;
    case PageEventKind::pointer_by:
      if (!captured_) return false;
      platform::input::pointer_moved_by(event.a, event.b);
      return true;
    case PageEventKind::button:
      return set_button(event.a, event.b ? ButtonLevel::down : ButtonLevel::up);
    case PageEventKind::pointer_left:
      offset_ = Offset{};
      pointer_known_ = false;
      return false;
    case PageEventKind::focus_lost:
      return buttons_.release_all(button_clock());
    case PageEventKind::captured: {
      captured_ = event.a != 0;
      // Given back, the PC's pointer stays where it stands.
      const platform::MouseDriver& mouse = platform::machine().mouse;
      if (!captured_ && pointer_known_) offset_ = Offset{mouse.x / 2 - page_x_, mouse.y - page_y_};
      return false;
    }
    case PageEventKind::hidden:
      program::keep_recovery_now();
      return false;
    case PageEventKind::upload:
      take_upload(event.a, event.text);
      return false;
    case PageEventKind::remove:
      platform::file_delete(event.text);
      return false;
    case PageEventKind::none:
      break;
  }
  return false;
}

bool PageHost::handle_key(const PageEvent& event) {
  const platform::ShiftState held = shift_state(event.a);
  platform::input::shift_flags_changed(platform::bios_shift_flags(held));
  const std::optional<platform::Keystroke> keystroke = common::keystroke_of_code(event.text, held);
  if (!keystroke) return false;
  platform::input::key_pressed(keystroke->scan_code, keystroke->character);
  return true;
}

void PageHost::move_pointer(int x, int y) {
  page_x_ = x;
  page_y_ = y;
  pointer_known_ = true;
  const int pixel_x = std::clamp(x + offset_.x, 0, platform::screen_width - 1);
  const int pixel_y = std::clamp(y + offset_.y, 0, platform::screen_height - 1);
  platform::input::pointer_moved_to(pixel_x, pixel_y);
}

bool PageHost::set_button(int page_button, ButtonLevel level) {
  std::uint8_t bit = 0;
  if (page_button == 0) bit = platform::button_left;
  if (page_button == 2) bit = platform::button_right;
  if (bit == 0) return false;
  buttons_.button_changed(bit, level, button_clock());
  return true;
}

// An uploaded file goes into the current directory through DOS, under its own name when
// DOS can hold that name, else not at all: a name is never shortened into another.
void PageHost::take_upload(int upload, std::string_view name) {
  const std::filesystem::path staged =
      std::filesystem::path(upload_folder) / std::to_string(upload);
  const std::string name_text(name);
  const std::optional<std::string> folded = platform::fold_name(name);
  UploadAnswer answer = UploadAnswer::name_refused;
  if (folded && *folded == name) {
    answer = UploadAnswer::not_written;
    std::FILE* source = std::fopen(staged.c_str(), "rb");
    const std::optional<platform::FileHandle> target =
        source ? platform::file_create(name) : std::nullopt;
    if (target) {
      bool written = true;
      std::vector<std::uint8_t> block(16384);
      for (std::size_t count; (count = std::fread(block.data(), 1, block.size(), source)) > 0;) {
        written = written && platform::file_write(*target, block.data(),
                                                  static_cast<std::uint32_t>(count)) == count;
      }
      written = platform::file_close(*target) && written;
      if (written) answer = UploadAnswer::stored;
    }
    if (source) std::fclose(source);
  }
  std::error_code error;
  std::filesystem::remove(staged, error);
  page_upload_answer(upload, static_cast<int>(answer), name_text.c_str());
}

// --- Presenting ------------------------------------------------------------------------

void PageHost::present_if_due() {
  if (now() - last_present_ < frame_milliseconds) return;
  present();
}

// Only the rectangles whose pixels changed go to the canvas.
void PageHost::present() {
  last_present_ = now();
  const TileMask changed = presented_.update(platform::machine(), full_redraw_);
  full_redraw_ = false;
  for (const common::Rect& rect : common::rectangles_of(changed)) {
    page_draw(presented_.picture().data(), rect.x, rect.y, rect.width, rect.height);
  }
}

}  // namespace

int run_in_page() {
  // The host keeps two views of the screen and a picture: on the heap, not the stack.
  const auto page_host = std::make_unique<PageHost>();
  platform::set_host(page_host.get());
  int status = 0;
  try {
    status = program::run_program();
  } catch (const platform::ProgramExit& exit) {
    status = exit.status;
  }
  platform::set_host(nullptr);
  return status;
}

}  // namespace host::web
