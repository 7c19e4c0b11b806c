// The help viewer. The help text fills the screen, 25 lines at a time, and moves by one
// line for each cursor key and for each movement of the mouse that a poll sees: the
// hidden pointer is put back in the middle of the screen after every line, so the
// direction of the next movement tells which way to go. The page is drawn once; after
// that every step scrolls the screen by one text row and prints the one new line.
#include "help/help_viewer.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/screen.h"
#include "data/help_text.h"
#include "platform/platform.h"
#include "platform/scan_codes.h"

namespace help {

namespace {

struct HelpViewerState {
  // 0 until the first scroll: lines 1..24 stand in rows 1..24, row 0 is empty.
  std::uint16_t position = 0;
};
HelpViewerState viewer;

constexpr int page_rows = 25;
constexpr int bottom_row = page_rows - 1;
// Lines 290..292 are never shown: the first line shown stops at 265.
constexpr std::uint16_t last_position = 265;

// The pointer waits in the middle; its x plays no part.
constexpr int centre_x = 320;
constexpr int centre_y = 100;

constexpr std::uint8_t fill_blank = ' ';
constexpr std::uint8_t end_mark = '$';

struct HelpLine {
  std::uint8_t fill_colour;
  std::string_view text;  // up to and with its end mark
};

// Line n, found by skipping n end marks from the start of the text.
HelpLine help_line(int n) {
  const std::span<const std::uint8_t> text = data::help_text();
  std::size_t at = 0;
  for (int skipped = 0; skipped < n && at < text.size(); ++at) {
    if (text[at] == end_mark) ++skipped;
  }
  if (at >= text.size()) return {0, "$"};
  const std::uint8_t fill = text[at];
  std::size_t end = at + 1;
  while (end < text.size() && text[end] != end_mark) ++end;
  const auto* first = reinterpret_cast<const char*>(text.data() + at + 1);
  return {fill == fill_blank ? std::uint8_t{0} : fill,
          std::string_view(first, std::min(end + 1, text.size()) - at - 1)};
}

void add_line_at_bottom(int n) {
  const HelpLine line = help_line(n);
  platform::scroll_text_up(line.fill_colour);
  core::print_text(bottom_row, 0, line.text);
}

void add_line_at_top(int n) {
  const HelpLine line = help_line(n);
  platform::scroll_text_down(line.fill_colour);
  core::print_text(0, 0, line.text);
}

void draw_page() {
  const int first = viewer.position == 0 ? 1 : viewer.position;
  const int count = viewer.position == 0 ? page_rows - 1 : page_rows;
  for (int i = 0; i < count; ++i) add_line_at_bottom(first + i);
}

void scroll_down() {
  if (viewer.position >= last_position) return;
  const int line = viewer.position + page_rows;
  ++viewer.position;
  add_line_at_bottom(line);
}

// Line 0 is not shown again once the text has moved.
void scroll_up() {
  if (viewer.position < 2) return;
  const int line = viewer.position - 1;
  --viewer.position;
  add_line_at_top(line);
}

// The pointer's row; near the bottom and top edges it is put just beside the middle,
// so that it reads as a step down or up.
int poll_pointer_row() {
  int y = platform::mouse_state().y;
  if (y >= 190) {
    platform::mouse_move_to(centre_x, centre_y + 1);
    y = centre_y + 1;
  }
  if (y <= 10) {
    platform::mouse_move_to(centre_x, centre_y - 1);
    y = centre_y - 1;
  }
  return y;
}

enum class Outcome { stepped, left };

// Polls, one poll a display frame, until the mouse moves or a key comes, and acts on
// it. Motion that arrives within one frame reads as one movement, so it scrolls one
// line however far the mouse went.
Outcome serve_one_step() {
  for (;;) {
    platform::wait_retrace();
    const int y = poll_pointer_row();
    if (y > centre_y) {
      scroll_down();
      return Outcome::stepped;
    }
    if (y < centre_y) {
      scroll_up();
      return Outcome::stepped;
    }
    if (!platform::peek_key()) continue;
    const platform::Keystroke key = platform::read_key();
    switch (key.scan_code) {
      case platform::scan::down:
        platform::flush_keys();
        scroll_down();
        break;
      case platform::scan::up:
        platform::flush_keys();
        scroll_up();
        break;
      case platform::scan::escape:
        return Outcome::left;
      default:
        break;
    }
    return Outcome::stepped;
  }
}

void open_screen() {
  platform::screen_refresh(platform::Refresh::off);
  platform::mouse_hide();
  core::save_whole_screen();
  core::fill_screen(0);
  draw_page();
  platform::screen_refresh(platform::Refresh::on);
}

void close_screen() {
  platform::screen_refresh(platform::Refresh::off);
  core::restore_whole_screen();
  platform::mouse_show();
  platform::screen_refresh(platform::Refresh::on);
}

}  // namespace

void show_help() {
  open_screen();
  do {
    platform::mouse_move_to(centre_x, centre_y);
  } while (serve_one_step() == Outcome::stepped);
  close_screen();
}

std::uint16_t help_position() {
  return viewer.position;
}

void reset_help_viewer_state() {
  viewer = HelpViewerState{};
}

}  // namespace help
