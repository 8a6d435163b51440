/*
 * Keeps a compile-time table of sheets and finds one by its command code, handing back a copy.
 * Rows are written in dots and turned into Coord units as the table is built.
 */
#include "pages/paper.h"

#include <array>

namespace tolvern::pages {
namespace {

constexpr Paper dots(int code, std::string_view name, Coord width, Coord length, Coord portrait,
                     Coord landscape) {
  // One dot is 24 units: letter's 2550 dots become 61200, or 8.5 inches.
  return Paper{code, name, width * kDot, length * kDot, portrait * kDot, landscape * kDot};
}

// Sizes and offsets in 300 dpi dots.
constexpr std::array kPapers = {
    dots(1, "executive", 2175, 3150, 75, 60),
    dots(2, "letter", 2550, 3300, 75, 60),
    dots(3, "legal", 2550, 4200, 75, 60),
    dots(6, "ledger", 3300, 5100, 75, 60),
    dots(25, "A5", 1748, 2480, 71, 59),
    dots(26, "A4", 2480, 3507, 71, 59),
    dots(27, "A3", 3507, 4960, 71, 59),
    dots(80, "monarch envelope", 1162, 2250, 75, 60),
    dots(81, "COM-10 envelope", 1237, 2850, 75, 60),
    dots(90, "DL envelope", 1299, 2598, 71, 59),
    dots(91, "C5 envelope", 1913, 2704, 71, 59),
    dots(100, "B5 envelope", 2078, 2952, 71, 59),
};

}  // namespace

std::optional<Paper> paper_for_code(int code) {
  for (const Paper& paper : kPapers) {
    if (paper.code == code) return paper;
  }
  return std::nullopt;
}

Paper letter_paper() {
  // Taken by position, so letter must stay the table's second row.
  return kPapers[1];
}

}  // namespace tolvern::pages
