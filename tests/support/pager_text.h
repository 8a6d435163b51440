#pragma once

#include <string>

#include "base/cp437.h"
#include "pages/pager.h"

namespace tolvern::testing {

// One row of the pager's view as UTF-8, trailing blanks dropped, the way a
// test reads what the preview shows.
inline std::string row_text(const pages::PagerView& view, int row) {
  std::string text;
  for (int column = 0; column < view.columns; ++column) {
    append_utf8(text, view.at(row, column).glyph);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace tolvern::testing
