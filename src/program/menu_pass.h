// The main menu: left clicks on the menu items.
#pragma once

namespace program {

void menu_pass();
void reset_menu_state();

}  // namespace program
