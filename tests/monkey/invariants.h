// What must hold of the editor whatever a user did: the object buffer's records and
// fields at any wait of the program, and between two passes of the main loop also the
// zoom area as the rendering of the preview.
#pragma once

#include <gtest/gtest.h>

namespace monkey {

// Records back to back from offset 1, each a separator, a size byte of 1..9 and pixels
// that are neither reserved value; the terminator right behind them at bytes used + 1;
// the object count, bytes used and the highlight agreeing with them; find_record
// finding the first, the highlighted and the last record where they stand.
::testing::AssertionResult buffer_holds_together();

// The editor screen between two passes of the main loop: the buffer as above, the zoom
// area equal to the preview drawn large with a grid of one colour, a size index of 1..9, the
// pointer shown.
::testing::AssertionResult editor_holds_together();

}  // namespace monkey
