// Object files (.Z4): the object buffer, its fields and the display palette.
#pragma once

namespace files {

void save_object_file();
void load_object_file();

}  // namespace files
