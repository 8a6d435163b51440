/*
 * Reduces a code page 437 byte to a LineGlyph. Box-drawing bytes are looked up in a table of the
 * directions their lines lead, so single and double forms share a glyph; shades and blocks are
 * matched by number, and the remaining bytes give None.
 */
#include "screen/line_glyph.h"

#include <array>
#include <string_view>

namespace tolvern {
namespace {

constexpr std::uint8_t kFirstBoxChar = 179;
// Both bounds also set the table's size; an entry left out at its end would be an empty string and
// come out as BottomRight.
constexpr std::uint8_t kLastBoxChar = 218;

// Where the lines of the box-drawing characters 179 to 218 lead: Up, Down,
// Left, Right; single or double lines alike.
constexpr std::array<std::string_view, kLastBoxChar - kFirstBoxChar + 1> kDirections = {
    "UD",  "UDL", "UDL",  "UDL",  "DL",   "DL",   "UDL", "UD",  // 179-186 │ ┤ ╡ ╢ ╖ ╕ ╣ ║
    "DL",  "UL",  "UL",   "UL",   "DL",   "UR",   "ULR", "DLR",  // 187-194 ╗ ╝ ╜ ╛ ┐ └ ┴ ┬
    "UDR", "LR",  "UDLR", "UDR",  "UDR",  "UR",   "DR",  "ULR",  // 195-202 ├ ─ ┼ ╞ ╟ ╚ ╔ ╩
    "DLR", "UDR", "LR",   "UDLR", "ULR",  "ULR",  "DLR", "DLR",  // 203-210 ╦ ╠ ═ ╬ ╧ ╨ ╤ ╥
    "UR",  "UR",  "DR",   "DR",   "UDLR", "UDLR", "UL",  "DR",  // 211-218 ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌
};

// The tests run from most directions to fewest, because each ignores extra ones: "UDL" would also
// pass as Vertical. "UL" has no test of its own and falls through to the last return.
LineGlyph glyph_for(std::string_view directions) {
  const bool up = directions.find('U') != std::string_view::npos;
  const bool down = directions.find('D') != std::string_view::npos;
  const bool left = directions.find('L') != std::string_view::npos;
  const bool right = directions.find('R') != std::string_view::npos;
  if (up && down && left && right) return LineGlyph::Cross;
  if (up && down && right) return LineGlyph::LeftTee;
  if (up && down && left) return LineGlyph::RightTee;
  if (down && left && right) return LineGlyph::TopTee;
  if (up && left && right) return LineGlyph::BottomTee;
  if (up && down) return LineGlyph::Vertical;
  if (left && right) return LineGlyph::Horizontal;
  if (down && right) return LineGlyph::TopLeft;
  if (down && left) return LineGlyph::TopRight;
  if (up && right) return LineGlyph::BottomLeft;
  return LineGlyph::BottomRight;
}

}  // namespace

LineGlyph line_glyph(std::uint8_t byte) {
  if (byte >= kFirstBoxChar && byte <= kLastBoxChar) {
    // Byte 191 gives index 12, "DL", and so TopRight.
    return glyph_for(kDirections[byte - kFirstBoxChar]);
  }
  if (byte >= 176 && byte <= 178) return LineGlyph::Shade;  // ░ ▒ ▓
  if (byte >= 219 && byte <= 223) return LineGlyph::Block;  // █ ▄ ▌ ▐ ▀
  if (byte == 254) return LineGlyph::Block;                 // ■
  return LineGlyph::None;
}

}  // namespace tolvern
