/*
 * Turns the cells of a laid-out page into Unicode text. glyph() maps one byte through its cell's
 * symbol set, line_text() joins the results as UTF-8, and page_rows() arranges the lines by their
 * row numbers.
 */
#include "pages/page_text.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"

namespace tolvern::pages {
namespace {

// Roman-8 from 0xA0 on; below that it is ASCII, and 0x80..0x9F print nothing.
constexpr std::array<char32_t, 96> kRoman8High = {
    0x00A0, 0x00C0, 0x00C2, 0x00C8, 0x00CA, 0x00CB, 0x00CE, 0x00CF, 0x00B4, 0x02CB, 0x02C6, 0x00A8,
    0x02DC, 0x00D9, 0x00DB, 0x20A4, 0x00AF, 0x00DD, 0x00FD, 0x00B0, 0x00C7, 0x00E7, 0x00D1, 0x00F1,
    0x00A1, 0x00BF, 0x00A4, 0x00A3, 0x00A5, 0x00A7, 0x0192, 0x00A2, 0x00E2, 0x00EA, 0x00F4, 0x00FB,
    0x00E1, 0x00E9, 0x00F3, 0x00FA, 0x00E0, 0x00E8, 0x00F2, 0x00F9, 0x00E4, 0x00EB, 0x00F6, 0x00FC,
    0x00C5, 0x00EE, 0x00D8, 0x00C6, 0x00E5, 0x00ED, 0x00F8, 0x00E6, 0x00C4, 0x00EC, 0x00D6, 0x00DC,
    0x00C9, 0x00EF, 0x00DF, 0x00D4, 0x00C1, 0x00C3, 0x00E3, 0x00D0, 0x00F0, 0x00CD, 0x00CC, 0x00D3,
    0x00D2, 0x00D5, 0x00F5, 0x0160, 0x0161, 0x00DA, 0x0178, 0x00FF, 0x00DE, 0x00FE, 0x00B7, 0x00B5,
    0x00B6, 0x00BE, 0x2014, 0x00BC, 0x00BD, 0x00AA, 0x00BA, 0x00AB, 0x25A0, 0x00BB, 0x00B1, 0x0020,
};

}  // namespace

// Bytes below 0x80 read as ASCII in all sets, with control codes blank. The cast to unsigned comes
// first, since a plain char may be negative and would break the comparisons and the table index.
char32_t glyph(const Cell& cell) {
  const auto byte = static_cast<std::uint8_t>(cell.byte);
  if (byte < 0x80) return byte < 0x20 ? U' ' : byte;
  switch (cell.symbol_set) {
    case SymbolSet::Pc8:
      return cp437_to_unicode(byte);
    case SymbolSet::Latin1:
      return byte < 0xA0 ? U' ' : byte;
    case SymbolSet::Ascii:
      return U' ';
    case SymbolSet::Roman8:
    case SymbolSet::Other:
      // Sets without a table of their own are read as Roman-8. Index 0 is 0xA0 and index 95 is
      // 0xFF.
      return byte < 0xA0 ? U' ' : kRoman8High[byte - 0xA0];
  }
  return U' ';
}

// Cut characters follow the last cell directly, with no padding up to the cut column. Trimming
// bytes can't split a character, because UTF-8 uses 0x20 for the space alone.
std::string line_text(const Line& line, bool with_cut) {
  std::string out;
  out.reserve(line.cells.size() + line.cut.size());
  for (const Cell& cell : line.cells) append_utf8(out, glyph(cell));
  if (with_cut) {
    for (const Cell& cell : line.cut) append_utf8(out, glyph(cell));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> page_rows(const Page& page) {
  std::vector<std::string> rows;
  if (page.lines.empty()) return rows;
  // A line above the text area has a negative row; if the top one is at -2, row 0 goes to index 2.
  const int first = std::min(0, page.lines.front().row);
  for (const Line& line : page.lines) {
    const auto row = static_cast<std::size_t>(line.row - first);
    if (rows.size() <= row) rows.resize(row + 1);
    // Lines between two rows (a half line feed) share the nearer row.
    std::string text = line_text(line);
    // Lines on the same row are not merged: the one longer in bytes stays, and on a tie the
    // earlier one.
    if (text.size() > rows[row].size()) rows[row] = std::move(text);
  }
  return rows;
}

}  // namespace tolvern::pages
