/*
 * Checks how a byte from the screen's character set maps to a line-drawing piece. One table pairs
 * bytes with the piece line_glyph must return, and one loop compares them. Single, double and
 * mixed lines of the same shape share a piece, so 218, 213, 214 and 201 are all expected as
 * TopLeft. Letters, spaces and other bytes that draw no line, block or shade are expected as None.
 */
#include "screen/line_glyph.h"

#include <gtest/gtest.h>

namespace tolvern {
namespace {

struct GlyphCase {
  // An int, so that a failure message prints the number; a std::uint8_t would be streamed as a
  // character.
  int byte;
  LineGlyph expected;
};

TEST(LineGlyph, EveryFrameCharacterHasTheLinePieceOfItsShape) {
  const GlyphCase cases[] = {
      // Frame style 1: ┌ ┐ └ ┘ │ ─
      {218, LineGlyph::TopLeft},
      {191, LineGlyph::TopRight},
      {192, LineGlyph::BottomLeft},
      {217, LineGlyph::BottomRight},
      {179, LineGlyph::Vertical},
      {196, LineGlyph::Horizontal},
      // Frame style 3: ╒ ╕ ╘ ╛ │ ═
      {213, LineGlyph::TopLeft},
      {184, LineGlyph::TopRight},
      {212, LineGlyph::BottomLeft},
      {190, LineGlyph::BottomRight},
      {205, LineGlyph::Horizontal},
      // Frame style 4: ╓ ╖ ╙ ╜ ║ ─
      {214, LineGlyph::TopLeft},
      {183, LineGlyph::TopRight},
      {211, LineGlyph::BottomLeft},
      {189, LineGlyph::BottomRight},
      {186, LineGlyph::Vertical},
      // Double lines, as in the title: ╔ ╗ ╚ ╝
      {201, LineGlyph::TopLeft},
      {187, LineGlyph::TopRight},
      {200, LineGlyph::BottomLeft},
      {188, LineGlyph::BottomRight},
      // Tees and crosses
      {195, LineGlyph::LeftTee},
      {204, LineGlyph::LeftTee},
      {180, LineGlyph::RightTee},
      {185, LineGlyph::RightTee},
      {194, LineGlyph::TopTee},
      {203, LineGlyph::TopTee},
      {193, LineGlyph::BottomTee},
      {202, LineGlyph::BottomTee},
      {197, LineGlyph::Cross},
      {206, LineGlyph::Cross},
      {215, LineGlyph::Cross},
      {216, LineGlyph::Cross},
      // Blocks and shades
      {219, LineGlyph::Block},
      {223, LineGlyph::Block},
      {176, LineGlyph::Shade},
      {178, LineGlyph::Shade},
      // Everything else is shown as itself
      {'A', LineGlyph::None},
      {' ', LineGlyph::None},
      {130, LineGlyph::None},
      {1, LineGlyph::None},
      {224, LineGlyph::None},
  };
  for (const GlyphCase& c : cases) {
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    EXPECT_EQ(line_glyph(static_cast<std::uint8_t>(c.byte)), c.expected) << c.byte;
  }
}

}  // namespace
}  // namespace tolvern
