// The twelve preset palettes: chosen from the palette offer or stepped through with N.
#pragma once

#include <cstdint>
#include <string_view>

namespace palette {

constexpr int preset_count = 12;
constexpr int lookme_preset = 11;

// All 256 palette registers from the preset 0..11; draws nothing.
void load_preset(int preset);
// The preset after the one last chosen with N (1 after the start, 0 after 11).
void next_preset();

// The name of the preset as the palette offer prints it, 12 characters.
std::string_view preset_name(int preset);
// The preset last chosen with N.
std::uint16_t preset_index();

void reset_presets_state();

}  // namespace palette
