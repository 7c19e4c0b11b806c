// The editor driven through the whole program for the undo and recovery tests: the
// places of the screen that a step redraws, SAVE through its dialog, undo and redo.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/storage.h"
#include "files/files_fixture.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "support/editor_screen.h"

namespace history_testing {

// A message of three pauses has gone after this; undo's and redo's of two too.
constexpr int message_ms = 700;
constexpr int undo_ms = 600;

// Entry 170 steps on every pass; palettes are compared without it.
constexpr std::size_t highlight_offset = 3 * 170;

inline void without_highlight(std::uint8_t* palette) {
  for (std::size_t i = 0; i < 3; ++i) palette[highlight_offset + i] = 0;
}

// The object buffer up to its terminator, read without the code under test.
inline std::vector<std::uint8_t> records_now() {
  const auto& buffer = core::storage().object_buffer;
  return {buffer.begin(), std::find(buffer.begin(), buffer.end(), core::buffer_terminator)};
}

// The display palette without the highlight color.
inline std::array<std::uint8_t, 768> palette_now() {
  std::array<std::uint8_t, 768> palette = platform::machine().vga.dac;
  without_highlight(palette.data());
  return palette;
}

// What a step redraws: the zoom area and the preview with their frame, the size label,
// the object number box, the buffer strip, and the display palette.
struct View {
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, 768> dac{};

  static View take() {
    View view;
    const auto area = [&view](int left, int top, int right, int bottom) {
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) view.pixels.push_back(platform::pixel(x, y));
      }
    };
    area(0, 0, 129, 129);     // zoom area
    area(149, 7, 182, 40);    // object preview
    area(144, 64, 183, 71);   // size label, text row 8
    area(152, 96, 175, 103);  // object number box, text row 12
    area(0, 166, 319, 199);   // buffer strip
    view.dac = platform::machine().vga.dac;
    without_highlight(view.dac.data());
    return view;
  }
  bool operator==(const View&) const = default;
};

// Public, so that tables of steps can drive it.
class UndoScript : public testing_support::EditorScript {
 public:
  using EditorScript::click;
  using EditorScript::paint;
  using EditorScript::script;
  void pass_time(int milliseconds) { script().ms(milliseconds); }
  void key(const char* name) {
    ASSERT_TRUE(script().key(name)) << name;
    script().frames(3);
  }
  void undo() {
    key("Ctrl+Z");
    pass_time(undo_ms);
  }
  void redo() {
    key("Ctrl+Y");
    pass_time(undo_ms);
  }
  void put() {
    click(testing_support::put_item);
    pass_time(message_ms);
  }
  // A press, the pointer through the spots, the release: one stroke.
  void stroke(std::uint8_t buttons, std::initializer_list<testing_support::Spot> spots) {
    bool first = true;
    for (const testing_support::Spot& spot : spots) {
      script().move(spot.x, spot.y);
      if (first) script().press(buttons);
      first = false;
      script().frames(2);
    }
    script().release().frames(3);
  }
  void save_as(const char* name) {
    click(testing_support::save_item);
    script().type(name);
    script().key("Enter");
    pass_time(message_ms);
  }
  // LOAD with the file list up: a key turns to the name entry.
  void load(const char* name) {
    click(testing_support::load_item);
    pass_time(200);
    key("Space");
    script().type(name);
    script().key("Enter");
    pass_time(message_ms);
  }
  void view_into(View& view) {
    script().call([&view] { view = View::take(); });
  }
  void at_this_time(std::function<void()> action) { script().call(std::move(action)); }

  // A Z4 file of the directory, entry 170 of its palette blanked; nothing when SAVE
  // wrote none (an empty buffer without a terminator).
  std::optional<std::vector<std::uint8_t>> saved(const char* dos_name) {
    std::optional<std::vector<std::uint8_t>> file =
        files_testing::read_entry(harness.directory(), dos_name);
    if (file && file->size() >= 768) without_highlight(file->data() + file->size() - 768);
    return file;
  }
};

}  // namespace history_testing
