// The font editor: the 8 x 8 character set changed pixel by pixel in an enlarged cell.
#pragma once

namespace font {

// The modal screen of the key F7. Returns when a key is pressed; that keystroke stays
// waiting for the caller to drop.
void open_font_editor();

// The editor's remembered row, marker colour and last positions, as at program start.
void reset_font_editor_state();

}  // namespace font
