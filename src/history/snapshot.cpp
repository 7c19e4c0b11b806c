// Snapshots of the editor state: what the screen, the object buffer and the display
// hold, taken at the end of a command and put back by undo and redo.
#include "history/snapshot.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "buffer/preview.h"
#include "buffer/strip.h"
#include "core/pointer.h"
#include "core/sizes.h"
#include "core/state.h"
#include "core/storage.h"
#include "editor/zoom.h"
#include "files/object_file.h"
#include "platform/platform.h"

namespace history {

namespace {

// A pixel of the first grid row, inside the object whatever its size.
constexpr core::Position grid_probe{3, 4};
// The three bytes of the highlight color in a 768-byte palette.
constexpr std::size_t highlight_offset = 3 * core::highlight_color;
constexpr std::size_t rgb = 3;

using ObjectBuffer = std::array<std::uint8_t, core::object_buffer_size>;

// The records end at offset bytes used and the terminator follows them, so the buffer's
// meaning lies in its first bytes used + 2 bytes: byte 1 of an empty buffer tells the
// terminator from the zero of a buffer that never had one.
std::size_t meaningful_length() {
  return std::min<std::size_t>(std::size_t{core::bytes_used()} + 2, core::object_buffer_size);
}

// Whether the buffer holds the snapshot's bytes, bytes used being the same.
bool holds_objects(const ObjectBuffer& buffer, const std::vector<std::uint8_t>& objects) {
  return objects.size() == meaningful_length() &&
         std::memcmp(buffer.data(), objects.data(), objects.size()) == 0;
}

bool preview_shows(int size_index, const std::vector<std::uint8_t>& pixels) {
  const core::ObjectSize size = core::object_size(size_index);
  if (pixels.size() != static_cast<std::size_t>(size.width * size.height)) return false;
  const std::uint8_t* row = &platform::pixel(editor::preview_left, editor::preview_top);
  const std::uint8_t* expected = pixels.data();
  for (int r = 0; r < size.height; ++r) {
    if (std::memcmp(row, expected, static_cast<std::size_t>(size.width)) != 0) return false;
    row += platform::screen_width;
    expected += size.width;
  }
  return true;
}

// Equal palettes but for the highlight color.
bool same_palette(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return std::equal(a.begin(), a.begin() + highlight_offset, b.begin()) &&
         std::equal(a.begin() + highlight_offset + rgb, a.end(),
                    b.begin() + highlight_offset + rgb);
}

void put_palette_back(const std::array<std::uint8_t, 768>& palette) {
  std::array<std::uint8_t, 768> registers = palette;
  const platform::Rgb highlight = platform::read_palette_register(core::highlight_color);
  registers[highlight_offset] = highlight.red;
  registers[highlight_offset + 1] = highlight.green;
  registers[highlight_offset + 2] = highlight.blue;
  platform::set_palette_block(0, 256, registers.data());
}

// Everything of the state but the actual object, which only the editor screen shows.
void capture_objects(Snapshot& into) {
  const core::EditorState& state = core::state();
  into.grid_color = state.grid_color;
  const auto& buffer = core::storage().object_buffer;
  into.objects.assign(buffer.begin(),
                      buffer.begin() + static_cast<std::ptrdiff_t>(meaningful_length()));
  into.object_count = state.object_count;
  into.highlighted_object = state.highlighted_object;
  into.bytes_used = state.bytes_used;
  into.spare_word = state.spare_word;
  platform::get_palette_block(0, 256, into.palette.data());
}

}  // namespace

void capture(Snapshot& into) {
  const core::EditorState& state = core::state();
  into.size_index = state.size_index;
  {
    core::HiddenPointer hidden;
    const buffer::ObjectPixels pixels = buffer::read_preview(state.size_index);
    into.pixels.assign(pixels.bytes.begin(), pixels.bytes.begin() + pixels.count);
    into.grid_shown = platform::pixel(grid_probe.x, grid_probe.y);
  }
  capture_objects(into);
}

bool shows_state(const Snapshot& snapshot) {
  const core::EditorState& state = core::state();
  if (state.size_index != snapshot.size_index || state.grid_color != snapshot.grid_color ||
      state.object_count != snapshot.object_count || state.bytes_used != snapshot.bytes_used ||
      state.spare_word != snapshot.spare_word) {
    return false;
  }
  {
    core::HiddenPointer hidden;
    if (platform::pixel(grid_probe.x, grid_probe.y) != snapshot.grid_shown) return false;
    if (!preview_shows(snapshot.size_index, snapshot.pixels)) return false;
  }
  if (!holds_objects(core::storage().object_buffer, snapshot.objects)) return false;
  std::array<std::uint8_t, 768> palette{};
  platform::get_palette_block(0, 256, palette.data());
  return same_palette(palette, snapshot.palette);
}

bool same_state(const Snapshot& a, const Snapshot& b) {
  return a.size_index == b.size_index && a.pixels == b.pixels && a.grid_color == b.grid_color &&
         a.grid_shown == b.grid_shown && a.objects == b.objects &&
         a.object_count == b.object_count && a.bytes_used == b.bytes_used &&
         a.spare_word == b.spare_word && same_palette(a.palette, b.palette);
}

void restore(const Snapshot& snapshot) {
  auto& buffer = core::storage().object_buffer;
  buffer.fill(0);
  std::copy(snapshot.objects.begin(), snapshot.objects.end(), buffer.begin());
  core::EditorState& state = core::state();
  state.object_count = snapshot.object_count;
  state.highlighted_object = snapshot.highlighted_object;
  core::set_bytes_used(snapshot.bytes_used);
  state.spare_word = snapshot.spare_word;
  put_palette_back(snapshot.palette);

  state.grid_color = snapshot.grid_color;
  state.size_request = core::SizeRequest{};
  editor::load_actual_object(snapshot.size_index, snapshot.pixels.data());
  {
    core::HiddenPointer hidden;
    editor::draw_grid(snapshot.grid_shown);
  }
  buffer::redraw_strip();
  buffer::show_object_number();
}

std::vector<std::uint8_t> object_file_of(const Snapshot& snapshot) {
  // An empty buffer without a terminator is written as the empty buffer that has one.
  static constexpr std::array<std::uint8_t, 2> empty_buffer = {0, core::buffer_terminator};
  const bool terminated =
      !snapshot.objects.empty() && snapshot.objects.back() == core::buffer_terminator;
  const std::span<const std::uint8_t> records =
      terminated ? std::span<const std::uint8_t>(snapshot.objects) : empty_buffer;
  const files::ObjectFileFields fields =
      terminated ? files::ObjectFileFields{snapshot.object_count, snapshot.highlighted_object,
                                           snapshot.bytes_used, snapshot.spare_word}
                 : files::ObjectFileFields{0, 0, 0, snapshot.spare_word};
  return files::object_file_image(records, fields, snapshot.palette);
}

std::vector<std::uint8_t> object_file_now() {
  Snapshot objects;
  capture_objects(objects);
  return object_file_of(objects);
}

bool same_objects(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size() || a.size() < files::smallest_object_file) return false;
  const std::size_t highlighted = a.size() - files::object_file_trailer + 2;
  const std::size_t palette = a.size() - 768;
  return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(highlighted), b.begin()) &&
         std::equal(a.begin() + static_cast<std::ptrdiff_t>(highlighted + 1),
                    a.begin() + static_cast<std::ptrdiff_t>(palette),
                    b.begin() + static_cast<std::ptrdiff_t>(highlighted + 1)) &&
         same_palette(std::span(a).subspan(palette), std::span(b).subspan(palette));
}

}  // namespace history
