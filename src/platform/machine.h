// The state that the emulated hardware owns, and nothing else. Hosts read it to show
// the screen; tests read it and set the few switches that make a start-up check or the
// disk probe fail.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {

struct Vga {
  std::uint8_t mode = 0x03;
  std::array<std::uint8_t, 64000> memory{};
  std::array<std::uint8_t, 768> dac{};  // 6-bit R, G, B per register
  std::array<std::uint8_t, 2048> font{};
  int cursor_row = 0;
  int cursor_column = 0;
  bool refresh_on = true;
  // The text modes show on the terminal; this says its last line has no line feed yet.
  bool terminal_line_open = false;
  // Counts every change of the DAC, so a host rebuilds its colour table only then.
  std::uint64_t dac_generation = 0;
  // What get_display_combination reports.
  bool display_combination_supported = true;
  std::uint8_t active_display = 8;
};

// The driver's own pointer until the program sets one: a small arrow, tip at 0,0.
constexpr PointerMask default_pointer_screen_mask = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                                     0x00FF, 0x007F, 0x003F, 0x001F, 0x0FFF, 0xFFFF,
                                                     0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
constexpr PointerMask default_pointer_cursor_mask = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                                     0x7E00, 0x7F00, 0x7F80, 0x7000, 0x0000, 0x0000,
                                                     0x0000, 0x0000, 0x0000, 0x0000};

struct MouseDriver {
  bool installed = true;
  int x = 320;  // driver coordinates, 0..639
  int y = 100;
  int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
  int ratio_x = 8, ratio_y = 16;  // mickeys per 8 pixels
  int mickey_rest_x = 0, mickey_rest_y = 0;
  std::uint8_t buttons = 0;
  int show_counter = -1;  // the pointer is drawn while this is 0
  PointerMask screen_mask = default_pointer_screen_mask;
  PointerMask cursor_mask = default_pointer_cursor_mask;
  int hot_x = 0, hot_y = 0;
};

struct KeyboardBuffer {
  static constexpr std::size_t capacity = 15;  // the BIOS ring holds 15 keystrokes
  std::array<Keystroke, capacity> ring{};
  std::size_t head = 0;
  std::size_t count = 0;
  std::uint8_t shift_flags = 0;  // the BIOS keyboard flags byte at 0040:0017
};

struct OpenFile {
  std::FILE* stream = nullptr;
  std::string path;
  Access access = Access::read;
  // For a file made by file_create_replacement: the file it is to replace.
  std::optional<std::filesystem::path> replaces;
  // The C stream needs a seek between reading and writing; this says which came last.
  enum class Transfer { none, reading, writing };
  Transfer last_transfer = Transfer::none;
};

struct DosState {
  std::map<int, OpenFile> files;
  int next_handle = 5;             // 0..4 are the standard handles
  std::vector<std::string> found;  // names of the running directory search
  std::size_t found_index = 0;
  std::string transfer_area_name;
  std::uint8_t current_drive = 2;  // C:, a hard disk
  bool disk_probe_fails = false;   // only tests set this
  // Where file_open_program_data looks; empty for none. The window and script
  // commands set it from the executable's place, tests leave it empty.
  std::vector<std::filesystem::path> program_data_directories;
  std::array<InterruptHandler, 256> vectors{};
  // The title the program gave its window (INT 2Fh function 168Eh); empty for none.
  std::string application_title;
};

// The files handed in from outside (outside_files.h): number n is paths[n - 1].
struct OutsideFiles {
  std::vector<std::filesystem::path> paths;
  std::optional<std::uint32_t> start_file;
  std::deque<std::uint32_t> dropped;
};

struct Cpu {
  enum class Model { i8086, i80286, i80386 };
  Model model = Model::i80386;
  std::uint16_t random_seed = 0x1234;
};

// Channel 0 of the interval timer, as random_byte reads it, and the tick that the
// handler on vector 1Ch last ran for.
struct Timer {
  std::uint16_t counter = 0;
  std::uint32_t last_tick = 0;
  bool in_tick = false;
};

struct Machine {
  Vga vga;
  MouseDriver mouse;
  KeyboardBuffer keyboard;
  DosState dos;
  OutsideFiles outside_files;
  Cpu cpu;
  Timer timer;
  std::uint64_t beeps = 0;  // counted for tests even without a sound device
};

Machine& machine();
// Back to a freshly booted PC in text mode: closes open files, clears everything.
void reset_machine();

// The picture a monitor shows now: video memory through the DAC as 0xAARRGGBB, the
// pointer drawn over it while shown, black while the refresh is off or outside mode 13h.
void render_screen(std::array<std::uint32_t, 64000>& out);

// The pieces of that picture, for hosts that build it a part at a time.
// The 32-bit colour (0xFFRRGGBB) of every DAC register.
std::array<std::uint32_t, 256> dac_colours(const Vga& vga);
// Where the top left corner of the pointer's 16 x 16 shape stands, in pixels.
struct PointerPlace {
  int left;
  int top;
};
PointerPlace pointer_place(const MouseDriver& mouse);
// The graphics pointer of the 256-colour mode: a set bit of the screen mask keeps the
// pixel (AND 0xFF), a clear one clears it (AND 0x00); a set bit of the cursor mask then
// flips the low four bits (XOR 0x0F), so the pointer shows in colour 15 over colour 0.
constexpr std::uint8_t pointer_xor_colour = 0x0F;
// The colour index that the pointer makes of a pixel under its shape at (column, row):
// (pixel AND screen mask) XOR cursor mask, each mask bit widened as above.
std::uint8_t pointer_over(const PointerMask& screen_mask, const PointerMask& cursor_mask,
                          int column, int row, std::uint8_t pixel);
// The 8-bit value of a 6-bit DAC component.
constexpr std::uint8_t dac_to_8bit(std::uint8_t v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

}  // namespace platform
