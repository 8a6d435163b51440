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

// A page as rows of text: each line on its row, empty rows between.
std::vector<std::string> page_rows(const Page& page);

}  // namespace tolvern::pages
