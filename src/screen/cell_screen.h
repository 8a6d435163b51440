#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tolvern {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One screen cell: a code page 437 character and an attribute byte (bits 0-3
// foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape { Underline, Block };

struct Cursor {
  int row = 1;  // counted from 1
  int column = 1;
  CursorShape shape = CursorShape::Underline;
  bool visible = false;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// The 80x25 text screen as a plain value. Positions are counted from 1;
// writes outside the screen are dropped, so nothing lands outside the 2000 cells.
class CellScreen {
 public:
  CellScreen();

  Cell at(int row, int column) const;
  void put(int row, int column, Cell cell);
  // Writes text from (row, column) on, without wrapping: what runs past the
  // right edge is cut there.
  void write(int row, int column, std::string_view text, std::uint8_t attr);
  void fill(std::uint8_t ch, std::uint8_t attr);

  Cursor cursor;

  // Same cells and same cursor.
  friend bool operator==(const CellScreen&, const CellScreen&) = default;

 private:
  // Characters and attributes in two arrays, so a row of text is two plain
  // block copies: the progress line is rewritten for every printed line.
  std::array<std::uint8_t, kScreenRows * kScreenColumns> attrs_;
  // The characters, row by row, so a write is one block copy of the text.
  std::array<char, kScreenRows * kScreenColumns> chars_;
};

}  // namespace tolvern
