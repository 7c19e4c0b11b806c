// The program's texts are written in the source as UTF-8 and printed as bytes of the PC
// character set (code page 437), whose box characters the font table draws.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Every character of the UTF-8 text as its code page 437 byte. Characters 1..31 and
// 127 may be written as their graphic forms (☺ ... ▲ ▼, ⌂) or as control bytes.
std::string cp437(std::string_view utf8);

}  // namespace core
