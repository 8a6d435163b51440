#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codes/code_state.h"

namespace tolvern::codes {

// Deals with the first backslash of the line from `from` on (the caller
// knows there is none before it) and rewrites the line in place: a code
// becomes its PCL escape sequence, an unrecognised one is held as "/" and its
// position appended to state.literal_backslashes. Returns the position of the
// code it dealt with, where the next search may start (text a code copies can
// hold a backslash), or npos when no backslash is left. Throws CodeError.
std::size_t translate_code(std::string& line, CodeState& state, std::size_t from);

// A code of two characters that sends a fixed escape (bold, underline,
// italics, wrap, bare escape, spacing, reset), outside literal mode: the
// whole escape, ESC included, in a block of eight bytes that a caller may
// copy whole.
struct FixedCode {
  std::array<char, 8> bytes{};
  std::uint8_t size = 0;  // 0: the letter starts no such code

  std::string_view escape() const { return {bytes.data(), size}; }
};

namespace detail {
constexpr FixedCode fixed(std::string_view text) {
  FixedCode code;
  code.bytes[0] = '\x1b';
  for (std::size_t i = 0; i < text.size(); ++i) code.bytes[i + 1] = text[i];
  code.size = static_cast<std::uint8_t>(text.size() + 1);
  return code;
}

// By code letter: looked up for most codes of a text, so a table.
inline constexpr auto kFixedCodes = [] {
  std::array<FixedCode, 256> table{};
  table['B'] = fixed("(s3B");            // bold
  table['b'] = fixed("(s0B");            // medium
  table['U'] = fixed("&d3D");            // floating underline
  table['u'] = fixed("&d@");             // underline off
  table['I'] = fixed("(s1S");            // italic
  table['i'] = fixed("(s0S");            // upright
  table['W'] = fixed("&s0C");            // end-of-line wrap on
  table['w'] = fixed("&s1C");            // wrap off
  table['E'] = table['e'] = fixed("");   // a bare escape: the text completes it
  table['P'] = fixed("(s1P");            // proportional spacing
  table['p'] = fixed("(s0P");            // fixed spacing
  table['Z'] = table['z'] = fixed("E");  // printer reset
  return table;
}();
}  // namespace detail

inline const FixedCode& fixed_code(char letter) {
  return detail::kFixedCodes[static_cast<unsigned char>(letter)];
}

}  // namespace tolvern::codes
