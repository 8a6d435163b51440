#pragma once

#include <string>
#include <vector>

#include "charsets/set_tables.h"
#include "pages/page_model.h"

namespace tolvern::pages {

// How the text of the pages is written: UTF-8, or plain ASCII for a locale
// that has nothing beyond it, where a character beyond ASCII is the stand-in.
enum class TextForm { Utf8, Ascii };
inline constexpr char32_t kStandIn = U'?';

// What the paper shows in a cell: its code read in its symbol set with the
// symbol sets' table (the converter's); a set known by name only shows its
// codes beyond ASCII as the stand-in.
char32_t glyph(const Cell& cell, const charsets::SetTables& tables);

// The glyph as the form can write it.
inline char32_t shown(char32_t glyph, TextForm form) {
  return form == TextForm::Ascii && glyph > 0x7E ? kStandIn : glyph;
}

// The text of a line: its cells from the left edge of the logical page,
// trailing blanks dropped; with `with_cut`, the cut characters follow.
std::string line_text(const Line& line, const charsets::SetTables& tables,
                      TextForm form = TextForm::Utf8, bool with_cut = false);

// The row each line of the page stands on, counted from the first line of
// the text area: lines one line spacing apart are on rows one apart, in the
// spacing in force where they are (a change of the line spacing in mid-page
// leaves no gap), and lines less than half a line apart share a row.
std::vector<int> line_rows(const Page& page);
void line_rows(const Page& page, std::vector<int>& rows);

// The rows of a page as cells: the lines of a row laid over each other, a
// later character over an earlier one marked overprinted, a blank never
// taking a character's place.
struct RowCells {
  std::vector<Cell> cells;
  std::vector<Cell> cut;  // the characters cut at the right, after the row
  int cut_column = -1;
};
std::vector<RowCells> page_cell_rows(const Page& page);

// Working room for the text of pages that a caller keeps from page to page,
// so that no page allocates.
struct PageTextRoom {
  std::vector<int> rows;    // of each line
  std::vector<Cell> cells;  // a row of several lines, laid over each other
  std::string text;         // the page's text as it is written; only grows
};

// A page as rows of text, each followed by a line feed, appended to `out`:
// each line on its row, empty rows between; the lines of one row laid over
// each other as page_cell_rows lays them.
void append_page_text(const Page& page, const charsets::SetTables& tables, TextForm form,
                      PageTextRoom& room, std::string& out);

// The same rows, one string each.
std::vector<std::string> page_rows(const Page& page, const charsets::SetTables& tables,
                                   TextForm form = TextForm::Utf8);

}  // namespace tolvern::pages
