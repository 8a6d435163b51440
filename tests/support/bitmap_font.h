#pragma once

#include <cstdint>
#include <string>

namespace tolvern::testing {

// A real PCL soft font, as a font file holds it: a bitmap font header
// (format 0, Roman-8, fixed 10 pitch, 50 dots high) and two characters that
// look like no letter, "A" a hollow frame and "B" a solid box, so a page set
// in it is told from one set in the printer's own font at a glance.
inline std::string bitmap_soft_font() {
  const auto word = [](std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
  };
  std::string header(64, '\0');
  word(header, 0, 64);       // size of the descriptor
  header[3] = 1;             // 8-bit font
  word(header, 6, 37);       // baseline, dots from the top of the cell
  word(header, 8, 30);       // cell width
  word(header, 10, 50);      // cell height
  word(header, 14, 277);     // symbol set 8U
  word(header, 16, 30 * 4);  // pitch in quarter dots: 10 characters per inch
  word(header, 18, 50 * 4);  // height in quarter dots
  word(header, 20, 30 * 4);  // x-height
  header.replace(48, 16, "TOLVERN TEST    ");
  std::string font = "\x1b)s64W" + header;

  constexpr int kWidth = 24;
  constexpr int kHeight = 36;
  for (const char code : {'A', 'B'}) {
    std::string glyph(16, '\0');
    glyph[0] = 4;              // character format: LaserJet
    glyph[2] = 14;             // descriptor size
    glyph[3] = 1;              // class: bitmap
    word(glyph, 6, 3);         // left offset
    word(glyph, 8, kHeight);   // top offset
    word(glyph, 10, kWidth);   // width
    word(glyph, 12, kHeight);  // height
    word(glyph, 14, 30 * 4);   // delta x in quarter dots
    for (int y = 0; y < kHeight; ++y) {
      for (int byte = 0; byte < kWidth / 8; ++byte) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = byte * 8 + bit;
          const bool frame = x < 4 || y < 4 || x >= kWidth - 4 || y >= kHeight - 4;
          if (code == 'B' || frame) bits = static_cast<std::uint8_t>(bits | (0x80 >> bit));
        }
        glyph.push_back(static_cast<char>(bits));
      }
    }
    font += "\x1b*c" + std::to_string(static_cast<int>(code)) + "E";
    font += "\x1b(s" + std::to_string(glyph.size()) + "W" + glyph;
  }
  return font;
}

}  // namespace tolvern::testing
