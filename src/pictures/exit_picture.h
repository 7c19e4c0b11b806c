// The exit picture, dorn.pcp, in the packed picture format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// The first word of the exit picture that comes with the program.
constexpr std::uint16_t exit_picture_mark = 0x5044;  // FIXME: set by the packer's format

// Shows the exit picture until a key is pressed.
void show_exit_picture();

}  // namespace pictures
