#include "screen/cell_screen.h"

#include <cstddef>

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

const Cell& CellScreen::at(int row, int column) const {
  if (!on_screen(row, column)) return kOffScreen;
  return cells_[index_of(row, column)];
}

void CellScreen::put(int row, int column, Cell cell) {
  if (!on_screen(row, column)) return;
  const std::size_t i = index_of(row, column);
  cells_[i] = cell;
  chars_[i] = static_cast<char>(cell.ch);
}

void CellScreen::write(int row, int column, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > kScreenRows) return;
  for (const char c : text) {
    if (column > kScreenColumns) break;
    put(row, column++, Cell{static_cast<std::uint8_t>(c), attr});
  }
}

void CellScreen::fill(std::uint8_t ch, std::uint8_t attr) {
  cells_.fill(Cell{ch, attr});
  chars_.fill(static_cast<char>(ch));
}

std::string_view CellScreen::row_text(int row) const {
  if (row < 1 || row > kScreenRows) return {};
  return std::string_view(chars_.data() + index_of(row, 1), kScreenColumns);
}

}  // namespace tolvern
