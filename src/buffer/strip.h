// The buffer strip at the bottom of the editor screen and the highlight moves.
#pragma once

namespace buffer {

void redraw_strip();
void show_object_number();
void next_object();
void previous_object();
void first_object();
void last_object();

}  // namespace buffer
