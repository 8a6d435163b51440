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

// One code point as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace tolvern
