#include "core/title_screen.h"
#include "support/screen_text.h"

#include <gtest/gtest.h>

namespace tolvern {
namespace {

TEST(TitleScreen, NameInADoubleFrameBelowThreeBlankLines) {
  WindowKit windows;
  draw_title_screen(windows);
  const CellScreen& screen = windows.screen();
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(testing::row_text(screen, row), std::string(80, ' '));
  EXPECT_EQ(screen.at(4, 1).ch, 0xC9);   // top left corner
  EXPECT_EQ(screen.at(4, 78).ch, 0xBB);  // 78 columns wide
  EXPECT_EQ(screen.at(17, 1).ch, 0xC8);  // 14 lines of art
  EXPECT_EQ(screen.at(17, 78).ch, 0xBC);
  for (int row = 5; row <= 16; ++row) {
    EXPECT_EQ(screen.at(row, 1).ch, 0xBA) << row;
    EXPECT_EQ(screen.at(row, 78).ch, 0xBA) << row;
  }
  EXPECT_NE(testing::row_text(screen, 6).find('\xDB'), std::string_view::npos);
  // Nothing but blanks after the art, and row 25 untouched.
  for (int row = 18; row <= 25; ++row)
    EXPECT_EQ(testing::row_text(screen, row), std::string(80, ' '));
}

}  // namespace
}  // namespace tolvern
