// The PCX export of key S: the PCX name entry, and all objects laid out on one picture
// that is shown while it is written.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace files {

// Positions 0..7 the name, 8..10 blanks, 11..14 ".pcx", 15 a zero byte. Key P and F8
// read the file named here too.
using PcxNameBuffer = std::array<std::uint8_t, 16>;
PcxNameBuffer& pcx_name_buffer();
// The whole buffer as a name template for the file services.
std::string_view pcx_file_name();
// Set when the PCX name entry ended with Esc; the callers test it and set it back to 0.
std::uint8_t& pcx_name_cancelled();
// Set by a failing file step of the export; the caller tests it and sets it back to 0.
std::uint8_t& pcx_error();

enum class PcxName { accepted, cancelled };
// The name box at the bottom left; the entry starts empty.
PcxName enter_pcx_name();

// Lays out the objects on the screen, encodes it, writes the file named in the PCX name
// buffer, waits for a key and gives the screen back. Needs at least one object with its
// terminator, and the first 64,000 bytes of the picture buffer zero.
void export_pcx();

void reset_pcx_export_state();

}  // namespace files
