#pragma once

#include <string>

#include "screen/cell_screen.h"

namespace tolvern::testing {

// One row of the screen as its characters, the way a test reads what is shown.
inline std::string row_text(const CellScreen& screen, int row) {
  std::string text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(screen.at(row, column).ch));
  }
  return text;
}

}  // namespace tolvern::testing
