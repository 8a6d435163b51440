#include "pages/page_text.h"

#include <algorithm>
#include <array>
#include <cstring>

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
      return byte < 0xA0 ? U' ' : kRoman8High[byte - 0xA0];
  }
  return U' ';
}

namespace {

// A cell's glyph as UTF-8 at `out`; printable ASCII, most of any text, as it is.
char* put_cell(char* out, const Cell& cell) {
  const auto byte = static_cast<std::uint8_t>(cell.byte);
  if (byte >= 0x20 && byte < 0x80) {
    *out = cell.byte;
    return out + 1;
  }
  return put_utf8(out, glyph(cell));
}

// The line's text at `out`, which has room for four bytes a cell; gives the
// end, trailing blanks dropped.
char* put_line_text(char* out, const Line& line, bool with_cut) {
  char* const start = out;
  for (const Cell& cell : line.cells) out = put_cell(out, cell);
  if (with_cut) {
    for (const Cell& cell : line.cut) out = put_cell(out, cell);
  }
  while (out != start && out[-1] == ' ') --out;
  return out;
}

constexpr std::size_t kMostBytesACell = 4;

}  // namespace

std::string line_text(const Line& line, bool with_cut) {
  std::string out((line.cells.size() + (with_cut ? line.cut.size() : 0)) * kMostBytesACell, ' ');
  out.resize(static_cast<std::size_t>(put_line_text(out.data(), line, with_cut) - out.data()));
  return out;
}

void append_page_text(const Page& page, PageTextRoom& room, std::string& out) {
  if (page.lines.empty()) return;
  // The lines go down the page, but their rows need not: a row is counted
  // in the line spacing in force when its line began.
  int first = 0;
  int last = 0;
  std::size_t cells = 0;
  for (const Line& line : page.lines) {
    first = std::min(first, line.row);
    last = std::max(last, line.row);
    cells += line.cells.size();
  }
  const int last_row = last - first;
  // The room only grows: the lines' texts are written through a pointer.
  if (room.lines.size() < cells * kMostBytesACell) room.lines.resize(cells * kMostBytesACell);
  room.rows.assign(static_cast<std::size_t>(last_row) + 1, PageTextRoom::Row{});
  char* const start = room.lines.data();
  char* at = start;
  for (const Line& line : page.lines) {
    char* const end = put_line_text(at, line, false);
    PageTextRoom::Row& row = room.rows[static_cast<std::size_t>(line.row - first)];
    const auto size = static_cast<std::size_t>(end - at);
    if (size > row.size) row = {static_cast<std::size_t>(at - start), size};
    at = end;
  }
  const std::size_t used = room.rows.size();
  std::size_t bytes = used;
  for (std::size_t r = 0; r < used; ++r) bytes += room.rows[r].size;
  const std::size_t from = out.size();
  out.resize(from + bytes);
  char* put = out.data() + from;
  for (std::size_t r = 0; r < used; ++r) {
    std::memcpy(put, start + room.rows[r].at, room.rows[r].size);
    put += room.rows[r].size;
    *put++ = '\n';
  }
}

std::vector<std::string> page_rows(const Page& page) {
  PageTextRoom room;
  std::string text;
  append_page_text(page, room, text);
  std::vector<std::string> rows;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = text.find('\n', from);
    rows.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return rows;
}

}  // namespace tolvern::pages
