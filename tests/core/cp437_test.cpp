/*
 * Feeds UTF-8 text to core::cp437 and compares the result byte by byte with the expected PC
 * character codes. Each row of the table runs as a test of its own, named after the row, and no
 * state is carried between them.
 */
#include "core/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace {

using testing_support::PrintTo;

struct Case {
  const char* name;
  // Strings with a length of their own, not char pointers, because one case holds a zero byte that
  // would end a C string.
  std::string utf8;
  std::string bytes;
};

class Cp437 : public ::testing::TestWithParam<Case> {};

TEST_P(Cp437, ConvertsToThePcCharacterSet) {
  EXPECT_EQ(core::cp437(GetParam().utf8), GetParam().bytes);
}

// What cannot be converted becomes a question mark. A whole character without a code gives one,
// even if it is four bytes long, while a sequence cut off at the end gives one for each byte left.
// After a broken lead byte the following letters are kept. Some literals are split because a
// letter such as A right after a hex escape would be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Characters, Cp437,
    ::testing::Values(
        Case{"ascii_as_is", "EXIT 32x32 $", "EXIT 32x32 $"},
        Case{"control_bytes_as_is", std::string("\0\x07\x1A\x1B", 4),
             std::string("\0\x07\x1A\x1B", 4)},
        Case{"double_frame", "╔═╦╗║╠╬╣╚╩╝", "\xC9\xCD\xCB\xBB\xBA\xCC\xCE\xB9\xC8\xCA\xBC"},
        Case{"single_frame", "┌─┬┐│├┼┤└┴┘", "\xDA\xC4\xC2\xBF\xB3\xC3\xC5\xB4\xC0\xC1\xD9"},
        Case{"mixed_frames", "╒╓╕╖╘╙╛╜╞╟╡╢╤╥╧╨╪╫",
             "\xD5\xD6\xB8\xB7\xD4\xD3\xBE\xBD\xC6\xC7\xB5\xB6\xD1\xD2\xCF\xD0\xD8\xD7"},
        Case{"blocks", "░▒▓█▄▌▐▀■", "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\xFE"},
        Case{"first_and_last_letters", "ÇüÅÉƒáÑ»", "\x80\x81\x8F\x90\x9F\xA0\xA5\xAF"},
        Case{"greek_and_maths", "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²",
             "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
             "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD"},
        Case{"no_break_space", "\u00A0", "\xFF"},
        Case{"graphic_forms_of_control_codes", "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
             "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"
             "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"},
        Case{"house", "⌂", "\x7F"},
        Case{"the_processor_message", "Program need 386 or ↑ procesor.",
             "Program need 386 or \x18 procesor."},
        Case{"unknown_character", "a€b", "a?b"}, Case{"four_byte_character", "😀", "?"},
        Case{"stray_byte",
             "\xFF"
             "A",
             "?A"},
        Case{"cut_sequence", "A\xE2\x95", "A??"},
        Case{"broken_follower",
             "\xE2"
             "AB",
             "?AB"}),
    testing_support::case_name<Case>);

}  // namespace
