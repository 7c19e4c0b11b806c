// Key F8: a PCX picture into the picture buffer, with its palette on the display.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/outside_files.h"

namespace files {

// Asks for the name in the PCX name entry, checks the disk, then the file. A file that
// cannot be opened or that is no 320 x 200 picture of 256 colours is refused with a
// message and a beep, and nothing changes; a good one becomes the loaded picture.
void load_picture();

// The same after the name entry and the disk check: the file named in the PCX name
// buffer. True when the picture was taken.
bool load_picture_file();

// A picture handed in from outside the current directory, checked and taken as F8 takes
// one, with F8's messages; the PCX name buffer is left as it is. Ends with the strip.
void load_outside_picture(const platform::OutsideFile& file);

// Opens the file of the loaded picture, whose palette key P reads again: the one named
// in the PCX name buffer, or the outside file it came from.
std::optional<platform::FileHandle> open_loaded_picture();

void reset_picture_load_state();

}  // namespace files
