// pal.pal: the editor palette, 768 bytes, no header; or the same palette as JASC-PAL
// text, which the command line writes under that name too.
#pragma once

namespace palette {

// Reads pal.pal into the palette buffer; false when that fails. A shorter file fills
// the buffer only as far as it reaches, and a failed read leaves the buffer unchanged.
// A file that begins with the JASC-PAL header is read as that text, its colours to 6
// bits over the first entries; text that is no whole JASC palette fails.
bool load_palette_file();

// Writes the palette buffer as pal.pal, replacing an existing file only once the new one
// is complete; false, with the old file untouched, when it cannot be written in full.
bool save_palette_file();

}  // namespace palette
