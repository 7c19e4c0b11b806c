// char.chr: the font table as a file, 2,048 bytes, no header. Written only.
#pragma once

namespace font {

// Writes the font table over the start of char.chr, creating the file when there is
// none; a longer file keeps its bytes from offset 2,048 on. Beeps and returns false
// when the file cannot be opened or written, and then leaves char.chr as it was.
bool save_font_file();

}  // namespace font
