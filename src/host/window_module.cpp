/*
 * Looks through the folders in order for the window module, loads the first one that exists and
 * calls its exported function with the options; what that function returns is the result.
 */
#include "host/window_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace host {

int run_window_module(const WindowOptions& options,
                      const std::vector<std::filesystem::path>& folders) {
  std::string failure = "no " + std::string(window_module_file) + " found";
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path file = folder / window_module_file;
    if (!std::filesystem::exists(file)) continue;
    // The module's calls into the program resolve to this executable's own code.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failure = dlerror();
      // A module that exists but does not load ends the search: later folders are not tried, and
      // its own error is the one printed.
      break;
    }
    const auto entry = reinterpret_cast<WindowEntry>(dlsym(module, window_module_entry));
    if (entry == nullptr) {
      failure = file.string() + " has no " + window_module_entry;
      break;
    }
    return entry(&options);
  }
  std::fprintf(stderr, "vgasprite: cannot open the window: %s\n", failure.c_str());
  return 2;
}

}  // namespace host
