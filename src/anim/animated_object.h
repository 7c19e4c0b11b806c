// The animated object: its record found by a quick walk over the object buffer, and
// its drawing at a place of the screen.
#pragma once

#include <cstdint>
#include <optional>

namespace anim {

// Buffer offset of the separator of the object's record. The walk skips most of each
// record it passes and never reads outside the object buffer; nothing when the object
// is not below the object count, or its record is not whole inside the buffer.
std::optional<int> find_animated_record(int object);

// Waits for the retrace, blanks the 32 x 32 square at the previous position, then copies
// the object's pixels with their top-left pixel at the position. Positions are screen
// offsets, y * 320 + x; what would fall beyond the screen is left out.
void draw_animated_object(int object, std::uint16_t position, std::uint16_t previous_position);

}  // namespace anim
