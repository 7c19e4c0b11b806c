// Colour replacement and GET COLOR.
#pragma once

namespace editor {

void start_replacement();
void finish_replacement(int x, int y);
void get_color_on();
void get_color_off();
void get_color_pick(int x, int y);

void reset_colour_tools_state();

}  // namespace editor
