// The editor state shared between the subsystems: one global record, read and written
// directly. Variables that only one subsystem uses live in that subsystem.
#pragma once

#include <cstdint>

namespace core {

struct SizeRequest {
  bool pending = false;
  std::uint8_t index = 0;
};

struct EditorState {
  std::uint8_t actual_color = 0;
  std::uint8_t grid_color = 0;
  std::uint8_t size_index = 9;  // 1..9, 9 is 32 x 32
  SizeRequest size_request;
  std::uint8_t object_count = 0;
  std::uint8_t highlighted_object = 0;
  std::uint16_t bytes_used = 0;
  std::uint16_t spare_word = 0;  // kept with the buffer in object files
  std::uint8_t repair_mode = 0;
  std::uint8_t get_color_mode = 0;
  std::uint8_t replacement_mode = 0;
  std::uint8_t clr_latch = 0;
  std::uint8_t picture_loaded = 0;
  std::uint8_t picture_palette = 0;
  std::uint8_t saved_video_mode = 0;
  std::uint8_t start_drive = 0;
};

EditorState& state();
void reset_state();

// The two trivial accessors that start-up and the buffer operations use.
inline void set_bytes_used(std::uint16_t value) {
  state().bytes_used = value;
}
inline std::uint16_t bytes_used() {
  return state().bytes_used;
}

// Reserved palette entries: the highlight color, which also opens every object record,
// and the frame color, which also ends the object buffer.
constexpr std::uint8_t highlight_color = 170;
constexpr std::uint8_t frame_color = 171;
constexpr std::uint8_t object_separator = 170;
constexpr std::uint8_t buffer_terminator = 171;

}  // namespace core
