// The exit picture, dorn.pcp, in the packed picture format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// The first word of the exit picture that comes with the program: the packed stream of
// our exit picture begins with a run of the frame colour. vgasprite_pack refuses to
// write a picture that does not begin with it.
constexpr std::uint16_t exit_picture_mark = 0x27BE;

// Rotates palette registers first..last up by one place: each register takes the colour
// of the one below it, and first takes the colour that last had. 1 <= first < last.
void rotate_palette(int first, int last);

// Shows the exit picture until a key is pressed.
void show_exit_picture();

}  // namespace pictures
