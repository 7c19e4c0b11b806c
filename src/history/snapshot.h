// One state of the editor as undo keeps it: the actual object as the screen shows it,
// the object buffer with its fields, and the display palette.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace history {

struct Snapshot {
  // The actual object: its size, its pixels row by row as the preview shows them, the
  // grid color and the colour the grid lines show (a colour replacement can make the
  // two differ).
  std::uint8_t size_index = 9;
  std::vector<std::uint8_t> pixels;
  std::uint8_t grid_color = 0;
  std::uint8_t grid_shown = 0;
  // The object buffer from offset 0 up to and including its terminator, which stands at
  // bytes used + 1; in a buffer that never had one (after start-up or after all objects
  // were deleted) that byte is 0. The bytes behind are left-overs that no reader takes.
  std::vector<std::uint8_t> objects;
  std::uint8_t object_count = 0;
  std::uint8_t highlighted_object = 0;
  std::uint16_t bytes_used = 0;
  std::uint16_t spare_word = 0;
  // The 256 registers of the display, 6-bit R, G, B.
  std::array<std::uint8_t, 768> palette{};

  // The memory the snapshot holds.
  std::size_t bytes() const { return sizeof(Snapshot) + pixels.size() + objects.size(); }
};

// Reads the state from the screen, the editor state and the display; reuses the
// snapshot's own storage.
void capture(Snapshot& into);

// Whether two states agree in everything a user would undo. The highlighted object is
// where the user stands, not a change, and the highlight color (entry 170) steps on every
// pass; neither counts.
bool same_state(const Snapshot& a, const Snapshot& b);
// The same comparison with what the editor holds now, without taking a snapshot: cheap
// enough for every pass of the main loop.
bool shows_state(const Snapshot& snapshot);

// Puts the state back and redraws what it shows: the zoom area and the preview with the
// size label, the buffer strip and the object number box. The highlight color keeps
// stepping from where it is.
void restore(const Snapshot& snapshot);

// The Z4 file of the state, as SAVE writes it.
std::vector<std::uint8_t> object_file_of(const Snapshot& snapshot);
// The Z4 file of the objects, their fields and the display palette as they are now,
// whatever the screen shows: the actual object is not in it.
std::vector<std::uint8_t> object_file_now();
// Whether two Z4 files hold the same objects, fields and palette, apart from the
// highlighted object and the highlight color.
bool same_objects(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

}  // namespace history
