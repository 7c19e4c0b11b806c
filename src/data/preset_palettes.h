// The preset palettes of the palette offer and the key N, with their names.
#pragma once

#include <array>
#include <cstdint>

namespace data {

constexpr int stored_preset_count = 11;  // GREY .. FIRE; LOOKME lives in the title picture
constexpr int preset_bytes = 768;

// Presets 0..10 back to back, preset n at offset n x 768: 256 entries of 6-bit red,
// green, blue each.
const std::array<std::uint8_t, stored_preset_count * preset_bytes>& preset_palettes();

// The twelve names as the palette offer prints them: 12 characters padded with blanks,
// each ended by "$", and a second "$" after the last.
extern const char preset_names[];
constexpr int preset_name_length = 12;
constexpr int preset_name_stride = preset_name_length + 1;

}  // namespace data
