#pragma once

#include <array>
#include <optional>

#include "pages/paper.h"

namespace tolvern::pages {

// Two pages side by side on a landscape sheet: each half holds the lines a
// portrait page of the paper has at the chosen lines per inch (66 on letter
// at 6) and 80 columns, in a pitch and a line spacing small enough for both
// halves to fit the sheet (16.67 characters per inch on letter). The halves
// share the sheet's text area; each has its margins in columns of that pitch.
struct TwoUpLayout {
  static constexpr int kColumns = 80;
  static constexpr int kMarginLines = 2;  // above and below the text area

  int pitch_hundredths = 1667;  // characters per inch, in hundredths
  Coord hmi = 0;                // the pitch as the printer steps it
  Coord vmi = 0;                // line spacing
  int lines = 0;                // of a half, a header's two lines included
  int sheet_lines = 0;          // the sheet's length in lines of that spacing
  // The first column of each half, counted from the logical page's left edge.
  std::array<int, 2> first_column{};

  // The line spacing in 1/48 inch, as ESC "&l#C" takes it (four decimals).
  double vmi_in_48ths() const;
  // The motion index of the pitch, in 1/120 inch, as ESC "&k#H" takes it.
  double hmi_in_120ths() const;
  Coord left(int half) const { return first_column[half] * hmi; }
  Coord right(int half) const { return (first_column[half] + kColumns) * hmi; }
};

// The layout on paper of this size code at 6 or 8 lines per inch; nothing
// for a code that names no paper.
std::optional<TwoUpLayout> two_up_layout(int page_size_code, int lines_per_inch);

}  // namespace tolvern::pages
