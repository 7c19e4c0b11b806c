// The scan codes a PC keyboard reports (set 1), as the BIOS stores them in the high byte
// of a keystroke word. For some keys held with Shift, Ctrl or Alt the BIOS stores an
// extended code of its own instead; those follow the keys themselves.
#pragma once

#include <cstdint>

namespace platform::scan {

// The main block, row by row.
constexpr std::uint8_t escape = 0x01;
constexpr std::uint8_t digit_1 = 0x02;
constexpr std::uint8_t digit_2 = 0x03;
constexpr std::uint8_t digit_3 = 0x04;
constexpr std::uint8_t digit_4 = 0x05;
constexpr std::uint8_t digit_5 = 0x06;
constexpr std::uint8_t digit_6 = 0x07;
constexpr std::uint8_t digit_7 = 0x08;
constexpr std::uint8_t digit_8 = 0x09;
constexpr std::uint8_t digit_9 = 0x0A;
constexpr std::uint8_t digit_0 = 0x0B;
constexpr std::uint8_t minus = 0x0C;
constexpr std::uint8_t equals = 0x0D;  // = and, with Shift, the + of the main block
constexpr std::uint8_t backspace = 0x0E;
constexpr std::uint8_t tab = 0x0F;
constexpr std::uint8_t q = 0x10;
constexpr std::uint8_t w = 0x11;
constexpr std::uint8_t e = 0x12;
constexpr std::uint8_t r = 0x13;
constexpr std::uint8_t t = 0x14;
constexpr std::uint8_t y = 0x15;
constexpr std::uint8_t u = 0x16;
constexpr std::uint8_t i = 0x17;
constexpr std::uint8_t o = 0x18;
constexpr std::uint8_t p = 0x19;
constexpr std::uint8_t left_bracket = 0x1A;
constexpr std::uint8_t right_bracket = 0x1B;
constexpr std::uint8_t enter = 0x1C;  // the keypad Enter gives the same code
constexpr std::uint8_t a = 0x1E;
constexpr std::uint8_t s = 0x1F;
constexpr std::uint8_t d = 0x20;
constexpr std::uint8_t f = 0x21;
constexpr std::uint8_t g = 0x22;
constexpr std::uint8_t h = 0x23;
constexpr std::uint8_t j = 0x24;
constexpr std::uint8_t k = 0x25;
constexpr std::uint8_t l = 0x26;
constexpr std::uint8_t semicolon = 0x27;
constexpr std::uint8_t apostrophe = 0x28;
constexpr std::uint8_t grave = 0x29;
constexpr std::uint8_t backslash = 0x2B;
constexpr std::uint8_t z = 0x2C;
constexpr std::uint8_t x = 0x2D;
constexpr std::uint8_t c = 0x2E;
constexpr std::uint8_t v = 0x2F;
constexpr std::uint8_t b = 0x30;
constexpr std::uint8_t n = 0x31;
constexpr std::uint8_t m = 0x32;
constexpr std::uint8_t comma = 0x33;
constexpr std::uint8_t period = 0x34;
constexpr std::uint8_t slash = 0x35;  // the keypad / gives the same code
constexpr std::uint8_t space = 0x39;

// The function keys. F11 and F12 came with the enhanced keyboard: the keys report 57h
// and 58h, but the BIOS stores codes of its own for them that do not follow F10.
constexpr std::uint8_t f1 = 0x3B;
constexpr std::uint8_t f2 = 0x3C;
constexpr std::uint8_t f3 = 0x3D;
constexpr std::uint8_t f4 = 0x3E;
constexpr std::uint8_t f5 = 0x3F;
constexpr std::uint8_t f6 = 0x40;
constexpr std::uint8_t f7 = 0x41;
constexpr std::uint8_t f8 = 0x42;
constexpr std::uint8_t f9 = 0x43;
constexpr std::uint8_t f10 = 0x44;
constexpr std::uint8_t f11 = 0x85;
constexpr std::uint8_t f12 = 0x86;

// The keypad; with Num Lock off its digit keys are the cursor block, and the grey
// cursor block gives the same codes.
constexpr std::uint8_t home = 0x47;
constexpr std::uint8_t up = 0x48;
constexpr std::uint8_t page_up = 0x49;
constexpr std::uint8_t keypad_minus = 0x4A;
constexpr std::uint8_t left = 0x4B;
constexpr std::uint8_t right = 0x4D;
constexpr std::uint8_t keypad_plus = 0x4E;
constexpr std::uint8_t end = 0x4F;
constexpr std::uint8_t down = 0x50;
constexpr std::uint8_t page_down = 0x51;
constexpr std::uint8_t insert = 0x52;
constexpr std::uint8_t delete_key = 0x53;

// Ctrl-Break: the BIOS empties its queue and stores a zero word.
constexpr std::uint8_t ctrl_break = 0x00;

// The BIOS's own codes for the function keys with Shift, Ctrl and Alt. F1..F10 run in
// steps of one; F11 and F12 take the codes after their own plain ones.
constexpr std::uint8_t shift_f1 = 0x54;
constexpr std::uint8_t shift_f2 = 0x55;
constexpr std::uint8_t shift_f3 = 0x56;
constexpr std::uint8_t shift_f4 = 0x57;
constexpr std::uint8_t shift_f5 = 0x58;
constexpr std::uint8_t shift_f6 = 0x59;
constexpr std::uint8_t shift_f7 = 0x5A;
constexpr std::uint8_t shift_f8 = 0x5B;
constexpr std::uint8_t shift_f9 = 0x5C;
constexpr std::uint8_t shift_f10 = 0x5D;
constexpr std::uint8_t shift_f11 = 0x87;
constexpr std::uint8_t shift_f12 = 0x88;

constexpr std::uint8_t ctrl_f1 = 0x5E;
constexpr std::uint8_t ctrl_f2 = 0x5F;
constexpr std::uint8_t ctrl_f3 = 0x60;
constexpr std::uint8_t ctrl_f4 = 0x61;
constexpr std::uint8_t ctrl_f5 = 0x62;
constexpr std::uint8_t ctrl_f6 = 0x63;
constexpr std::uint8_t ctrl_f7 = 0x64;
constexpr std::uint8_t ctrl_f8 = 0x65;
constexpr std::uint8_t ctrl_f9 = 0x66;
constexpr std::uint8_t ctrl_f10 = 0x67;
constexpr std::uint8_t ctrl_f11 = 0x89;
constexpr std::uint8_t ctrl_f12 = 0x8A;

constexpr std::uint8_t alt_f1 = 0x68;
constexpr std::uint8_t alt_f2 = 0x69;
constexpr std::uint8_t alt_f3 = 0x6A;
constexpr std::uint8_t alt_f4 = 0x6B;
constexpr std::uint8_t alt_f5 = 0x6C;
constexpr std::uint8_t alt_f6 = 0x6D;
constexpr std::uint8_t alt_f7 = 0x6E;
constexpr std::uint8_t alt_f8 = 0x6F;
constexpr std::uint8_t alt_f9 = 0x70;
constexpr std::uint8_t alt_f10 = 0x71;
constexpr std::uint8_t alt_f11 = 0x8B;
constexpr std::uint8_t alt_f12 = 0x8C;

}  // namespace platform::scan
