// The program on a web page. The page has put the files of the current directory into
// the current directory and the exit picture into the program's folder before it calls
// main; main may be called again after the program ended, for a new start.
#include <cstdio>

#include "host/web/page_bridge.h"
#include "host/web/web_host.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

// Where the page keeps the program's own files (dorn.pcp), as beside an executable.
constexpr const char* program_folder = "/program";

}  // namespace

int main() {
  platform::reset_machine();
  platform::machine().dos.program_data_directories = {program_folder};
  const int status = host::web::run_in_page();
  platform::end_terminal_line();
  std::fflush(stdout);
  page_program_ended(status);
  return status;
}
