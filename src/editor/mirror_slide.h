// Mirror and slide of the actual object.
#pragma once

namespace editor {

void mirror_x();
void mirror_y();
void slide_left();
void slide_right();
void slide_up();
void slide_down();

}  // namespace editor
