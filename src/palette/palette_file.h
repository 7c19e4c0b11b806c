// pal.pal: the editor palette, 768 bytes, no header.
#pragma once

namespace palette {

// Reads pal.pal into the palette buffer; false when that fails.
bool load_palette_file();

}  // namespace palette
