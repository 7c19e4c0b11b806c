// VGA: mode 13h video memory, the DAC, the BIOS font and text output.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

constexpr int screen_width = 320;
constexpr int screen_height = 200;
constexpr int screen_bytes = screen_width * screen_height;
constexpr std::uint8_t mode_13h = 0x13;
constexpr std::uint8_t mode_text = 0x03;

void set_video_mode(std::uint8_t mode);
std::uint8_t get_video_mode();

// The 64,000 bytes at segment A000h, 320 a row, row 0 at the top.
std::uint8_t* video_memory();
inline std::uint8_t& pixel(int x, int y) {
  return video_memory()[y * screen_width + x];
}
std::uint8_t read_pixel(int x, int y);

// DAC. Values are 6-bit; a written byte counts by its low six bits.
void set_palette_block(int first, int count, const std::uint8_t* rgb);
void get_palette_block(int first, int count, std::uint8_t* rgb);
struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};
Rgb read_palette_register(int index);
void write_palette_register(int index, Rgb colour);

// Retrace: wait_retrace waits for the retrace to begin and then to end (at most a frame).
void wait_retrace();
void wait_retrace_start();

enum class Refresh { off, on };
void screen_refresh(Refresh state);

// 2,048 bytes: 256 characters of 8 rows, bit 7 the leftmost pixel.
void install_font(std::span<const std::uint8_t, 2048> table);

// Text output in cells of 8 x 8 pixels: row 0..24, column 0..39.
void set_cursor(int row, int column);
// Characters up to "$" (or the end of the view) in the console colours: set bits 7,
// clear bits 0, every cell painted whole. Wraps after column 39; past the last cell of
// row 24 the whole screen scrolls up. Character 7 sounds the bell.
void print_string(std::string_view text);
void print_char(std::uint8_t character);
// One character at the cursor in the given colour (clear bits 0); the cursor moves on.
void teletype(std::uint8_t character, std::uint8_t colour);
// The character count times from the cursor in the colour; the cursor stays.
void write_char_colored(std::uint8_t character, std::uint8_t colour, int count);
// length characters of text at row, column in the colour; the cursor stays.
void write_string_colored(std::string_view text, int length, int row, int column,
                          std::uint8_t colour);
// The text window rows 0..24, columns 0..39 moves by one text row; the freed row takes
// the fill colour.
void scroll_text_up(std::uint8_t fill_colour);
void scroll_text_down(std::uint8_t fill_colour);

// When the program has ended: a line that its text output left open on the terminal gets
// its line feed, so what the shell prints next starts on a line of its own. The emulated
// screen does not change.
void end_terminal_line();

struct DisplayCombination {
  bool supported;
  std::uint8_t active_display;  // 7 or 8 for VGA, 255 unrecognised
};
DisplayCombination get_display_combination();

}  // namespace platform
