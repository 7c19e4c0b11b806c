// The SDL2 window host: real time at 70 frames a second, the picture in a window, host
// keys and the host pointer as PC input, the speaker as a queued audio device.
//
// The mouse works in one of two ways. Seamless, the default: the PC's pointer stands
// wherever the host pointer is over the window, whatever speed the program sets.
// Captured (Ctrl+F10 or --capture): the window grabs the host pointer and hands its
// motion to the mouse driver as mickeys, one a window point, so the driver's ratio
// applies and the mouse speed keys do what they say. The title tells how to get out.
//
// The picture is presented through the window surface with our own nearest-neighbour
// scaling, and only where it changed: the editor screen changes every frame, but in a
// few pixels, and a full frame a frame would cost a good part of a core without a GPU.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/common/button_timing.h"
#include "host/common/presentation.h"
#include "host/common/screen_view.h"
#include "host/sdl/beeper.h"
#include "host/sdl/chatter.h"
#include "host/sdl/key_map.h"
#include "host/sdl/window_icon.h"
#include "host/stop_signals.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/outside_files.h"
#include "platform/video.h"
#include "program/main_loop.h"

namespace host {

namespace sdl {

using common::Aspect;
using common::ButtonLevel;
using common::default_window_scale;
using common::fit_layout;
using common::fitting_window_scale;
using common::Layout;
using common::pixel_to_surface;
using common::Point;
using common::ProgramButtons;
using common::Rect;
using common::rectangles_of;
using common::scale_rectangle;
using common::scaled_height;
using common::scaled_rectangle;
using common::scaled_width;
using common::ScreenPicture;
using common::smallest_default_scale;
using common::surface_to_pixel;
using common::TileMask;

namespace {

constexpr double frames_per_second = 70.086;
// The vertical retrace itself (the sync pulse) lasts about two scan lines.
constexpr double retrace_seconds = 64e-6;
// A busy loop of status polls that sees no input this many times in a row starts to
// sleep until input or the next frame (a millisecond while a button change waits).
constexpr int idle_polls_before_sleep = 20;
constexpr int idle_poll_milliseconds = 1;
// Status polls ask the window system for new events at most this often.
constexpr double poll_pump_seconds = 1e-3;
// Every press and every release the program sees lasts at least this long: two and a half
// frames, so that a click between two reads of the buttons is read all the same.
constexpr double shortest_button_state_seconds = 0.035;
// Room for the window's title bar when the default scale is chosen.
constexpr int title_bar_allowance = 32;
// The window's icon at 64 x 64, which desktops scale to the sizes they show.
constexpr int window_icon_scale = 4;

enum class Screen { windowed, fullscreen };

constexpr const char* seamless_title = "vgasprite";
constexpr const char* captured_title = "vgasprite - mouse captured, Ctrl+F10 releases it";

// Ctrl+F10 belongs to the host; the PC never sees it.
bool is_capture_key(const SDL_KeyboardEvent& key) {
  return key.keysym.scancode == SDL_SCANCODE_F10 && (key.keysym.mod & KMOD_CTRL) &&
         !(key.keysym.mod & KMOD_ALT);
}

bool is_alt_enter(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  return (key.keysym.mod & KMOD_ALT) &&
         (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER);
}

// The window surface takes our 0xAARRGGBB words as they are when its pixels are 32-bit
// with red, green and blue in the low three bytes.
bool takes_picture_words(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  return format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000u && format.Gmask == 0x0000FF00u &&
         format.Bmask == 0x000000FFu;
}

SDL_Rect to_sdl(const Rect& rect) {
  return SDL_Rect{rect.x, rect.y, rect.width, rect.height};
}

class WindowHost final : public platform::Host {
 public:
  explicit WindowHost(const WindowOptions& options);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void wait_frame() override;
  void wait_frame_start() override;
  void sleep_microseconds(std::uint32_t microseconds) override;
  void poll() override;
  void wait_for_key() override;
  void beep() override;
  void video_mode_changed(std::uint8_t mode) override;
  void pointer_warped(int x, int y) override;
  void application_title_changed() override;
  std::uint64_t elapsed_microseconds() const override;

 private:
  // The clock: retraces fall on a fixed grid of frames from the host's start.
  Uint64 now() const { return SDL_GetPerformanceCounter(); }
  double since(Uint64 time) const { return static_cast<double>(now() - time); }
  Uint64 next_grid_point(Uint64 after, double offset_ticks) const;
  bool in_retrace() const;
  void sleep_until(Uint64 deadline) const;
  void wait_for_grid_point(double offset_ticks);
  int idle_poll_wait() const;
  int milliseconds_to_next_frame() const;
  void wait_for_input(int milliseconds);

  // Input.
  bool pump_events();
  bool handle_event(const SDL_Event& event);
  bool handle_window_event(const SDL_WindowEvent& event);
  bool handle_key(const SDL_KeyboardEvent& key);
  bool handle_drop(const SDL_DropEvent& drop);
  void move_pointer(int window_x, int window_y);
  void set_button(Uint8 sdl_button, ButtonLevel level);
  void end_if_closed() const;

  // The window.
  void open_window();
  void close_window();
  void toggle_fullscreen();
  void set_captured(bool captured);
  void apply_capture();
  void show_title();
  Point window_to_surface(Point window) const;
  Point surface_to_window(Point surface) const;

  // Presenting.
  void present_if_due();
  void present();
  bool update_layout(const SDL_Surface& surface);
  void draw(SDL_Surface& surface, const std::vector<Rect>& source_rects);

  WindowOptions options_;
  Aspect aspect_;
  Screen screen_;
  int window_scale_ = smallest_default_scale;

  Uint64 origin_;
  double ticks_per_second_;
  double frame_ticks_;
  double retrace_ticks_;
  Uint64 last_present_ = 0;
  Uint64 last_pump_ = 0;
  double pump_interval_ticks_;
  int idle_polls_ = 0;

  SDL_Window* window_ = nullptr;
  bool closed_ = false;
  int closing_status_ = 0;
  ProgramButtons buttons_;
  bool warp_pending_ = false;
  Point warp_target_;
  bool captured_ = false;

  Layout layout_;
  int surface_width_ = 0;
  int surface_height_ = 0;
  bool full_redraw_ = true;
  ScreenPicture presented_;
  SDL_Surface* staging_ = nullptr;  // for surfaces that need a pixel conversion

  Beeper beeper_;
};

WindowHost::WindowHost(const WindowOptions& options)
    : options_(options),
      aspect_(options.aspect_4_3 ? Aspect::four_to_three : Aspect::square),
      screen_(options.fullscreen ? Screen::fullscreen : Screen::windowed),
      origin_(SDL_GetPerformanceCounter()),
      ticks_per_second_(static_cast<double>(SDL_GetPerformanceFrequency())),
      frame_ticks_(ticks_per_second_ / frames_per_second),
      retrace_ticks_(ticks_per_second_ * retrace_seconds),
      pump_interval_ticks_(ticks_per_second_ * poll_pump_seconds),
      buttons_(static_cast<std::uint64_t>(ticks_per_second_ * shortest_button_state_seconds)),
      captured_(options.capture),
      beeper_(options.verbose) {
  SDL_StopTextInput();
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
}

WindowHost::~WindowHost() {
  close_window();
}

// --- The clock -------------------------------------------------------------------------

Uint64 WindowHost::next_grid_point(Uint64 after, double offset_ticks) const {
  const double elapsed = static_cast<double>(after - origin_) - offset_ticks;
  const double frame = std::floor(elapsed / frame_ticks_) + 1;
  return origin_ + static_cast<Uint64>(std::llround(offset_ticks + frame * frame_ticks_));
}

bool WindowHost::in_retrace() const {
  const double since_origin = static_cast<double>(now() - origin_);
  return std::fmod(since_origin, frame_ticks_) < retrace_ticks_;
}

void WindowHost::sleep_until(Uint64 deadline) const {
  const Uint64 start = now();
  if (deadline <= start) return;
  const double seconds = static_cast<double>(deadline - start) / ticks_per_second_;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Sleeps to the next point of the frame grid, then takes the input and presents. A window
// that has to be drawn whole (a new one above all) is drawn before the sleep as well: the
// program waits, so the picture is the one the grid point would show, a frame sooner.
void WindowHost::wait_for_grid_point(double offset_ticks) {
  end_if_closed();
  if (full_redraw_) present();
  sleep_until(next_grid_point(now(), offset_ticks));
  pump_events();
  idle_polls_ = 0;
  present();
  beeper_.idle();
  end_if_closed();
}

// The retrace ends a moment after it begins; wait_retrace waits for that end.
void WindowHost::wait_frame() {
  wait_for_grid_point(retrace_ticks_);
}

// Returns at once while a retrace is under way, as the status port would tell.
void WindowHost::wait_frame_start() {
  if (in_retrace()) {
    end_if_closed();
    pump_events();
    present_if_due();
    end_if_closed();
    return;
  }
  wait_for_grid_point(0);
}

// The time passes in slices of at most a frame, so the screen stays current and the
// keys typed meanwhile reach the queue.
void WindowHost::sleep_microseconds(std::uint32_t microseconds) {
  end_if_closed();
  const Uint64 deadline =
      now() + static_cast<Uint64>(static_cast<double>(microseconds) * ticks_per_second_ / 1e6);
  for (;;) {
    pump_events();
    present_if_due();
    end_if_closed();
    const Uint64 time = now();
    if (time >= deadline) break;
    sleep_until(std::min(deadline, next_grid_point(time, 0)));
  }
  idle_polls_ = 0;
  beeper_.idle();
}

void WindowHost::poll() {
  end_if_closed();
  // Asking the window system costs a system call; a millisecond between asks is enough.
  bool delivered = since(last_pump_) >= pump_interval_ticks_ && pump_events();
  delivered = buttons_.show(now()) || delivered;
  present_if_due();
  end_if_closed();
  if (delivered) {
    idle_polls_ = 0;
    return;
  }
  if (++idle_polls_ < idle_polls_before_sleep) return;
  wait_for_input(idle_poll_wait());
  beeper_.idle();
}

// A busy loop that sees nothing new sleeps until input arrives or the next frame is
// due; a button change that waits to be shown keeps the wait short.
int WindowHost::idle_poll_wait() const {
  if (buttons_.held() != platform::machine().mouse.buttons) return idle_poll_milliseconds;
  return milliseconds_to_next_frame();
}

int WindowHost::milliseconds_to_next_frame() const {
  const Uint64 time = now();
  const double to_next_frame = static_cast<double>(next_grid_point(time, 0) - time);
  return std::max(1, static_cast<int>(std::ceil(to_next_frame * 1000 / ticks_per_second_)));
}

// Sleeps at most this long, waking at once for an event, which it handles.
void WindowHost::wait_for_input(int milliseconds) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, milliseconds)) {
    handle_event(event);
    pump_events();
  }
}

// One frame at most, so that the timer tick goes on running.
void WindowHost::wait_for_key() {
  if (platform::machine().keyboard.count == 0) {
    end_if_closed();
    wait_for_input(milliseconds_to_next_frame());
    buttons_.show(now());
    present_if_due();
    beeper_.idle();
  }
  idle_polls_ = 0;
  end_if_closed();
}

void WindowHost::beep() {
  beeper_.beep();
}

void WindowHost::video_mode_changed(std::uint8_t mode) {
  if (mode == platform::mode_13h) {
    open_window();
  } else {
    close_window();
  }
}

// The host pointer follows, so that screens which put the pointer back in place see it
// stay there; only while the pointer is over our window, so as not to snatch it. A
// captured host pointer is hidden and its place means nothing.
void WindowHost::pointer_warped(int x, int y) {
  if (window_ == nullptr || captured_ || SDL_GetMouseFocus() != window_) return;
  const Point target = surface_to_window(pixel_to_surface(layout_, Point{x, y}));
  warp_pending_ = true;
  warp_target_ = target;
  SDL_WarpMouseInWindow(window_, target.x, target.y);
}

void WindowHost::application_title_changed() {
  if (window_ != nullptr) show_title();
}

std::uint64_t WindowHost::elapsed_microseconds() const {
  return static_cast<std::uint64_t>(since(origin_) * 1e6 / ticks_per_second_);
}

// --- Input -----------------------------------------------------------------------------

// Handles every waiting event; true when any of them reached the emulated PC.
bool WindowHost::pump_events() {
  last_pump_ = now();
  bool delivered = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) delivered = handle_event(event) || delivered;
  return buttons_.show(now()) || delivered;
}

bool WindowHost::handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      return false;
    case SDL_WINDOWEVENT:
      return handle_window_event(event.window);
    case SDL_KEYDOWN:
      return handle_key(event.key);
    case SDL_KEYUP:
      platform::input::shift_flags_changed(pc_shift_flags(SDL_GetModState()));
      return false;
    case SDL_MOUSEMOTION:
      if (captured_) {
        platform::input::pointer_moved_by(event.motion.xrel, event.motion.yrel);
        return true;
      }
      if (warp_pending_ && event.motion.x == warp_target_.x && event.motion.y == warp_target_.y) {
        warp_pending_ = false;
        return false;
      }
      move_pointer(event.motion.x, event.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!captured_) move_pointer(event.button.x, event.button.y);
      set_button(event.button.button,
                 event.type == SDL_MOUSEBUTTONDOWN ? ButtonLevel::down : ButtonLevel::up);
      return true;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      return handle_drop(event.drop);
    default:
      return false;
  }
}

bool WindowHost::handle_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      return false;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      full_redraw_ = true;
      return false;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A button released outside the window is never reported; let go of all.
      return buttons_.release_all(now());
    default:
      return false;
  }
}

bool WindowHost::handle_key(const SDL_KeyboardEvent& key) {
  if (is_capture_key(key)) {
    if (key.repeat == 0) set_captured(!captured_);
    return false;
  }
  if (is_alt_enter(key)) {
    if (key.repeat == 0) toggle_fullscreen();
    return false;
  }
  platform::input::shift_flags_changed(pc_shift_flags(key.keysym.mod));
  const std::optional<platform::Keystroke> keystroke =
      pc_keystroke(key.keysym.scancode, key.keysym.mod);
  if (!keystroke) return false;
  platform::input::key_pressed(keystroke->scan_code, keystroke->character);
  return true;
}

// A file dropped on the window goes to the PC, which decides what it means; a dropped
// text is no file. SDL leaves both to us to free.
bool WindowHost::handle_drop(const SDL_DropEvent& drop) {
  if (drop.file == nullptr) return false;
  const bool file = drop.type == SDL_DROPFILE;
  if (file) platform::input::file_dropped(drop.file);
  SDL_free(drop.file);
  return file;
}

void WindowHost::move_pointer(int window_x, int window_y) {
  if (window_ == nullptr) return;
  const Point pixel = surface_to_pixel(layout_, window_to_surface(Point{window_x, window_y}));
  platform::input::pointer_moved_to(pixel.x, pixel.y);
}

void WindowHost::set_button(Uint8 sdl_button, ButtonLevel level) {
  std::uint8_t bit = 0;
  if (sdl_button == SDL_BUTTON_LEFT) bit = platform::button_left;
  if (sdl_button == SDL_BUTTON_RIGHT) bit = platform::button_right;
  if (bit == 0) return;
  buttons_.button_changed(bit, level, now());
}

// Closing the window ends the program at once, from whatever loop it is in; so does a
// stop signal.
void WindowHost::end_if_closed() const {
  if (closed_) throw platform::ProgramExit{closing_status_};
  if (const int signal_number = stop_signal())
    throw platform::ProgramExit{stop_status(signal_number)};
}

// --- The window ------------------------------------------------------------------------

void WindowHost::open_window() {
  full_redraw_ = true;
  if (window_ != nullptr) return;
  SDL_Rect bounds{0, 0, 0, 0};
  const bool bounds_known = SDL_GetDisplayUsableBounds(0, &bounds) == 0;
  const int usable_height = bounds.h - title_bar_allowance;
  if (options_.scale > 0) {
    // A window larger than the screen cannot be used; full screen fits itself.
    if (bounds_known && screen_ == Screen::windowed) {
      const int fitting = fitting_window_scale(options_.scale, bounds.w, usable_height, aspect_);
      if (fitting < options_.scale) {
        std::fprintf(stderr, "vgasprite: --scale %d does not fit the screen; using %d\n",
                     options_.scale, fitting);
        options_.scale = fitting;
      }
    }
    window_scale_ = options_.scale;
  } else if (bounds_known) {
    window_scale_ = default_window_scale(bounds.w, usable_height, aspect_);
  }
  // The user may drag the window to any size; on a HiDPI screen the surface has the
  // screen's own pixels, so the picture stays sharp.
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (screen_ == Screen::fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow(seamless_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       scaled_width(window_scale_), scaled_height(window_scale_, aspect_), flags);
  if (window_ == nullptr) {
    std::fprintf(stderr, "vgasprite: cannot open a window: %s\n", SDL_GetError());
    closed_ = true;
    closing_status_ = 1;
    return;
  }
  SDL_SetWindowMinimumSize(window_, scaled_width(1), scaled_height(1, aspect_));
  if (SDL_Surface* icon = window_icon_surface(window_icon_scale)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  SDL_ShowCursor(SDL_DISABLE);
  apply_capture();
  // Until the first presentation finds the surface, the window's own size stands for it.
  surface_width_ = 0;
  surface_height_ = 0;
  layout_ = fit_layout(scaled_width(window_scale_), scaled_height(window_scale_, aspect_),
                       window_scale_, aspect_);
}

void WindowHost::close_window() {
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  if (window_ == nullptr) return;
  if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  warp_pending_ = false;
  SDL_ShowCursor(SDL_ENABLE);
}

void WindowHost::toggle_fullscreen() {
  if (window_ == nullptr) return;
  screen_ = screen_ == Screen::fullscreen ? Screen::windowed : Screen::fullscreen;
  SDL_SetWindowFullscreen(window_,
                          screen_ == Screen::fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  full_redraw_ = true;
}

// Without a window the choice waits for the next one.
void WindowHost::set_captured(bool captured) {
  const bool released = captured_ && !captured;
  captured_ = captured;
  if (window_ == nullptr) return;
  if (released) {
    // The host pointer reappears where the PC's pointer stands. SDL puts it back where
    // it believes it is when it lets go, so it learns the place first.
    const platform::MouseDriver& mouse = platform::machine().mouse;
    const Point target = surface_to_window(pixel_to_surface(layout_, Point{mouse.x / 2, mouse.y}));
    warp_pending_ = true;
    warp_target_ = target;
    SDL_WarpMouseInWindow(window_, target.x, target.y);
  }
  apply_capture();
}

// Grabs or lets go of the host pointer as captured_ says; a window system that cannot
// grab it leaves the mouse seamless, and says so.
void WindowHost::apply_capture() {
  if (captured_ && SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
    std::fprintf(stderr, "vgasprite: cannot capture the mouse: %s\n", SDL_GetError());
    captured_ = false;
  }
  if (!captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  show_title();
}

void WindowHost::show_title() {
  const std::string title = window_title(platform::machine().dos.application_title, captured_);
  SDL_SetWindowTitle(window_, title.c_str());
}

// Window positions count in points, the surface in pixels; on most desktops both agree.
Point WindowHost::window_to_surface(Point window) const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width <= 0 || height <= 0 || surface_width_ <= 0) return window;
  return Point{window.x * surface_width_ / width, window.y * surface_height_ / height};
}

Point WindowHost::surface_to_window(Point surface) const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width <= 0 || height <= 0 || surface_width_ <= 0) return surface;
  return Point{surface.x * width / surface_width_, surface.y * height / surface_height_};
}

// --- Presenting ------------------------------------------------------------------------

// From the polling and sleeping paths: at most one presentation a frame.
void WindowHost::present_if_due() {
  if (since(last_present_) < frame_ticks_) return;
  present();
}

void WindowHost::present() {
  last_present_ = now();
  if (window_ == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (update_layout(*surface)) full_redraw_ = true;
  const TileMask changed = presented_.update(platform::machine(), full_redraw_);
  if (!changed.any()) return;
  const std::vector<Rect> source_rects = rectangles_of(changed);
  if (full_redraw_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  draw(*surface, source_rects);
  if (full_redraw_) {
    SDL_UpdateWindowSurface(window_);
  } else {
    // On a window smaller than the picture some changes lie past its edges.
    std::vector<SDL_Rect> rects;
    rects.reserve(source_rects.size());
    for (const Rect& rect : source_rects) {
      const Rect shown_area = scaled_rectangle(layout_, rect);
      if (shown_area.width > 0 && shown_area.height > 0) rects.push_back(to_sdl(shown_area));
    }
    if (!rects.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
  }
  full_redraw_ = false;
}

// True when the surface has a new size, so the picture needs a new place on it.
bool WindowHost::update_layout(const SDL_Surface& surface) {
  if (surface.w == surface_width_ && surface.h == surface_height_) return false;
  surface_width_ = surface.w;
  surface_height_ = surface.h;
  // The largest whole scale that fits, centred on black: a new window is made to the
  // size of its own scale, and a window the user resized takes what fits it.
  layout_ = fit_layout(surface.w, surface.h, surface.w, aspect_);
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  return true;
}

void WindowHost::draw(SDL_Surface& surface, const std::vector<Rect>& source_rects) {
  if (takes_picture_words(surface)) {
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    auto* pixels = static_cast<std::uint32_t*>(surface.pixels);
    for (const Rect& rect : source_rects) {
      scale_rectangle(layout_, presented_.picture(), rect, pixels, surface.pitch / 4);
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return;
  }
  // Any other pixel format: scale into a surface of our own and let SDL convert.
  if (staging_ == nullptr) {
    staging_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (staging_ == nullptr) return;
  }
  auto* pixels = static_cast<std::uint32_t*>(staging_->pixels);
  for (const Rect& rect : source_rects) {
    const Rect shown_area = scaled_rectangle(layout_, rect);
    if (shown_area.width <= 0 || shown_area.height <= 0) continue;
    scale_rectangle(layout_, presented_.picture(), rect, pixels, staging_->pitch / 4);
    SDL_Rect area = to_sdl(shown_area);
    SDL_Rect target = area;
    SDL_BlitSurface(staging_, &area, &surface, &target);
  }
}

// Without a driver named by the user, SDL tries each it has and, when none reaches a
// display, settles on one that draws nowhere: the program would wait for keys of a window
// nobody sees. So the display server the session names is the one tried, and a start
// without one ends with a line that says so. Returns false then.
bool choose_video_driver() {
  if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked != nullptr && *asked != 0) {
    return true;
  }
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
  };
  const bool x11 = named("DISPLAY");
  const bool wayland = named("WAYLAND_DISPLAY");
  if (!x11 && !wayland) {
    std::fprintf(stderr, "vgasprite: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
    return false;
  }
  if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  return true;
}

// A driver that shows nothing, which SDL falls back on, is taken only when asked for.
bool shows_a_window() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

}  // namespace

std::string window_title(std::string_view file, bool captured) {
  if (file.empty()) return captured ? captured_title : seamless_title;
  std::string title = std::string(seamless_title) + " - " + std::string(file);
  if (captured) title += std::string_view(captured_title).substr(std::strlen(seamless_title));
  return title;
}

}  // namespace sdl

int run_in_window(const WindowOptions& options) {
  sdl::set_sdl_chatter(options.verbose);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The PC's keyboard gives keys, never composed text, so the X input method that SDL
  // opens gets an empty compose table; else libX11 reads the locale's compose file,
  // thousands of lines, at every start that finds no cache of it (some 15 ms).
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // The stop signals are ours (stop_signals.h), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!sdl::choose_video_driver()) return 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vgasprite: no display: %s\n", SDL_GetError());
    SDL_Quit();  // what the failed start had set up, the D-Bus connection among it
    return 1;
  }
  if (!sdl::shows_a_window()) {
    std::fprintf(stderr, "vgasprite: no display: no display server answered\n");
    SDL_Quit();
    return 1;
  }
  if (options.verbose) {
    SDL_version linked;
    SDL_GetVersion(&linked);
    std::fprintf(stderr, "vgasprite: SDL %d.%d.%d, video driver %s\n", linked.major, linked.minor,
                 linked.patch, SDL_GetCurrentVideoDriver());
  }
  // The sound starts with the first beep (see Beeper).
  int status = 0;
  {
    // The host keeps two copies of the screen; they live on the heap, not the stack.
    const auto window_host = std::make_unique<sdl::WindowHost>(options);
    const StopSignals stop_signals;
    platform::set_host(window_host.get());
    try {
      status = program::run_program();
    } catch (const platform::ProgramExit& exit) {
      status = exit.status;
    }
    platform::set_host(nullptr);
  }
  SDL_Quit();
  return status;
}

}  // namespace host
