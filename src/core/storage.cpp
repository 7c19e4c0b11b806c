// The storage areas, reserved once for the whole run.
#include "core/storage.h"

#include "data/initial_font.h"

namespace core {

namespace {
// Static storage: the buffers are far too large for the stack.
Storage areas;
}  // namespace

Storage& storage() {
  return areas;
}

void reset_storage() {
  areas.screen_save.fill(0);
  areas.picture.fill(0);
  areas.pcx_output.fill(0);
  areas.pcx_palette.fill(0);
  areas.dialog_screen.fill(0);
  areas.file_list.fill(0);
  areas.block.fill(0);
  areas.line.fill(0);
  areas.palette.fill(0);
  areas.object_buffer.fill(0);
  areas.font_table = data::initial_font_table;
}

}  // namespace core
