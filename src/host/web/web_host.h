// The web host: the program compiled to WebAssembly on a page. Real time at 70 frames a
// second, the picture on the page's canvas, the page's keys and pointer as PC input, the
// speaker through Web Audio, and the current directory kept in the browser's storage.
#pragma once

namespace host::web {

// Runs the program on the page in the current directory; returns its exit status.
int run_in_page();

}  // namespace host::web
