#include "screen/cell_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tolvern {
namespace {

bool on_screen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

std::size_t index_of(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}

// Every cell outside the screen reads as this: a blank in the bare screen's
// attribute, so a caller that asks for an off-screen cell gets a harmless value.
constexpr Cell kOffScreen{};

}  // namespace

CellScreen::CellScreen() {
  fill(' ', 7);
}

Cell CellScreen::at(int row, int column) const {
  if (!on_screen(row, column)) return kOffScreen;
  const std::size_t i = index_of(row, column);
  return Cell{static_cast<std::uint8_t>(chars_[i]), attrs_[i]};
}

void CellScreen::put(int row, int column, Cell cell) {
  if (!on_screen(row, column)) return;
  const std::size_t i = index_of(row, column);
  chars_[i] = static_cast<char>(cell.ch);
  attrs_[i] = cell.attr;
}

void CellScreen::write(int row, int column, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > kScreenRows || column > kScreenColumns) return;
  // Text that starts left of the screen or runs past its right edge is cut there.
  if (column < 1) {
    const auto hidden = static_cast<std::size_t>(1 - column);
    if (hidden >= text.size()) return;
    text.remove_prefix(hidden);
    column = 1;
  }
  const std::size_t count =
      std::min(text.size(), static_cast<std::size_t>(kScreenColumns - column + 1));
  // An empty view may point nowhere, which memcpy must not be given.
  if (count == 0) return;
  const std::size_t first = index_of(row, column);
  std::memcpy(chars_.data() + first, text.data(), count);
  std::memset(attrs_.data() + first, attr, count);
}

void CellScreen::fill(std::uint8_t ch, std::uint8_t attr) {
  attrs_.fill(attr);
  chars_.fill(static_cast<char>(ch));
}

}  // namespace tolvern
