// Repair mode: a stored object becomes the actual object and is written back over its
// own record, so the buffer's layout never changes while the mode is on.
#include "buffer/repair.h"

#include <algorithm>
#include <string>

#include "buffer/preview.h"
#include "buffer/records.h"
#include "buffer/strip.h"
#include "core/cp437.h"
#include "core/screen.h"
#include "core/state.h"
#include "core/storage.h"
#include "platform/platform.h"

namespace buffer {

namespace {

struct RepairState {
  std::uint16_t position = 0;
  TakeLatch take_latch = TakeLatch::open;
  // Set by cancel_repair and cleared by repair_follow_up, so repeated cancels before the follow-up
  // still lead to one label redraw and one take.
  std::uint8_t cancel_request = 0;
};
RepairState repair_state;

constexpr std::uint8_t label_on_colour = 15;
constexpr std::uint8_t label_off_colour = 7;

std::string repair_item() {
  return core::cp437("║   REPAIR   ║");
}

// The edited pixels over the repaired record's pixels; separator and size byte stay.
void write_back_pixels() {
  const ObjectPixels pixels = read_preview(core::state().size_index);
  auto& objects = core::storage().object_buffer;
  // Skips separator and size byte: a record at offset 100 has its first pixel at 102. The room
  // from there to the buffer's end caps the copy.
  const int first = repair_state.position + 2;
  const int room = std::max(0, core::object_buffer_size - first);
  const int count = std::min(pixels.count, room);
  std::copy(pixels.bytes.begin(), pixels.bytes.begin() + count, objects.begin() + first);
}

void leave_repair_mode() {
  core::state().repair_mode = 0;
  repair_state.take_latch = TakeLatch::open;
}

}  // namespace

// The record is looked up before any state changes, so a failed scan leaves the mode off and the
// old position in place. Mode and position are set before take_object runs.
void enter_repair() {
  if (core::state().repair_mode == 1 || core::state().object_count == 0) return;
  const std::optional<int> position = find_record(core::state().highlighted_object);
  if (!position) return;
  core::state().repair_mode = 1;
  repair_state.position = static_cast<std::uint16_t>(*position);
  platform::mouse_hide();
  core::print_label("REPAIR", 6, 12, 28, label_on_colour);
  platform::mouse_show();
  take_object();
}

void store_back() {
  if (core::state().repair_mode == 0) return;
  core::show_message(17, " OK OBJECT IS BACK");

  platform::mouse_hide();
  write_back_pixels();

  leave_repair_mode();
  core::print_text(12, 24, repair_item());

  core::pause_times(3);
  platform::mouse_show();
  core::clear_bottom_band();
  redraw_strip();
}

// Only switches the mode off and leaves a request; the label and the actual object follow in
// repair_follow_up.
void cancel_repair() {
  leave_repair_mode();
  repair_state.cancel_request = 1;
}

void repair_follow_up() {
  if (repair_state.cancel_request == 0) return;
  platform::mouse_hide();
  // The item has 14 characters and the appended zero is its shadow cell, so 15 cells from column
  // 24 reach column 38.
  core::print_label(repair_item() + '\0', 15, 12, 24, label_off_colour);
  platform::mouse_show();
  repair_state.cancel_request = 0;
  platform::mouse_hide();
  take_object();
  platform::mouse_show();
}

// Keeps its value after the mode ends, since leave_repair_mode does not clear it.
std::uint16_t repair_position() {
  return repair_state.position;
}

TakeLatch take_latch() {
  return repair_state.take_latch;
}

void set_take_latch() {
  repair_state.take_latch = TakeLatch::set;
}

void reset_repair_state() {
  repair_state = RepairState{};
}

}  // namespace buffer
