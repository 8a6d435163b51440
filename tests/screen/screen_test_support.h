#pragma once

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "screen/cell_screen.h"

namespace tolvern::testing {

using Position = std::pair<int, int>;  // row, column

// A rectangle of screen positions, bounds included; it may reach past the
// screen, only the positions on it are listed.
struct Area {
  int top, left, bottom, right;
};

inline std::set<Position> positions_in(const std::vector<Area>& areas) {
  std::set<Position> result;
  for (const Area& a : areas) {
    for (int row = a.top; row <= a.bottom; ++row) {
      for (int column = a.left; column <= a.right; ++column) {
        if (row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns) {
          result.insert({row, column});
        }
      }
    }
  }
  return result;
}

inline std::set<Position> changed_positions(const CellScreen& before, const CellScreen& after) {
  std::set<Position> result;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!(before.at(row, column) == after.at(row, column))) result.insert({row, column});
    }
  }
  return result;
}

// A screen where every cell differs from its neighbours, so a cell put back
// in the wrong place, or not put back, shows.
inline CellScreen patterned_screen() {
  CellScreen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int n = row * kScreenColumns + column;
      screen.put(row, column,
                 Cell{static_cast<std::uint8_t>('A' + n % 26), static_cast<std::uint8_t>(0x50 + n % 5)});
    }
  }
  return screen;
}

// The first difference between two screens, for a failure message.
inline std::string difference(const CellScreen& expected, const CellScreen& actual) {
  std::ostringstream out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& e = expected.at(row, column);
      const Cell& a = actual.at(row, column);
      if (!(e == a)) {
        out << "cell " << row << "," << column << ": expected " << int{e.ch} << "/" << int{e.attr}
            << ", got " << int{a.ch} << "/" << int{a.attr};
        return out.str();
      }
    }
  }
  if (!(expected.cursor == actual.cursor)) {
    out << "cursor: expected " << expected.cursor.row << "," << expected.cursor.column << ", got "
        << actual.cursor.row << "," << actual.cursor.column;
    return out.str();
  }
  return "no difference";
}

}  // namespace tolvern::testing
