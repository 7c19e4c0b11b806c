// UTF-8 to code page 437: the program's texts are written with the characters the PC
// shows, and the font table draws them at their code page 437 codes.
#include "core/cp437.h"

#include <array>
#include <cstdint>
#include <optional>

namespace core {

namespace {

// clang-format off
// The graphic forms of the control codes 0..31 as the PC draws them (0 stays 0).
constexpr std::array<char32_t, 32> low_graphics = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // ☺ ☻ ♥ ♦ ♣ ♠ •
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // ► ◄ ↕ ‼ ¶ § ▬ ↨
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // ↑ ↓ → ← ∟ ↔ ▲ ▼
};

// Codes 128..255.
constexpr std::array<char32_t, 128> high_characters = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // á í ó ú ñ Ñ ª º
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // ° ∙ · √ ⁿ ² ■ NBSP
};

// Characters that other tables write for the same glyph.
struct Alias {
  char32_t code_point;
  std::uint8_t byte;
};
constexpr std::array<Alias, 6> aliases = {{
    {0x03B2, 225},  // β for ß
    {0x03BC, 230},  // μ for µ
    {0x2126, 234},  // the ohm sign for Ω
    {0x2208, 238},  // ∈ for ε
    {0x03D5, 237},  // ϕ for φ
    {0x2211, 228},  // ∑ for Σ
}};
// clang-format on

constexpr char32_t house = 0x2302;  // ⌂, code 127
constexpr char unknown = '?';

std::optional<std::uint8_t> byte_of(char32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  if (code_point == house) return 127;
  for (std::size_t i = 1; i < low_graphics.size(); ++i) {
    if (low_graphics[i] == code_point) return static_cast<std::uint8_t>(i);
  }
  for (std::size_t i = 0; i < high_characters.size(); ++i) {
    if (high_characters[i] == code_point) return static_cast<std::uint8_t>(0x80 + i);
  }
  for (const Alias& alias : aliases) {
    if (alias.code_point == code_point) return alias.byte;
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence from text[at]; advances at. A malformed sequence counts
// as one unknown byte.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  int length = 0;
  char32_t code_point = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    ++at;
    return std::nullopt;
  }
  if (at + length > text.size()) {
    ++at;
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    const auto follower = static_cast<std::uint8_t>(text[at + i]);
    if ((follower & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    code_point = (code_point << 6) | (follower & 0x3F);
  }
  at += length;
  return code_point;
}

}  // namespace

std::string cp437(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> code_point = next_code_point(utf8, at);
    const std::optional<std::uint8_t> byte = code_point ? byte_of(*code_point) : std::nullopt;
    bytes.push_back(byte ? static_cast<char>(*byte) : unknown);
  }
  return bytes;
}

}  // namespace core
