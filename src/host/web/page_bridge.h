// The few calls between the web host and its page (page_library.js). The page holds no
// editor logic: it shows what it is given, queues what the user does until the host
// takes it, and keeps the files of the current directory in the browser's storage.
#pragma once

#include <cstdint>

namespace host::web {

// What the page queued, as the host takes it: a kind and up to four numbers, and for
// keys and files a name.
enum class PageEventKind : std::int32_t {
  none = 0,
  key_down = 1,      // a = shift keys and locks held (PageModifier bits); text = the code
  key_up = 2,        // a = modifiers
  pointer_at = 3,    // a, b = the pixel under the pointer (may lie off the picture)
  pointer_by = 4,    // a, b = the motion while captured
  button = 5,        // a = 0 left, 2 right (as the browser numbers them); b = 1 down, 0 up
  pointer_left = 6,  // the pointer left the picture
  focus_lost = 7,    // buttons released elsewhere are never reported
  captured = 8,      // a = 1 when the pointer is locked now, 0 when it is given back
  hidden = 9,        // the page was hidden or is being left
  upload = 10,       // a = the upload's number; text = its name; the bytes are a file
  remove = 11,       // text = the name of the entry to delete
};

enum PageModifier : std::int32_t {
  modifier_shift = 1,
  modifier_ctrl = 2,
  modifier_alt = 4,
  modifier_caps_lock = 8,
  modifier_num_lock = 16,
};

constexpr int page_event_text_size = 256;

struct PageEvent {
  PageEventKind kind = PageEventKind::none;
  std::int32_t a = 0, b = 0, c = 0, d = 0;
  char text[page_event_text_size] = {};
};

// Where the page puts uploaded bytes before the host takes them, one file an upload.
constexpr const char* upload_folder = "/incoming";

// The answers to an upload.
enum class UploadAnswer : std::int32_t { stored = 0, name_refused = 1, not_written = 2 };

}  // namespace host::web

extern "C" {
// Sleeps up to the milliseconds (forever when negative); returns early once an event is
// queued. The program's stack is set aside meanwhile, so the page stays responsive.
void page_wait(double milliseconds);
// Takes the oldest queued event; false when none waits.
int page_next_event(host::web::PageEvent* event);
// Draws a rectangle of the 320 x 200 picture of 0xAARRGGBB words.
void page_draw(const std::uint32_t* picture, int x, int y, int width, int height);
void page_video_mode(int mode);
void page_beep();
// An entry of the current directory changed (the platform's directory_entry_changed).
void page_entry_changed(const char* name);
void page_upload_answer(int upload, int answer, const char* name);
// The program ended with the status; the page offers to start it again.
void page_program_ended(int status);
}
