/*
 * Checks the 25 by 80 grid of character and attribute cells that text is drawn on. Positions count
 * from 1, and whatever falls outside the grid is dropped on writing and read as a blank. Most
 * tests draw on a fresh screen, then compare single cells, a row's text or the whole screen.
 */
#include "screen/cell_screen.h"
#include "support/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tolvern {
namespace {

TEST(CellScreen, StartsBlankInLightGreyWithTheCursorHomeAndHidden) {
  const CellScreen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(testing::row_text(screen, row), std::string(80, ' '));
    for (int column = 1; column <= kScreenColumns; ++column) {
      EXPECT_EQ(screen.at(row, column), (Cell{' ', 7}));
    }
  }
  EXPECT_EQ(screen.cursor, (Cursor{1, 1, CursorShape::Underline, false}));
}

TEST(CellScreen, PositionsCountFromOne) {
  CellScreen screen;
  screen.put(1, 1, Cell{'a', 1});
  screen.put(25, 80, Cell{'z', 2});
  // The last column of row 2 is next to the first of row 3 if cells are stored row after row, so a
  // column off by one would show up there.
  screen.put(2, 80, Cell{'r', 3});
  EXPECT_EQ(testing::row_text(screen, 1).front(), 'a');
  EXPECT_EQ(testing::row_text(screen, 25).back(), 'z');
  EXPECT_EQ(testing::row_text(screen, 2).back(), 'r');
  EXPECT_EQ(testing::row_text(screen, 3).front(), ' ');  // not the cell after (2, 80)
  EXPECT_EQ(screen.at(25, 80), (Cell{'z', 2}));
}

struct OffScreenCase {
  int row, column;
};

TEST(CellScreen, WritesOutsideTheScreenAreDropped) {
  // In such a layout (1, 81) would land on (2, 1), so the whole screen is compared with a blank
  // one, not just the target.
  const OffScreenCase cases[] = {{0, 1}, {1, 0}, {26, 1}, {1, 81}, {-5, -5}, {25, 81}, {26, 80}};
  for (const OffScreenCase& c : cases) {
    CellScreen screen;
    const CellScreen blank;
    screen.put(c.row, c.column, Cell{'x', 0x70});
    screen.write(c.row, c.column, "x", 0x70);
    EXPECT_EQ(screen, blank) << c.row << "," << c.column;
  }
}

struct WriteCase {
  int row, column;
  std::string text;
  std::string expected_row;  // the whole row afterwards
};

// Text that starts left of the screen loses its beginning: at column -2, `abc` falls on columns -2
// to 0 and `d` lands on column 1. At column 76 only `12345` fits, in columns 76 to 80.
TEST(CellScreen, WriteCutsAtTheEdgesWithoutWrapping) {
  const WriteCase cases[] = {
      {5, 1, "hello", "hello" + std::string(75, ' ')},
      {5, 76, "123456789", std::string(75, ' ') + "12345"},
      {5, 80, "ab", std::string(79, ' ') + "a"},
      {5, -2, "abcdef", "def" + std::string(77, ' ')},
      {5, 81, "abc", std::string(80, ' ')},
  };
  for (const WriteCase& c : cases) {
    CellScreen screen;
    screen.write(c.row, c.column, c.text, 0x1E);
    EXPECT_EQ(testing::row_text(screen, c.row), c.expected_row) << c.column << " " << c.text;
    EXPECT_EQ(testing::row_text(screen, c.row + 1), std::string(80, ' ')) << "wrapped: " << c.text;
  }
}

// An empty text that points nowhere (a notice taken back is one) changes
// nothing, and is no null pointer handed on.
TEST(CellScreen, WritingNothingChangesNothing) {
  CellScreen screen;
  screen.write(5, 10, "kept", 0x1E);
  const CellScreen before = screen;
  screen.write(5, 10, std::string_view(), 0x70);
  EXPECT_EQ(screen, before);
}

TEST(CellScreen, WriteKeepsEveryByteAndSetsTheAttribute) {
  CellScreen screen;
  // The length is given because the text begins with a zero byte, at which a plain literal would
  // end.
  const std::string bytes("\x00\x01\x0D\x1B\x7F\xDB\xFF", 7);
  screen.write(3, 10, bytes, 0x9F);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    EXPECT_EQ(screen.at(3, 10 + static_cast<int>(i)),
              (Cell{static_cast<std::uint8_t>(bytes[i]), 0x9F}))
        << i;
  }
  EXPECT_EQ(testing::row_text(screen, 3).substr(9, 7), bytes);
}

TEST(CellScreen, FillSetsEveryCell) {
  CellScreen screen;
  screen.fill(0xB0, 0x17);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(testing::row_text(screen, row), std::string(80, '\xB0'));
    EXPECT_EQ(screen.at(row, 1), (Cell{0xB0, 0x17}));
    EXPECT_EQ(screen.at(row, 80), (Cell{0xB0, 0x17}));
  }
}

TEST(CellScreen, OffScreenCellsReadAsBlanks) {
  CellScreen screen;
  screen.fill('#', 0x70);
  // The screen is filled first, so a blank here cannot come from a cell inside it.
  EXPECT_EQ(screen.at(0, 0), (Cell{' ', 7}));
  EXPECT_EQ(screen.at(26, 81), (Cell{' ', 7}));
}

}  // namespace
}  // namespace tolvern
