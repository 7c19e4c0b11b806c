// The main menu: left clicks on the menu items.
#pragma once

namespace editor {

void menu_pass();
void reset_menu_state();

}  // namespace editor
