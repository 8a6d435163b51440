#pragma once

#include <cstdint>

namespace tolvern {

// The terminal's own line-drawing set, for a locale that cannot show the
// code page 437 glyphs (a terminal that is not UTF-8): every single and
// double box-drawing character becomes the single-line piece of the same
// shape, blocks and shades the solid block and the checker board.
enum class LineGlyph {
  None,  // no line-drawing stand-in: shown as itself or a plain stand-in
  Vertical,
  Horizontal,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  LeftTee,    // ├
  RightTee,   // ┤
  TopTee,     // ┬
  BottomTee,  // ┴
  Cross,
  Block,
  Shade,
};

LineGlyph line_glyph(std::uint8_t byte);

}  // namespace tolvern
