// The preset palettes. Presets 0..10 are our tables; preset 11, LOOKME, is the first
// 768 bytes of the title picture's file (its header and the start of its coded pixels)
// read as a palette, so its bytes above 63 count by their low six bits.
#include "palette/presets.h"

#include <cstddef>

#include "data/preset_palettes.h"
#include "data/title_picture.h"
#include "platform/platform.h"

namespace palette {

namespace {

struct PresetsState {
  std::uint16_t preset_index = 0;
};
PresetsState presets_state;

const std::uint8_t* preset_bytes(int preset) {
  if (preset == lookme_preset) return data::title_picture.data();
  return data::preset_palettes().data() + static_cast<std::ptrdiff_t>(preset) * data::preset_bytes;
}

}  // namespace

void load_preset(int preset) {
  if (preset < 0 || preset >= preset_count) return;
  platform::set_palette_block(0, 256, preset_bytes(preset));
}

void next_preset() {
  ++presets_state.preset_index;
  if (presets_state.preset_index == preset_count) presets_state.preset_index = 0;
  load_preset(presets_state.preset_index);
}

std::string_view preset_name(int preset) {
  return {data::preset_names + static_cast<std::ptrdiff_t>(preset) * data::preset_name_stride,
          static_cast<std::size_t>(data::preset_name_length)};
}

std::uint16_t preset_index() {
  return presets_state.preset_index;
}

void reset_presets_state() {
  presets_state = PresetsState{};
}

}  // namespace palette
