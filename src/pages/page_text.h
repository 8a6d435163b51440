#pragma once

#include <string>
#include <vector>

#include "pages/page_model.h"

namespace tolvern::pages {

// A character as the terminal shows it, read in its symbol set.
char32_t glyph(const Cell& cell);

// The text of a line as UTF-8: its cells from the left edge of the logical
// page, trailing blanks dropped; with `with_cut`, the cut characters follow.
std::string line_text(const Line& line, bool with_cut = false);

// Working room for the text of pages that a caller keeps from page to page,
// so that no page allocates.
struct PageTextRoom {
  struct Row {
    std::size_t at = 0;  // in `lines`
    std::size_t size = 0;
  };
  std::string lines;  // each line's text, one after the other
  std::vector<Row> rows;
};

// A page as rows of text, each followed by a line feed, appended to `out`:
// each line on its row, empty rows between; of two lines on one row (a half
// line feed between them) the longer text stays, the first of two as long.
void append_page_text(const Page& page, PageTextRoom& room, std::string& out);

// The same rows, one string each.
std::vector<std::string> page_rows(const Page& page);

}  // namespace tolvern::pages
