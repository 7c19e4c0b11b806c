// Key F8: a PCX picture into the picture buffer, with its palette on the display.
#pragma once

namespace files {

// Asks for the name in the PCX name entry, checks the disk, then the file. A file that
// cannot be opened or that is no 320 x 200 picture of 256 colours is refused with a
// message and a beep, and nothing changes; a good one becomes the loaded picture.
void load_picture();

// The same after the name entry and the disk check: the file named in the PCX name
// buffer. True when the picture was taken.
bool load_picture_file();

}  // namespace files
