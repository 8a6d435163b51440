#include "pages/page_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/cp437.h"

namespace tolvern::pages {

char32_t glyph(const Cell& cell, const charsets::SetTables& tables) {
  const auto code = static_cast<std::uint8_t>(cell.byte);
  if (code >= 0x20 && code < 0x7F) return code;
  if (cell.set < charsets::kSymbolSetCount) {
    // A cell holds a code below 32 only where its set printed a sign there,
    // as text or as transparent data.
    const char32_t c = tables.printed_transparent(static_cast<charsets::SymbolSet>(cell.set), code);
    return c != 0 ? c : U' ';
  }
  return kStandIn;
}

namespace {

constexpr std::size_t kMostBytesACell = 4;

// A cell's glyph at `out`; printable ASCII, most of any text, as it is.
char* put_cell(char* out, const Cell& cell, const charsets::SetTables& tables, TextForm form) {
  const auto byte = static_cast<std::uint8_t>(cell.byte);
  if (byte >= 0x20 && byte < 0x7F) {
    *out = cell.byte;
    return out + 1;
  }
  return put_utf8(out, shown(glyph(cell, tables), form));
}

// Cells at `out`, which has room for four bytes a cell; gives the end,
// trailing blanks dropped.
char* put_cells(char* out, const std::vector<Cell>& cells, const charsets::SetTables& tables,
                TextForm form) {
  char* const start = out;
  for (const Cell& cell : cells) out = put_cell(out, cell, tables, form);
  while (out != start && out[-1] == ' ') --out;
  return out;
}

// Lays `cell` over `into`: a character over another is marked overprinted,
// a blank takes no character's place.
void lay_over(Cell& into, const Cell& cell) {
  if (cell.byte == ' ' && into.byte != ' ') return;
  const bool over = into.byte != ' ' && (into.byte != cell.byte || into.set != cell.set);
  into = cell;
  if (over) into.attributes |= attribute::kOverprinted;
}

}  // namespace

std::string line_text(const Line& line, const charsets::SetTables& tables, TextForm form,
                      bool with_cut) {
  std::string out((line.cells.size() + (with_cut ? line.cut.size() : 0)) * kMostBytesACell, ' ');
  char* end = out.data();
  if (with_cut && !line.cut.empty()) {
    // The cut characters follow the line's cells, blanks and all.
    for (const Cell& cell : line.cells) end = put_cell(end, cell, tables, form);
    end = put_cells(end, line.cut, tables, form);
  } else {
    end = put_cells(end, line.cells, tables, form);
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

namespace {

// Lines of `vmi` from one baseline to a later one, to the nearer line; with
// no spacing (lines printed over each other) a lower line is the next row.
int lines_between(Coord from, Coord to, Coord vmi) {
  if (vmi <= 0) return to > from ? 1 : 0;
  return static_cast<int>(std::llround(static_cast<double>(to - from) / static_cast<double>(vmi)));
}

}  // namespace

void line_rows(const Page& page, std::vector<int>& rows) {
  rows.clear();
  rows.reserve(page.lines.size());
  // Rows count from the line where the spacing last changed, in that spacing.
  int from_row = 0;
  Coord from_baseline = 0;
  Coord vmi = 0;
  for (std::size_t i = 0; i < page.lines.size(); ++i) {
    const Line& line = page.lines[i];
    if (i == 0) {
      from_row = std::max(0, line.row);
    } else if (line.vmi != vmi || vmi <= 0) {
      from_row = rows.back() + lines_between(page.lines[i - 1].baseline, line.baseline, line.vmi);
    } else {
      rows.push_back(from_row + lines_between(from_baseline, line.baseline, vmi));
      continue;
    }
    from_baseline = line.baseline;
    vmi = line.vmi;
    rows.push_back(from_row);
  }
}

std::vector<int> line_rows(const Page& page) {
  std::vector<int> rows;
  line_rows(page, rows);
  return rows;
}

std::vector<RowCells> page_cell_rows(const Page& page) {
  std::vector<RowCells> rows;
  const std::vector<int> row_of = line_rows(page);
  for (std::size_t i = 0; i < page.lines.size(); ++i) {
    const Line& line = page.lines[i];
    const auto r = static_cast<std::size_t>(row_of[i]);
    if (rows.size() <= r) rows.resize(r + 1);
    RowCells& row = rows[r];
    if (row.cells.size() < line.cells.size()) row.cells.resize(line.cells.size());
    for (std::size_t c = 0; c < line.cells.size(); ++c) lay_over(row.cells[c], line.cells[c]);
    if (!line.cut.empty() && row.cut.empty()) {
      row.cut = line.cut;
      row.cut_column = line.cut_column;
    }
  }
  return rows;
}

void append_page_text(const Page& page, const charsets::SetTables& tables, TextForm form,
                      PageTextRoom& room, std::string& out) {
  if (page.lines.empty()) return;
  line_rows(page, room.rows);
  std::size_t cells = 0;
  for (const Line& line : page.lines) cells += line.cells.size();
  const auto rows = static_cast<std::size_t>(room.rows.back()) + 1;
  // Written through a pointer into room that only grows, then appended.
  const std::size_t room_needed = cells * kMostBytesACell + rows;
  if (room.text.size() < room_needed) room.text.resize(room_needed);
  char* const start = room.text.data();
  char* put = start;
  int row = 0;
  for (std::size_t i = 0; i < page.lines.size();) {
    // The empty rows before this one, then the lines of the row: mostly
    // one, written as it is; several laid over each other first.
    for (; row < room.rows[i]; ++row) *put++ = '\n';
    std::size_t next = i + 1;
    while (next < page.lines.size() && room.rows[next] == room.rows[i]) ++next;
    if (next == i + 1) {
      put = put_cells(put, page.lines[i].cells, tables, form);
    } else {
      room.cells.clear();
      for (std::size_t l = i; l < next; ++l) {
        const std::vector<Cell>& line = page.lines[l].cells;
        if (room.cells.size() < line.size()) room.cells.resize(line.size());
        for (std::size_t c = 0; c < line.size(); ++c) lay_over(room.cells[c], line[c]);
      }
      put = put_cells(put, room.cells, tables, form);
    }
    *put++ = '\n';
    ++row;
    i = next;
  }
  out.append(start, static_cast<std::size_t>(put - start));
}

std::vector<std::string> page_rows(const Page& page, const charsets::SetTables& tables,
                                   TextForm form) {
  PageTextRoom room;
  std::string text;
  append_page_text(page, tables, form, room, text);
  std::vector<std::string> rows;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = text.find('\n', from);
    rows.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return rows;
}

}  // namespace tolvern::pages
