// The object buffer, its fields and both palettes, to tell whether LOAD or SAVE changed
// anything. Free of the test framework, so the fuzz target shares it.
#pragma once

#include <array>
#include <cstdint>

#include "core/state.h"
#include "core/storage.h"
#include "platform/machine.h"

namespace files_testing {

struct BufferSnapshot {
  std::array<std::uint8_t, core::object_buffer_size> buffer;
  std::uint8_t object_count;
  std::uint8_t highlighted_object;
  std::uint16_t bytes_used;
  std::uint16_t spare_word;
  std::array<std::uint8_t, 768> dac;
  std::array<std::uint8_t, 768> palette_buffer;

  static BufferSnapshot take() {
    const core::EditorState& state = core::state();
    return {core::storage().object_buffer,
            state.object_count,
            state.highlighted_object,
            state.bytes_used,
            state.spare_word,
            platform::machine().vga.dac,
            core::storage().palette};
  }
  bool operator==(const BufferSnapshot&) const = default;
};

}  // namespace files_testing
