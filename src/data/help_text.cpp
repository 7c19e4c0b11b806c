// The help text, written for the editor's own font.
//
// The lines are written here in UTF-8 and stored as bytes of the PC character set. The
// double-line box characters and the arrows ← → stand for their code page 437 bytes.
// The decorations stand for the picture characters 237..254 of our font, which have no
// letters of their own; each is written as the symbol that looks most like its glyph:
//
//   ▼ 237 arrow down     ▲ 238 arrow up       ► 239 arrow right    ◄ 240 arrow left
//   ┌ 241 ┐ 242 └ 243 ┘ 244  the corners of the thin double frame
//   ▔ 245 top edge       ▏ 248 left edge      ▕ 249 right edge     ▁ 250 bottom edge
//   ▓ 246 bricks         ▒ 247 bricks, offset
//   ○ 251 small ring     ● 252 disc           ◯ 253 large ring     ⊖ 254 ring with bar
//
// Only lines 0..289 can ever be shown (the viewer's first line stops at 265), so the
// last three lines are empty.
#include "data/help_text.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace data {

namespace {

// clang-format off
constexpr std::string_view help_lines[] = {
    "",
    "▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁",
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓",
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓",
    "▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔",
    "            H   E   L   P",
    "",
    "     ┌▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔┐",
    "     ▏                             ▕",
    "     ▏ ▲ Use cursorkeys or mouse ▲ ▕",
    "     ▏ ▼     to move in help     ▼ ▕",
    "     ▏                             ▕",
    "     └▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁┘",
    "",
    "  The editor has three main parts:",
    "  the object editor, the palette",
    "  editor and the animation editor.",
    "  Beside them stand a font editor",
    "  and a view of PCX pictures.",
    "                   ║",
    "                   ▼",
    "",
    "⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖",
    "1.  Minimal hardware required:",
    "",
    "  - PC with an 80386 processor or",
    "    better",
    "  - VGA card and colour monitor",
    "  - mouse with a Microsoft",
    "    compatible mouse driver",
    "  - the file DORN.PCP, which comes",
    "    with the editor",
    "",
    "○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○",
    "2.  Features of editor:",
    "",
    "  Objects are 16, 24 or 32 pixels",
    "  wide and high, in 256 colours.",
    "  The buffer holds up to 156 small",
    "  (16x16) or 39 large (32x32)",
    "  objects; a Z4 file keeps them",
    "  with their palette.",
    "",
    "  Keys of the editor screen:",
    "  F1, H     this help",
    "  F2 F3 F4  mouse speed",
    "  F5, F6    mirror",
    "  cursor    slide",
    "  F7        font editor",
    "  SPACE     palette editor",
    "  N         next default palette",
    "  S         all objects into PCX",
    "  F8        load a PCX picture",
    "  J         show the picture",
    "  P         picture/editor palette",
    "  F9, ESC   cut objects out of it",
    "  INSERT    insert object",
    "  DELETE    delete object",
    "  HOME END  first, last object",
    "  keypad +- next, previous object",
    "",
    "  Font editor: click just above a",
    "  character of the bottom row to",
    "  edit it. The left button sets its",
    "  pixels, the right one clears",
    "  them. LOAD  ROM FONT brings back",
    "  the standard font, SAVE TO",
    "  CHAR.CHR saves it. Any key goes",
    "  back.",
    "",
    "  Picture view: UP and DOWN move",
    "  the colour band, R rotates the",
    "  palette, S shifts the picture by",
    "  the rotations, ESC goes back.",
    "  Cutting objects: a frame of the",
    "  object's size follows the mouse;",
    "  a left click puts what it frames",
    "  before the highlighted object (if",
    "  there is one). Any key goes back.",
    "",
    "▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓▒▓",
    "3.  Object editor:",
    "",
    "  On the left stands the zoomed",
    "  object with its grid, right of it",
    "  the object in its real size and",
    "  the menu, below them the set of",
    "  all 256 colours and at the bottom",
    "  the buffer of objects.",
    "  The left button paints with the",
    "  actual color, the right button",
    "  erases (colour 0).",
    "",
    "3.1 Choosing actual object size:",
    "  Click on the object in its real",
    "  size or on the size item:",
    "           ╔═════╗",
    "           ║32x32║",
    "           ╚═════╝",
    "  left button  - larger size,",
    "  right button - smaller size.",
    "  The sizes follow each other so:",
    "  16x16 24x16 32x16 16x24 24x24",
    "  32x24 16x32 24x32 32x32",
    "  A new size clears the object.",
    "",
    "3.2 Choosing grid color:",
    "  Click with the right button on a",
    "  colour of the colour set.",
    "",
    "3.3 Choosing mouse speed",
    "  F2 - fast mouse",
    "  F3 - medium mouse",
    "  F4 - slow mouse",
    "",
    "3.4 Set of objects",
    "  The strip at the bottom shows the",
    "  highlighted object in a frame and",
    "  the objects after it. Its number,",
    "  counted from 0, stands between",
    "  the arrows ← (first object) and",
    "  → (last object).",
    "       ╔══════╦══════╗",
    "       ║ <<<< ║ >>>> ║",
    "       ╚══════╩══════╝",
    "  <<<< one back    >>>> one on",
    "",
    "▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔",
    "4.  Functions",
    "▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁",
    "4.1 Mirror",
    "  F5 - turns the object over from",
    "       left to right",
    "  F6 - turns the object over from",
    "       top to bottom",
    "",
    "4.2 Slide",
    "  The cursor keys move the object",
    "  by one pixel. What goes over the",
    "  edge is lost; the other edge",
    "  becomes colour 0.",
    "",
    "4.3 Changing color of actual object",
    "  Click on the color square beside",
    "  the color number. The message",
    "  CHOOSE DIFFERENT COLOR appears.",
    "  Click a colour of the colour set:",
    "  every pixel of the actual color",
    "  takes it, and it becomes the",
    "  actual color.",
    "",
    "4.4 Selecting actual color:",
    "  Click a colour of the colour set",
    "  with the left button, or click",
    "          ╔════════════╗",
    "          ║  GET COLOR ║",
    "          ╚════════════╝",
    "  and then the zoomed object (or",
    "  any place of the screen): the",
    "  colour there becomes the actual",
    "  color. GET COLOR again or the",
    "  right button ends it.",
    "",
    "4.5 Getting actual edited object",
    "  from the buffer: click TAKE. The",
    "  highlighted object becomes the",
    "  actual object, in its own size.",
    "",
    "4.6 Putting actual object into buffer:",
    "           ╔═════╗  ╔═════╗",
    "           ║ PUT ║  ║ INS ║",
    "           ╚═════╝  ╚═════╝",
    "  PUT puts it at the end of the",
    "  buffer. INS or the key INSERT",
    "  puts it before the highlighted",
    "  object. With more than 40000",
    "  bytes used the buffer is full.",
    "",
    "4.7 Loading objects:",
    "  Click LOAD. When the directory",
    "  has two Z4 files or more, a list",
    "  shows them: click a name (the",
    "  arrows move the list) or press a",
    "  key to type it. Type up to 8",
    "  letters and press ENTER; ESC",
    "  stops. The file replaces all",
    "  objects and the palette.",
    "",
    "4.8 Saving objects:",
    "  Click SAVE, type the name and",
    "  press ENTER (ENTER at once keeps",
    "  the name shown). NAME.Z4 keeps",
    "  all objects and the palette.",
    "  The key S puts all objects into",
    "  the PCX picture NAME.PCX and",
    "  shows it until a key is pressed.",
    "",
    "4.9 Repairing object:",
    "  Highlight it and click REPAIR:",
    "  the object comes into the editor",
    "  and REPAIR lights up. PUT, or the",
    "  right button on REPAIR, puts it",
    "  back in its place; ESC forgets",
    "  the changes. While repairing, the",
    "  size, INS, DEL, TAKE, LOAD, SAVE,",
    "  ANIM and EXIT do not work.",
    "",
    "4.10 Deleting object from object",
    "     buffer:",
    "  Click DEL and press O for the",
    "  highlighted object or A for all",
    "  objects; any other key stops.",
    "  The key DELETE deletes the",
    "  highlighted object at once.",
    "",
    "4.11 Clearing actual object:",
    "           ╔═════╗",
    "           ║ CLR ║",
    "           ╚═════╝",
    "  makes every pixel colour 0.",
    "",
    "⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖⊖",
    "5.0 Quiting the editor",
    "  Click EXIT and press Y; any other",
    "  key goes back to the editor.",
    "  Objects not saved are lost.",
    "  CTRL+C leaves at once, without",
    "  asking.",
    "",
    "◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯◯",
    "6.0 Editing the palette.",
    "  SPACE opens the palette editor,",
    "  ESC closes it. Every change shows",
    "  at once on the whole screen.",
    "",
    "6.1 Selecting actual palette color.",
    "  Click a colour of the strip, or",
    "  move the strip with the cursor",
    "  keys: the colour in its middle is",
    "  selected. The sliders RED, GREEN",
    "  and BLUE change it; < and >",
    "  make it darker or lighter.",
    "",
    "6.2 Copying selected color into",
    "    another color:",
    "  Click COPY COLOR, then the colour",
    "  of the strip that shall take it.",
    "",
    "6.3 You may set one of default",
    "    palettes:",
    "  Click its name in the list (the",
    "  arrows move the list). N on the",
    "  editor screen loads the next one.",
    "  S saves the palette in PAL.PAL,",
    "  which the next start loads.",
    "",
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓",
    "7.0 Animations.",
    "  ANIM shows objects of the buffer",
    "  one after another (two objects at",
    "  least). PLAY starts and stops it,",
    "  PLAYNG: turns it backwards",
    "  (REPEAT:) and forwards again.",
    "  EXIT or ESC goes back.",
    "",
    "7.1 Make animation quicker or slower",
    "  Click on the WAIT line: at its",
    "  left end it is quickest.",
    "",
    "7.2 Select first animated object",
    "  Click ANIMATION FROM: with the",
    "  left button for a higher number,",
    "  with the right for a lower one.",
    "  ANIMATION TO: sets the last one.",
    "",
    "7.3 Press mouse button in lowwer part",
    "    of screen:",
    "  The object follows the mouse",
    "  until you click there again or",
    "  press ESC.",
    "",
    "○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○●○",
    "",
    "     ┌▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔┐",
    "     ▏To go back to the editor press▕",
    "     ▏             ESC              ▕",
    "     └▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁▁┘",
    "",
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓",
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓",
    "",
    "",
    "",
};
// clang-format on

static_assert(std::size(help_lines) == help_line_count);

// Stored as the first byte of each line, in front of its text. It takes up a byte but no column,
// so the limit of 39 characters does not count it.
constexpr std::uint8_t fill_blank = ' ';
// Byte 36, the only thing that separates one stored line from the next. It must never occur inside
// a line: decode refuses it as text and no entry of symbols yields it, so counting end marks stays
// a reliable way to find a line.
constexpr std::uint8_t end_mark = '$';

// Pairs a character as it is typed in help_lines with the one byte that replaces it in the stored
// text.
struct Symbol {
  // The full Unicode value, compared with what decode assembles from the UTF-8 bytes; ← is 0x2190,
  // for instance.
  char32_t code_point;
  // Position of the glyph in the 256-character font.
  std::uint8_t byte;
};

// Each character outside ASCII that a help line uses needs an entry here, or the build stops. The
// mapping is deliberately not plain code page 437: ┌ would be 218 there but is stored as 241, and
// ▓ would be 178 but is stored as 246. Replacing the table by a general conversion would therefore
// show wrong glyphs. The order of the entries does not matter as long as no character is listed
// twice, since the first match wins.
constexpr Symbol symbols[] = {
    {U'←', 27},  {U'→', 26},  {U'═', 205}, {U'║', 186}, {U'╔', 201}, {U'╗', 187}, {U'╚', 200},
    {U'╝', 188}, {U'╠', 204}, {U'╣', 185}, {U'╦', 203}, {U'╩', 202}, {U'╬', 206}, {U'▼', 237},
    {U'▲', 238}, {U'►', 239}, {U'◄', 240}, {U'┌', 241}, {U'┐', 242}, {U'└', 243}, {U'┘', 244},
    {U'▔', 245}, {U'▓', 246}, {U'▒', 247}, {U'▏', 248}, {U'▕', 249}, {U'▁', 250}, {U'○', 251},
    {U'●', 252}, {U'◯', 253}, {U'⊖', 254},
};

// Called only for a text that cannot be stored; in a constant expression that stops the
// build.
void unstorable_help_text() {}

// One character of a line: its byte and the length of its UTF-8 sequence.
struct Decoded {
  // What goes into the stored text. A 0 comes only from the failing path, which a constant
  // expression cannot complete.
  std::uint8_t byte;
  // Bytes to step over to reach the next character. It is at least 1, so the loops that add it to
  // their position always advance.
  std::size_t length;
};

// The position must lie inside the text and on the first byte of a character. Both callers ensure
// this by starting at 0 and moving on by the returned length. Counting and storing share this
// function, which is what keeps the computed size and the written bytes in step.
constexpr Decoded decode(std::string_view text, std::size_t at) {
  // Plain char may be signed. Without the cast a lead byte such as 0xE2 could be negative, pass
  // the test for ASCII below and never reach the symbol search.
  const auto lead = static_cast<unsigned char>(text[at]);
  // Values below 0x80 are single-byte characters in UTF-8 and have the same number in the PC
  // character set, so they are stored unchanged: "A" gives byte 65 and length 1.
  if (lead < 0x80) {
    // Printable ASCII only: a "$" would end the line early.
    if (lead < 0x20 || lead == 0x7F || lead == end_mark) unstorable_help_text();
    return {lead, 1};
  }
  // The lead byte tells the length of the sequence, tested from the longest down because 0xF0 also
  // satisfies the test for 0xE0. All entries of symbols take three bytes, so a sequence of another
  // length finds no match and stops the build.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // Removes the length marker and keeps the payload bits of the lead byte: the mask is 0x1F for
  // two bytes, 0x0F for three and 0x07 for four. For ← (E2 86 90) this leaves 2.
  char32_t code_point = lead & (0x3F >> (length - 1));
  // Each following byte adds its low six bits. For ←, 2 becomes 0x86 after the byte 86 and 0x2190
  // after the byte 90.
  for (std::size_t i = 1; i < length; ++i) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  // A linear search is enough, since it runs while the program is built and costs nothing at run
  // time.
  for (const Symbol& symbol : symbols) {
    if (symbol.code_point == code_point) return {symbol.byte, length};
  }
  unstorable_help_text();
  // Needed so that the function returns a value on every path; the call before it has already
  // ended a constant evaluation.
  return {0, length};
}

// Counts screen columns, not source bytes: a line of 39 frame symbols has 117 bytes in UTF-8 but
// counts as 39. An empty line gives 0.
constexpr std::size_t characters_in(std::string_view line) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < line.size(); at += decode(line, at).length) ++count;
  // The width limit is checked only here. store_lines relies on it, because stored_size has
  // already run over the same lines to form its array type.
  if (count > help_line_characters) unstorable_help_text();
  return count;
}

// First of two passes over help_lines. An array needs its length before it can be filled, so this
// pass only adds up what store_lines will write.
constexpr std::size_t stored_size() {
  std::size_t size = 0;
  // Fill byte, characters and end mark. An empty line takes 2 bytes, a full line of 39 characters
  // takes 41.
  for (const std::string_view line : help_lines) size += 1 + characters_in(line) + 1;
  return size;
}

constexpr std::array<std::uint8_t, stored_size()> store_lines() {
  std::array<std::uint8_t, stored_size()> stored{};
  // Runs on across all lines without a reset, as they lie back to back. It ends exactly at
  // stored_size(), so no byte keeps its initial zero. A change to what is written per line must be
  // made in stored_size too.
  std::size_t out = 0;
  for (const std::string_view line : help_lines) {
    stored[out++] = fill_blank;
    // The position moves by the source length while the output moves by one, so the two indexes
    // drift apart after the first symbol.
    for (std::size_t at = 0; at < line.size();) {
      const Decoded character = decode(line, at);
      stored[out++] = character.byte;
      at += character.length;
    }
    // Written for empty lines as well; leaving it out would shift the number of every later line.
    stored[out++] = end_mark;
  }
  return stored;
}

// Being constexpr, the finished bytes are part of the program and no conversion happens at start.
// If all 293 lines were full they would need 12,013 bytes, so the size check that follows can fail
// although each line is within its width.
constexpr std::array<std::uint8_t, stored_size()> stored_help_text = store_lines();

// The help text's storage area holds 10,152 bytes.
static_assert(stored_help_text.size() <= 10152);

}  // namespace

// The view refers to a constant with static lifetime, so it stays valid for the whole run and
// callers need not copy or release it. Its size is the exact stored length, not the size of the
// storage area.
std::span<const std::uint8_t> help_text() {
  return stored_help_text;
}

}  // namespace data
