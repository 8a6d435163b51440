#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "codes/code_state.h"

namespace tolvern::codes {

// Deals with the first backslash of the line and rewrites the line in place:
// a code becomes its PCL escape sequence, an unrecognised one is held as "/"
// and its position appended to state.literal_backslashes. The line must hold
// a backslash. Throws CodeError.
void translate_code(std::string& line, CodeState state);

// The same for a caller that knows the line holds no backslash before `from`
// (the position a former call returned). Returns the position of the code it
// dealt with, where the next search may start (text a code copies can hold a
// backslash), or npos when no backslash is left.
std::size_t translate_code(std::string& line, CodeState state, std::size_t from);

// The escape text (after ESC) of a code of two characters that sends a fixed
// escape (bold, underline, italics, wrap, bare escape, spacing, reset), for
// its code letter outside literal mode; nothing for any other letter.
namespace detail {
// By code letter: looked up for most codes of a text, so a table.
inline constexpr auto kFixedEscapes = [] {
  std::array<std::optional<std::string_view>, 256> table{};
  table['B'] = "(s3B";            // bold
  table['b'] = "(s0B";            // medium
  table['U'] = "&d3D";            // floating underline
  table['u'] = "&d@";             // underline off
  table['I'] = "(s1S";            // italic
  table['i'] = "(s0S";            // upright
  table['W'] = "&s0C";            // end-of-line wrap on
  table['w'] = "&s1C";            // wrap off
  table['E'] = table['e'] = "";   // a bare escape: the text completes the command
  table['P'] = "(s1P";            // proportional spacing
  table['p'] = "(s0P";            // fixed spacing
  table['Z'] = table['z'] = "E";  // printer reset
  return table;
}();
}  // namespace detail

inline std::optional<std::string_view> fixed_escape(char letter) {
  return detail::kFixedEscapes[static_cast<unsigned char>(letter)];
}

}  // namespace tolvern::codes
