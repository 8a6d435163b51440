#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvern {

// Code page 437 in full: every byte has a glyph, control codes included
// (1 is ☺, 3 is ♥, 127 is ⌂), so no byte can reach a terminal as a control.
char32_t cp437_to_unicode(std::uint8_t byte);

// The code page 437 byte for a Unicode character, if it has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// One code point as UTF-8, written at `out` (room for four bytes); gives
// the end of what was written.
inline char* put_utf8(char* out, char32_t code_point) {
  const auto cp = static_cast<std::uint32_t>(code_point);
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// One code point as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace tolvern
