// The vgasprite command: the editor in a window, or headless with a script.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "host/headless/headless_host.h"
#include "host/start_file.h"
#include "platform/machine.h"
#include "platform/video.h"
#ifdef VGASPRITE_HAVE_SDL
#include "host/window_module.h"
#endif

namespace {

// Goes to stdout for --help, and to stderr after the specific message when the options are wrong.
constexpr const char* usage_text =
    "Usage: vgasprite [--scale N] [--aspect] [--fullscreen] [--capture] [--verbose] [FILE]\n"
    "       vgasprite --headless --script SCRIPT [FILE]\n"
    "\n"
    "The sprite editor for VGA 320x200 in 256 colours. It works on the files of the\n"
    "current directory; given a FILE (a Z4 file or a PCX picture), on those of the\n"
    "FILE's folder, and it opens the FILE once the title picture is closed.\n"
    "\n"
    "  --scale N       show every pixel N times as large (default: the largest that fits)\n"
    "  --aspect        stretch the picture to 4:3 as a monitor of the time showed it\n"
    "  --fullscreen    fill the screen\n"
    "  --capture       capture the mouse, so that F2, F3 and F4 set its speed\n"
    "                  (Ctrl+F10 captures and releases it in the window)\n"
    "  --verbose       let the window and sound libraries print their own messages\n"
    "  --headless      run without a window, driven by a script (needs --script)\n"
    "  --script SCRIPT the script of frames, moves, clicks and keys to play\n"
    "  --help          show this text\n";

// The subcommands, each with a --help of its own.
constexpr const char* subcommand_text =
    "\n"
    "Files of the editor on the command line (each has --help):\n";

// The way the program runs. Headless is settled only after all words are read, because it depends
// on two options that may come in either order.
enum class Mode { window, headless, help };

struct Options {
  Mode mode = Mode::window;
  // 0 means --scale was not given; scale_argument accepts 1 to 32, so the two cannot be confused.
  int scale = 0;
  bool aspect = false;
  bool fullscreen = false;
  bool capture = false;
  bool verbose = false;
  // Points into argv and is not owned. After a successful parse it is non-null exactly when the
  // mode is headless, unless --help cut the parse short.
  const char* script = nullptr;
  std::optional<std::filesystem::path> file;  // to open at the start
};

// The number must fill the whole word: "4" gives 4, while "4x" stops before the x and is refused,
// as are "", "+4" and "33". A number too large for an int comes back as an error in result, not as
// a wrapped value.
std::optional<int> scale_argument(std::string_view word) {
  int value = 0;
  const auto [end, result] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (result != std::errc{} || end != word.data() + word.size() || value < 1 || value > 32) {
    return std::nullopt;
  }
  return value;
}

// The options of the command line; nothing, with a message on stderr, when they are wrong.
std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // An option that needs a value but stands last fails its own test below and ends in the final
    // branch, which is why that message says "incomplete".
    const bool has_value = i + 1 < argc;
    if (option == "--help") {
      // Returns at once, so words after --help are not checked; a wrong word before it has already
      // ended the parse.
      options.mode = Mode::help;
      return options;
    } else if (option == "--scale" && has_value) {
      const std::optional<int> scale = scale_argument(argv[++i]);
      if (!scale) {
        std::fprintf(stderr, "vgasprite: --scale takes a whole number from 1 to 32\n");
        return std::nullopt;
      }
      options.scale = *scale;
    } else if (option == "--aspect") {
      options.aspect = true;
    } else if (option == "--fullscreen") {
      options.fullscreen = true;
    } else if (option == "--capture") {
      options.capture = true;
    } else if (option == "--verbose") {
      options.verbose = true;
    } else if (option == "--headless") {
      headless = true;
    } else if (option == "--script" && has_value) {
      // The next word is taken whatever it looks like, even one that begins with a dash.
      options.script = argv[++i];
    } else if (!option.starts_with("-") && !options.file) {
      // The first word without a leading dash is the FILE. A file whose name begins with a dash
      // has to be given with a folder, as ./-name.
      options.file = argv[i];
    } else if (!option.starts_with("-")) {
      std::fprintf(stderr, "vgasprite: one FILE at most, not also '%s'\n", argv[i]);
      return std::nullopt;
    } else {
      std::fprintf(stderr, "vgasprite: unknown or incomplete option '%s'\n", argv[i]);
      return std::nullopt;
    }
  }
  // True when just one of the two was given; both or neither pass.
  if (headless != (options.script != nullptr)) {
    std::fprintf(stderr, "vgasprite: --headless and --script go together\n");
    return std::nullopt;
  }
  if (headless) options.mode = Mode::headless;
  return options;
}

// Where the program finds a file of its own: beside the executable, in the folder of the
// installation it belongs to (share/vgasprite for data, lib/vgasprite for the window
// module), and in the folder it was configured to install to.
std::vector<std::filesystem::path> program_directories(const char* installed,
                                                       const char* configured) {
  std::vector<std::filesystem::path> directories;
  std::error_code error;
  // The link holds the absolute path of the running executable, so the result depends neither on
  // argv[0] nor on the current directory. When it cannot be read, the configured folder is the
  // only one returned.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path folder = executable.parent_path();
    directories.push_back(folder);
    // For /opt/v/bin/vgasprite and "share" this gives /opt/v/share/vgasprite. The ".." is removed
    // from the text alone, without looking at the disk.
    directories.push_back((folder / ".." / installed / "vgasprite").lexically_normal());
  }
  // Last, so a module beside the executable or in its own installation is found before one in the
  // configured folder.
  directories.emplace_back(configured);
  return directories;
}

std::vector<std::filesystem::path> program_data_directories() {
  return program_directories("share", VGASPRITE_DATA_DIR);
}

// Status 1 means the FILE could not be handed in, 2 that there is no window to open; otherwise the
// status is the window module's.
int run_window(const Options& options) {
#ifdef VGASPRITE_HAVE_SDL
  // Must come before the module runs, since this changes the current directory to the FILE's
  // folder and hands the file over for the program to open.
  if (options.file && !host::start_with_file(*options.file)) return 1;
  host::WindowOptions window;
  window.scale = options.scale;
  window.aspect_4_3 = options.aspect;
  window.fullscreen = options.fullscreen;
  window.capture = options.capture;
  window.verbose = options.verbose;
  return host::run_window_module(window, program_directories("lib", VGASPRITE_MODULE_DIR));
#else
  (void)options;
  std::fprintf(stderr,
               "vgasprite: this build has no window; run it with --headless --script FILE\n");
  return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // A write beyond the file-size limit fails with its error, as on a full disk, and the
  // program goes on, instead of being ended by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  // Subcommands get the arguments first; only when none of them answers with a status are the
  // words read as options of the editor.
  if (const std::optional<int> status = cli::run_subcommand(argc, argv)) return *status;
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) {
    std::fputs(usage_text, stderr);
    return 2;
  }
  if (options->mode == Mode::help) {
    std::fputs(usage_text, stdout);
    std::fputs(subcommand_text, stdout);
    std::fputs(cli::subcommand_summary, stdout);
    return 0;
  }
  // Checked for both modes before any host starts, while a relative FILE still refers to the
  // directory the command was given in.
  if (options->file && !host::check_start_file(*options->file)) return 1;
  // Set before either host is called, so the folders are in place when the program runs.
  platform::machine().dos.program_data_directories = program_data_directories();
  // The headless host gets a pointer to the FILE inside options, or null without one; options
  // lives until main returns, so the pointer holds for the whole run.
  const int status =
      options->mode == Mode::headless
          ? host::run_script_file(options->script, options->file ? &*options->file : nullptr)
          : run_window(*options);
  platform::end_terminal_line();
  std::fflush(stdout);
  return status;
}
