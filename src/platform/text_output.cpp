// BIOS and DOS text output.
//
// In mode 13h every character is painted into video memory as a whole 8 x 8 cell of
// the installed font: set bits in the foreground colour, clear bits in colour 0. After
// column 39 the cursor wraps to the next row, and past the last cell of row 24 the whole
// screen scrolls up by one text row. DOS output draws every character but the bell; the
// BIOS teletype also acts on backspace, line feed and carriage return. In text mode the
// characters go to the process's standard output, which is how the terminal shows the
// DOS text screen.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr int text_rows = 25;
constexpr int text_columns = 40;
constexpr int cell_size = 8;
constexpr int text_row_bytes = screen_width * cell_size;
constexpr std::uint8_t console_colour = 7;

constexpr std::uint8_t bell = 7;
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t line_feed_code = 10;
constexpr std::uint8_t carriage_return = 13;

// Code page 437 as Unicode, for the terminal. Character 0 shows as a blank, as on the
// PC's text screen.
// clang-format off
constexpr char16_t cp437_unicode[256] = {
    u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~',
    u'\u2302',
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};
// clang-format on

Vga& vga() {
  return machine().vga;
}

bool graphics_mode() {
  return vga().mode == mode_13h;
}

// The UTF-8 form of one character of the PC character set. The control characters that
// the teletype acts on stay control characters.
std::string utf8_of(std::uint8_t character) {
  if (character == carriage_return || character == line_feed_code || character == backspace) {
    return std::string(1, static_cast<char>(character));
  }
  const char16_t code = cp437_unicode[character];
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The text screen of a text mode is the terminal.
void write_to_terminal(std::uint8_t character) {
  if (character == bell) {
    beep();
    return;
  }
  const std::string text = utf8_of(character);
  std::fwrite(text.data(), 1, text.size(), stdout);
  vga().terminal_line_open = character != line_feed_code;
}

void paint_cell(int row, int column, std::uint8_t character, std::uint8_t colour) {
  if (row < 0 || row >= text_rows || column < 0 || column >= text_columns) return;
  Vga& card = vga();
  const std::uint8_t* glyph = &card.font[static_cast<std::size_t>(character) * 8];
  std::uint8_t* cell = &card.memory[static_cast<std::size_t>(row * text_row_bytes + column * 8)];
  for (int y = 0; y < cell_size; ++y) {
    for (int x = 0; x < cell_size; ++x) {
      cell[y * screen_width + x] = (glyph[y] & (0x80 >> x)) ? colour : 0;
    }
  }
}

// Cells counted row by row from the top left, for the services that run on along a
// row and into the next one without moving the cursor.
void paint_run(int first_cell, std::string_view characters, std::uint8_t colour) {
  int cell = first_cell;
  for (const char character : characters) {
    if (cell >= text_rows * text_columns) break;
    paint_cell(cell / text_columns, cell % text_columns, static_cast<std::uint8_t>(character),
               colour);
    ++cell;
  }
}

void line_feed() {
  Vga& card = vga();
  if (card.cursor_row < text_rows - 1) {
    ++card.cursor_row;
  } else {
    scroll_text_up(0);
  }
}

// The character's cell at the cursor, which then moves on to the next cell.
void paint_and_advance(std::uint8_t character, std::uint8_t colour) {
  Vga& card = vga();
  paint_cell(card.cursor_row, card.cursor_column, character, colour);
  if (++card.cursor_column >= text_columns) {
    card.cursor_column = 0;
    line_feed();
  }
}

// INT 10h function 0Eh in mode 13h: the BIOS teletype moves the cursor for the control
// characters.
void teletype_in_graphics(std::uint8_t character, std::uint8_t colour) {
  Vga& card = vga();
  switch (character) {
    case bell:
      beep();
      return;
    case carriage_return:
      card.cursor_column = 0;
      return;
    case line_feed_code:
      line_feed();
      return;
    case backspace:
      if (card.cursor_column > 0) --card.cursor_column;
      return;
    default:
      paint_and_advance(character, colour);
  }
}

// What DOS does with one character of console output. In graphics mode every character
// is drawn, backspace, line feed and carriage return too; only the bell is not.
void console_output(std::uint8_t character) {
  if (!graphics_mode()) {
    write_to_terminal(character);
  } else if (character == bell) {
    beep();
  } else {
    paint_and_advance(character, console_colour);
  }
}

}  // namespace

// INT 10h function 02h. A position outside the text window is brought into it.
void set_cursor(int row, int column) {
  vga().cursor_row = std::clamp(row, 0, text_rows - 1);
  vga().cursor_column = std::clamp(column, 0, text_columns - 1);
}

// INT 21h function 09h.
void print_string(std::string_view text) {
  check_break();
  for (const char character : text) {
    if (character == '$') break;
    console_output(static_cast<std::uint8_t>(character));
  }
  if (!graphics_mode()) std::fflush(stdout);
}

// INT 21h function 02h.
void print_char(std::uint8_t character) {
  check_break();
  console_output(character);
  if (!graphics_mode()) std::fflush(stdout);
}

void teletype(std::uint8_t character, std::uint8_t colour) {
  if (graphics_mode()) {
    teletype_in_graphics(character, colour);
  } else {
    write_to_terminal(character);
    std::fflush(stdout);
  }
}

// INT 10h function 09h.
void write_char_colored(std::uint8_t character, std::uint8_t colour, int count) {
  if (!graphics_mode() || count <= 0) return;
  const std::string run(static_cast<std::size_t>(std::min(count, text_rows * text_columns)),
                        static_cast<char>(character));
  paint_run(vga().cursor_row * text_columns + vga().cursor_column, run, colour);
}

// INT 10h function 1300h, cursor not moved.
void write_string_colored(std::string_view text, int length, int row, int column,
                          std::uint8_t colour) {
  if (!graphics_mode() || length <= 0) return;
  const std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), length));
  const int first_cell =
      std::clamp(row, 0, text_rows - 1) * text_columns + std::clamp(column, 0, text_columns - 1);
  paint_run(first_cell, shown, colour);
}

// INT 10h function 06h, one row, the whole window.
void scroll_text_up(std::uint8_t fill_colour) {
  if (!graphics_mode()) return;
  std::uint8_t* memory = vga().memory.data();
  std::memmove(memory, memory + text_row_bytes, screen_bytes - text_row_bytes);
  std::memset(memory + screen_bytes - text_row_bytes, fill_colour, text_row_bytes);
}

// INT 10h function 07h, one row, the whole window.
void scroll_text_down(std::uint8_t fill_colour) {
  if (!graphics_mode()) return;
  std::uint8_t* memory = vga().memory.data();
  std::memmove(memory + text_row_bytes, memory, screen_bytes - text_row_bytes);
  std::memset(memory, fill_colour, text_row_bytes);
}

void end_terminal_line() {
  if (!vga().terminal_line_open) return;
  std::fputc('\n', stdout);
  std::fflush(stdout);
  vga().terminal_line_open = false;
}

}  // namespace platform
