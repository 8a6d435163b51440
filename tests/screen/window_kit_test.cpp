/*
 * Checks the window kit by comparing whole screens of cells in memory, with no terminal involved.
 * Most window tests put a known pattern on the screen, open windows over it, and compare the
 * result with a set of positions or with a copy taken earlier. The pattern uses capital letters
 * and attributes 0x50 to 0x54, which the window helper's own attributes avoid, so a cell that was
 * drawn, missed or wrongly restored stands out. One table of shadow cases feeds four tests: the
 * look of each kind of shadow, the extent of what opening changes, and exact restoring on close.
 * The opening effect is observed through a callback that copies the screen at each step.
 */
#include "screen/window_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "screen/window_specs.h"
#include "screen_test_support.h"
#include "support/screen_text.h"

namespace tolvern {
namespace {

using testing::Area;
using testing::changed_positions;
using testing::difference;
using testing::patterned_screen;
using testing::Position;
using testing::positions_in;

// Interior, frame and shadow get three different attributes, so a cell's attribute tells which
// part drew it. Shadow, effect and frame style come last because they have defaults; a test that
// needs another interior attribute changes the returned spec.
WindowSpec window(int row, int column, int rows, int columns,
                  ShadowKind shadow_kind = ShadowKind::None,
                  OpeningEffect effect = OpeningEffect::None,
                  FrameStyle frame_style = FrameStyle::Single) {
  return WindowSpec{.row = row,
                    .column = column,
                    .rows = rows,
                    .columns = columns,
                    .interior_attr = 0x1F,
                    .frame_attr = 0x2E,
                    .frame_style = frame_style,
                    .shadow_attr = 0x08,
                    .shadow_kind = shadow_kind,
                    .opening_effect = effect};
}

constexpr ShadowKind kRight = ShadowKind::Right;
constexpr ShadowKind kLeft = ShadowKind::Left;
constexpr OpeningEffect kGrow = OpeningEffect::Grow;

// Reads the characters of count cells and ignores their attributes. The range is not checked here,
// so callers keep column + count - 1 within the screen.
std::string text_at(const CellScreen& screen, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c)
    text.push_back(static_cast<char>(screen.at(row, c).ch));
  return text;
}

// A kit whose screen shows a pattern before any window opens.
class WindowKitTest : public ::testing::Test {
 protected:
  // The cursor is set after the pattern because assigning a whole screen replaces its cursor too.
  WindowKitTest() {
    kit.screen() = patterned_screen();
    kit.screen().cursor = Cursor{3, 4, CursorShape::Underline, false};
  }

  // Tests that loop over cases build a kit of their own for each one instead, so that no window or
  // shadow is carried from one case to the next.
  WindowKit kit;
};

// --- color_attribute ---

struct AttributeCase {
  int foreground, background;
  int expected;
};

// The low four bits hold the foreground, the next three the background, and the top bit blink. A
// foreground of 16 or more asks for blink: 30 on 1 is 14 + 16 + 128 = 0x9E. Simply adding 16 would
// spill into the background, which is why 16 on 0 must give 0x80 and not 0x10.
TEST(ColorAttribute, ForegroundPlusSixteenTimesBackgroundWithBlink) {
  const AttributeCase cases[] = {
      {7, 0, 7},     {15, 3, 0x3F}, {0, 7, 0x70},  {3, 0, 0x03},
      {0, 0, 0},     {15, 7, 0x7F}, {14, 1, 0x1E}, {16, 0, 0x80},  // blinking black on black
      {30, 1, 0x9E},                                               // blinking yellow (14) on blue
      {31, 7, 0xFF}, {23, 4, 0xC7}, {0, 8, 0x80},  // background 8: blink on background 0
      {15, 8, 0x8F}, {7, 8, 0x87},
  };
  for (const AttributeCase& c : cases) {
    EXPECT_EQ(color_attribute(c.foreground, c.background), c.expected)
        << c.foreground << " on " << c.background;
  }
}

struct NamedAttributeCase {
  Colour foreground, background;
  Blink blink;
  int expected;
};

// Blink is a separate argument here instead of 16 added to the foreground, yet the byte is the
// same: Yellow on Blue with blink gives 0x9E, like 30 on 1 above.
TEST(ColorAttribute, NamedColoursAreTheScreensNumbers) {
  const NamedAttributeCase cases[] = {
      {Colour::White, Colour::Cyan, Blink::Off, 0x3F},
      {Colour::Cyan, Colour::Black, Blink::Off, 0x03},
      {Colour::Black, Colour::LightGrey, Blink::Off, 0x70},
      {Colour::Black, Colour::Black, Blink::On, 0x80},
      {Colour::Yellow, Colour::Blue, Blink::On, 0x9E},
      {Colour::DarkGrey, Colour::Red, Blink::Off, 0x48},
      {Colour::LightMagenta, Colour::Brown, Blink::Off, 0x6D},
  };
  for (const NamedAttributeCase& c : cases) {
    EXPECT_EQ(color_attribute(c.foreground, c.background, c.blink), c.expected)
        << static_cast<int>(c.foreground) << " on " << static_cast<int>(c.background);
  }
}

// --- frames ---

struct FrameCase {
  FrameStyle style;
  // Character codes in code page 437, compared with the cell's ch as plain numbers.
  int top_left, top_right, bottom_left, bottom_right, vertical, horizontal;
};

TEST_F(WindowKitTest, EachFrameStyleDrawsItsCornersAndEdges) {
  const FrameCase cases[] = {
      {FrameStyle::Single, 218, 191, 192, 217, 179, 196},
      {FrameStyle::Double, 201, 187, 200, 188, 186, 205},
      {FrameStyle::DoubleHorizontal, 213, 184, 212, 190, 179, 205},
      {FrameStyle::DoubleVertical, 214, 183, 211, 189, 186, 196},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    WindowKit windows;
    // Last row and column are start + size - 1: 5 + 6 - 1 = 10 and 10 + 20 - 1 = 29. The loops
    // below leave out the corners, which have glyphs of their own.
    windows.open_window(window(5, 10, 6, 20, ShadowKind::None, OpeningEffect::None, c.style));
    const CellScreen& s = windows.screen();
    EXPECT_EQ(s.at(5, 10).ch, c.top_left);
    EXPECT_EQ(s.at(5, 29).ch, c.top_right);
    EXPECT_EQ(s.at(10, 10).ch, c.bottom_left);
    EXPECT_EQ(s.at(10, 29).ch, c.bottom_right);
    for (int row = 6; row <= 9; ++row) {
      EXPECT_EQ(s.at(row, 10).ch, c.vertical) << "row " << row;
      EXPECT_EQ(s.at(row, 29).ch, c.vertical) << "row " << row;
    }
    for (int column = 11; column <= 28; ++column) {
      EXPECT_EQ(s.at(5, column).ch, c.horizontal) << "column " << column;
      EXPECT_EQ(s.at(10, column).ch, c.horizontal) << "column " << column;
    }
  }
}

TEST_F(WindowKitTest, FrameInFrameAttributeInteriorBlankInInteriorAttribute) {
  const CellScreen before = kit.screen();
  kit.open_window(window(5, 10, 6, 20));
  const std::set<Position> frame =
      positions_in({{5, 10, 5, 29}, {10, 10, 10, 29}, {6, 10, 9, 10}, {6, 29, 9, 29}});
  const std::set<Position> interior = positions_in({{6, 11, 9, 28}});
  for (const Position& p : frame) EXPECT_EQ(kit.screen().at(p.first, p.second).attr, 0x2E);
  for (const Position& p : interior) {
    EXPECT_EQ(kit.screen().at(p.first, p.second), (Cell{' ', 0x1F}));
  }
  std::set<Position> window_cells = frame;
  window_cells.insert(interior.begin(), interior.end());
  // Equality of the two sets checks both directions: every cell of the window changed, and no cell
  // outside it did. This works because no pattern cell equals a frame or interior cell.
  EXPECT_EQ(changed_positions(before, kit.screen()), window_cells);
}

TEST_F(WindowKitTest, AfterOpeningTheCursorStandsOnTheFirstInteriorCell) {
  kit.open_window(window(5, 10, 6, 20));
  EXPECT_EQ(kit.screen().cursor.row, 6);
  EXPECT_EQ(kit.screen().cursor.column, 11);
  // Opened over the first window without closing it; the cursor moves to the newest window's
  // interior.
  kit.open_window(window(20, 1, 3, 80));
  EXPECT_EQ(kit.screen().cursor.row, 21);
  EXPECT_EQ(kit.screen().cursor.column, 2);
}

// --- shadows ---

struct ShadowCase {
  const char* name;
  WindowSpec spec;
  // Areas may overlap, as at the corner of a left shadow, and may run off the screen. positions_in
  // turns them into a set and drops what lies outside.
  std::vector<Area> shadow;  // the cells the shadow covers, from the rule
};

// Both kinds start one row below the window's top and are two columns wide, with one row under the
// window. A right shadow's bottom row begins two columns in from the left edge. A left shadow's
// bottom row ends at column + columns - 4, so for column 10 and width 20 it ends at 26, three
// short of the window's last column. The cases at the edges keep the unclipped numbers: a window
// ending at column 79 lists shadow columns 80 and 81, of which 80 is kept.
std::vector<ShadowCase> shadow_cases() {
  return {
      // Window rows 5-10, columns 10-29. Right: columns 30-31 from row 6 to
      // 10, and row 11 from column 12 to 31.
      {"right", window(5, 10, 6, 20, kRight), {{6, 30, 10, 31}, {11, 12, 11, 31}}},
      // Left: columns 8-9 from row 6 to 11, and row 11 from column 8 to 26.
      {"left", window(5, 10, 6, 20, kLeft), {{6, 8, 11, 9}, {11, 8, 11, 26}}},
      // The program's windows.
      {"menu", kMenuWindow, {{6, 68, 22, 69}, {23, 15, 23, 69}}},
      {"not found", kNotFoundWindow, {{21, 75, 22, 76}, {23, 7, 23, 76}}},
      {"printing", kPrintingWindow, {{4, 23, 6, 24}, {6, 23, 6, 51}}},
      {"error", kErrorWindow, {}},
      // Past the screen's edges: only what lies on the screen.
      {"right, past the last column",
       window(20, 66, 4, 14, kRight),
       {{21, 80, 23, 81}, {24, 68, 24, 81}}},
      {"right, past the corner",
       window(22, 70, 5, 15, kRight),
       {{23, 85, 26, 86}, {27, 72, 27, 86}}},
      {"right, in the last columns",
       window(10, 70, 4, 11, kRight),
       {{11, 81, 13, 82}, {14, 72, 14, 82}}},
      {"right, last row", window(22, 5, 4, 10, kRight), {{23, 15, 25, 16}, {26, 7, 26, 16}}},
      {"left, at column 1", window(20, 1, 5, 12, kLeft), {{21, -1, 25, 0}, {25, -1, 25, 9}}},
      {"left, at column 2", window(3, 2, 4, 12, kLeft), {{4, 0, 7, 1}, {7, 0, 7, 10}}},
      {"left, row below off the screen",
       window(21, 30, 5, 10, kLeft),
       {{22, 28, 26, 29}, {26, 28, 26, 36}}},
  };
}

TEST_F(WindowKitTest, RightShadowKeepsCharactersAndGivesThemTheShadowAttribute) {
  for (const ShadowCase& c : shadow_cases()) {
    if (c.spec.shadow_kind != kRight) continue;
    WindowKit windows;
    windows.screen() = patterned_screen();
    // The characters expected under the shadow come from this copy, so it must be taken before
    // opening.
    const CellScreen before = windows.screen();
    windows.open_window(c.spec);
    for (const Position& p : positions_in(c.shadow)) {
      EXPECT_EQ(windows.screen().at(p.first, p.second),
                (Cell{before.at(p.first, p.second).ch, c.spec.shadow_attr}))
          << c.name << " at " << p.first << "," << p.second;
    }
  }
}

TEST_F(WindowKitTest, LeftShadowIsFullBlocksInTheShadowAttribute) {
  for (const ShadowCase& c : shadow_cases()) {
    if (c.spec.shadow_kind != kLeft) continue;
    WindowKit windows;
    windows.screen() = patterned_screen();
    windows.open_window(c.spec);
    for (const Position& p : positions_in(c.shadow)) {
      // Unlike the right shadow, this one overwrites the character as well, so the text beneath
      // can come back only from what was saved on opening.
      EXPECT_EQ(windows.screen().at(p.first, p.second), (Cell{219, c.spec.shadow_attr}))
          << c.name << " at " << p.first << "," << p.second;
    }
  }
}

TEST_F(WindowKitTest, OpeningChangesOnlyTheWindowAndItsShadow) {
  for (const ShadowCase& c : shadow_cases()) {
    WindowKit windows;
    windows.screen() = patterned_screen();
    const CellScreen before = windows.screen();
    windows.open_window(c.spec);
    std::vector<Area> covered = c.shadow;
    // The window's own rectangle joins the shadow areas, and positions_in clips both alike. A
    // right shadow changes nothing but the attribute, so the comparison relies on each shadow
    // attribute lying outside the pattern's 0x50 to 0x54.
    covered.push_back({c.spec.row, c.spec.column, c.spec.row + c.spec.rows - 1,
                       c.spec.column + c.spec.columns - 1});
    EXPECT_EQ(changed_positions(before, windows.screen()), positions_in(covered)) << c.name;
  }
}

TEST_F(WindowKitTest, ClosingRestoresTheScreenExactlyWhereverTheWindowLies) {
  for (const ShadowCase& c : shadow_cases()) {
    // With Grow the screen is drawn over many times before the window is complete, yet a single
    // close must bring back the state from before the first step.
    for (const OpeningEffect effect : {OpeningEffect::None, kGrow}) {
      WindowKit windows;
      windows.screen() = patterned_screen();
      // Opening moves the cursor to the interior, so this unusual position and shape show whether
      // closing brings it back.
      windows.screen().cursor = Cursor{3, 4, CursorShape::Block, true};
      const CellScreen before = windows.screen();
      WindowSpec spec = c.spec;
      spec.opening_effect = effect;
      windows.open_window(spec);
      windows.close_window();
      EXPECT_EQ(windows.screen(), before) << c.name << ", effect " << static_cast<int>(effect)
                                          << ": " << difference(before, windows.screen());
    }
  }
}

TEST_F(WindowKitTest, WindowAtTheBottomRightCornerDrawsWhatFitsAndNoMore) {
  const CellScreen before = kit.screen();
  // The window would take rows 23 to 27 and columns 70 to 84, so its bottom and right edges lie
  // off the screen. Row 25 is therefore an interior row, with a side bar at column 70 and a blank
  // at 71, not a bottom edge.
  kit.open_window(window(23, 70, 5, 15, kRight, kGrow, FrameStyle::DoubleHorizontal));
  EXPECT_EQ(kit.screen().at(23, 70).ch, 213);
  EXPECT_EQ(kit.screen().at(23, 80).ch, 205);  // the top edge, cut at the screen's edge
  EXPECT_EQ(kit.screen().at(25, 70).ch, 179);
  EXPECT_EQ(kit.screen().at(25, 71), (Cell{' ', 0x1F}));
  // Nothing wrapped round to the first columns.
  for (int row = 1; row <= kScreenRows; ++row) {
    // If cells were addressed without a check on the column, column 81 would land in column 1 of
    // the next row.
    EXPECT_EQ(kit.screen().at(row, 1), before.at(row, 1)) << row;
  }
}

// --- closing ---

TEST_F(WindowKitTest, CloseRestoresScreenCursorAndTextAttributeOfTheWindowBeneath) {
  const CellScreen bare = kit.screen();
  const WindowSpec lower = window(4, 6, 10, 40, kRight, kGrow, FrameStyle::DoubleHorizontal);
  // Rows 8 to 15 and columns 20 to 69, with the shadow to the left: it lies partly over the lower
  // window and partly over the bare pattern, so closing has to restore both.
  WindowSpec upper = window(8, 20, 8, 50, kLeft, OpeningEffect::None, FrameStyle::DoubleVertical);
  upper.interior_attr = 0x4F;
  kit.open_window(lower);
  kit.window_print(2, 2, "in the lower window");
  // Taken after printing, so closing the upper window must bring back the lower one as it stood
  // then, not as it was when freshly opened.
  const CellScreen with_lower = kit.screen();
  kit.open_window(upper);
  kit.window_print(1, 1, "in the upper window");
  EXPECT_EQ(kit.text_attr(), 0x4F);

  kit.close_window();
  EXPECT_EQ(kit.screen(), with_lower) << difference(with_lower, kit.screen());
  EXPECT_EQ(kit.text_attr(), lower.interior_attr);
  kit.close_window();
  EXPECT_EQ(kit.screen(), bare) << difference(bare, kit.screen());
  // The attribute from before any window, 7, although the pattern's cells carry 0x50 to 0x54: it
  // is not read from the restored cells.
  EXPECT_EQ(kit.text_attr(), 7);
  EXPECT_EQ(kit.open_count(), 0);
}

TEST_F(WindowKitTest, CloseRestoresOnlyTheCellsTheWindowAndShadowCovered) {
  kit.open_window(window(5, 10, 6, 20, kRight));  // columns 10-31 with the shadow
  // Row 1 of the interior is screen row 6; the text runs over the frame, the
  // shadow and on to columns the window never covered.
  kit.window_print(1, 15, "0123456789");  // columns 25 to 34
  kit.close_window();
  const CellScreen pattern = patterned_screen();
  // Columns 25 to 28 are interior, 29 is the frame, and 30 and 31 are the shadow. All were saved
  // on opening, so the pattern returns there.
  for (int column = 25; column <= 31; ++column) {
    EXPECT_EQ(kit.screen().at(6, column), pattern.at(6, column)) << column;
  }
  // These columns were not saved, so the tail of the text, "789", outlives the window in the
  // window's interior attribute.
  for (int column = 32; column <= 34; ++column) {
    EXPECT_EQ(kit.screen().at(6, column),
              (Cell{static_cast<std::uint8_t>('0' + column - 25), 0x1F}))
        << column;
  }
}

TEST_F(WindowKitTest, ThirtyWindowsOpenAndCloseBackToTheFirstScreen) {
  const CellScreen first = kit.screen();
  constexpr FrameStyle kFrameStyles[] = {FrameStyle::Single, FrameStyle::DoubleHorizontal,
                                         FrameStyle::DoubleVertical};
  constexpr ShadowKind kShadowKinds[] = {ShadowKind::None, kRight, kLeft};
  constexpr OpeningEffect kEffects[] = {OpeningEffect::None, kGrow};
  std::vector<CellScreen> before_each;
  // Shadow and frame style depend on i modulo 9 and the effect on i modulo 2, so the first 18
  // windows already go through all 18 combinations of the listed values.
  for (int i = 0; i < 30; ++i) {
    // Spread over the screen, some reaching past its edges.
    WindowSpec spec = window(1 + (i * 7) % 24, 1 + (i * 13) % 78, 3 + i % 9, 5 + (i * 11) % 60,
                             kShadowKinds[i % 3], kEffects[i % 2], kFrameStyles[(i / 3) % 3]);
    // A different attribute for each window, from 1 up to 29 * 8 + 1 = 233, which still fits the
    // byte. Cells left behind by the wrong window then show.
    spec.interior_attr = static_cast<std::uint8_t>(i * 8 + 1);
    before_each.push_back(kit.screen());
    kit.open_window(spec);
    EXPECT_EQ(kit.open_count(), i + 1);
    // Text that stays inside the interior, so closing takes all of it away.
    kit.window_print(1, 1, ("window " + std::to_string(i)).substr(0, spec.columns - 2));
  }
  // Each close is compared with the copy taken just before that window opened, so the failure
  // message names the first window that restores wrongly. The index is signed because the loop
  // ends at -1.
  for (int i = 29; i >= 0; --i) {
    kit.close_window();
    EXPECT_EQ(kit.open_count(), i);
    const CellScreen& expected = before_each[static_cast<std::size_t>(i)];
    EXPECT_EQ(kit.screen(), expected)
        << "closing window " << i << ": " << difference(expected, kit.screen());
  }
  EXPECT_EQ(kit.screen(), first) << difference(first, kit.screen());
  EXPECT_EQ(kit.text_attr(), 7);
}

TEST_F(WindowKitTest, ClosingWithNoWindowOpenChangesNothing) {
  const CellScreen before = kit.screen();
  kit.close_window();
  EXPECT_EQ(kit.screen(), before);
  EXPECT_EQ(kit.open_count(), 0);
  EXPECT_EQ(kit.text_attr(), 7);
  kit.open_window(window(5, 5, 5, 5));
  kit.close_window();
  // One close more than there were windows, this time after a window has existed; the count must
  // not go below zero, and the screen must stay as it was.
  kit.close_window();
  EXPECT_EQ(kit.screen(), before);
}

// --- printing ---

struct CenteredCase {
  WindowSpec spec;
  std::string text;
  int first_column;
};

// Both halves are rounded down separately. For 25 characters in the 70 columns from column 5 that
// gives 5 + 35 - 12 = 28, whereas halving the free space, (70 - 25) / 2 = 22, would give 27.
// Lengths 24 and 25 therefore start in the same column, and a single character starts at the
// middle, 40.
TEST_F(WindowKitTest, CenteredTextStartsAtLeftFramePlusHalfWidthMinusHalfLength) {
  const CenteredCase cases[] = {
      {kNotFoundWindow, std::string(25, 'x'), 28},  // 5 + 35 - 12
      {kNotFoundWindow, std::string(24, 'x'), 28},
      {kNotFoundWindow, std::string(26, 'x'), 27},
      {kNotFoundWindow, "A", 40},
      {kPrintingWindow, "PRINTING LINE # 1", 32},               // 25 + 15 - 8
      {kMenuWindow, "Printer Initialization Menu", 27},         // 13 + 27 - 13
      {kErrorWindow, "PRINTER ERROR -- PLEASE TRY AGAIN", 25},  // 1 + 40 - 16
  };
  for (const CenteredCase& c : cases) {
    WindowKit windows;
    windows.open_window(c.spec);
    windows.window_print_centered(1, c.text);
    const int length = static_cast<int>(c.text.size());
    const int row = c.spec.row + 1;
    EXPECT_EQ(text_at(windows.screen(), row, c.first_column, length), c.text) << c.text;
    // Blanks on both sides prove that the text neither starts earlier nor runs on.
    EXPECT_EQ(windows.screen().at(row, c.first_column - 1).ch, ' ') << c.text;
    EXPECT_EQ(windows.screen().at(row, c.first_column + length).ch, ' ') << c.text;
    EXPECT_EQ(windows.screen().at(row, c.first_column).attr, c.spec.interior_attr);
  }
}

TEST_F(WindowKitTest, WindowPrintIsNotCutAtTheFrameButAtTheScreenEdge) {
  kit.open_window(window(5, 10, 5, 20));  // columns 10-29
  kit.window_print(2, 15, "ABCDEFGHIJ");  // screen row 7 from column 25
  EXPECT_EQ(text_at(kit.screen(), 7, 25, 10), "ABCDEFGHIJ");
  EXPECT_EQ(kit.screen().at(7, 29), (Cell{'E', 0x1F}));  // over the frame
  EXPECT_EQ(kit.screen().at(7, 34), (Cell{'J', 0x1F}));  // past it

  const CellScreen pattern = patterned_screen();
  kit.open_window(window(10, 70, 5, 10));
  // Columns 71 to 80 take the first ten characters and the other ten are dropped. The checks below
  // cover two ways of wrapping: to column 1 of the next row, and to the start of the window's next
  // row.
  kit.window_print(1, 1, "0123456789ABCDEFGHIJ");  // from column 71
  EXPECT_EQ(text_at(kit.screen(), 11, 71, 10), "0123456789");
  EXPECT_EQ(kit.screen().at(12, 1), pattern.at(12, 1));  // no wrap onto the next row
  EXPECT_EQ(kit.screen().at(12, 71), (Cell{' ', 0x1F}));
}

TEST_F(WindowKitTest, PrintingMovesNoCursor) {
  kit.open_window(window(5, 10, 5, 20));
  // The cursor stands on the first interior cell here. print_at is included because it counts from
  // the screen's corner, not the window's.
  const Cursor cursor = kit.screen().cursor;
  kit.window_print(1, 1, "text");
  kit.window_print_centered(2, "centred");
  kit.print_at(1, 1, "plain");
  kit.clear_window();
  EXPECT_EQ(kit.screen().cursor, cursor);
}

TEST_F(WindowKitTest, ClearWindowBlanksTheInteriorOnly) {
  kit.open_window(window(5, 10, 6, 20, kRight));
  const CellScreen opened = kit.screen();
  const std::string text = "some text that runs over the frame";
  kit.window_print(1, 1, text);  // row 6 from column 11; the interior ends at 28
  kit.window_print(4, 3, "more");
  kit.clear_window();
  // The expected screen is built from the freshly opened one. The interior takes 28 - 11 + 1 = 18
  // characters, so the text from index 18 on, starting on the frame at column 29, survives the
  // clearing.
  CellScreen expected = opened;
  // The text past the frame stays: only the interior is cleared.
  expected.write(6, 29, std::string_view(text).substr(18), 0x1F);
  EXPECT_EQ(kit.screen(), expected) << difference(expected, kit.screen());
}

// --- plain output and text attribute ---

TEST(WindowKitTextAttribute, BareScreenKeepsTheAttributeUnderTheCursor) {
  WindowKit windows;
  EXPECT_EQ(windows.text_attr(), 7);
  windows.print_at(2, 3, "hello");
  EXPECT_EQ(windows.screen().at(2, 3), (Cell{'h', 7}));
}

TEST(WindowKitTextAttribute, OpeningMakesTheInteriorAttributeTheTextAttribute) {
  WindowKit windows;
  WindowSpec spec = window(5, 10, 5, 20);
  spec.interior_attr = 0x4E;
  windows.open_window(spec);
  EXPECT_EQ(windows.text_attr(), 0x4E);
  // Row 1 lies outside the window, yet the text takes the window's attribute: the text attribute
  // belongs to the kit as a whole, not to positions inside the window.
  windows.print_at(1, 1, "title");
  EXPECT_EQ(windows.screen().at(1, 1), (Cell{'t', 0x4E}));
  windows.window_print(1, 1, "x");
  EXPECT_EQ(windows.screen().at(6, 11), (Cell{'x', 0x4E}));
  windows.close_window();
  EXPECT_EQ(windows.text_attr(), 7);
}

TEST(WindowKitTextAttribute, ClearScreenFillsWithTheTextAttributeAndHomesTheCursor) {
  WindowKit windows;
  windows.screen().cursor = Cursor{10, 10, CursorShape::Underline, false};
  // Filled directly on the screen, behind the kit's back. The clearing must use the kit's own
  // attribute, 7, and not the 0x70 found in the cells.
  windows.screen().fill('#', 0x70);
  windows.clear_screen();
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(testing::row_text(windows.screen(), row), std::string(80, ' '));
    EXPECT_EQ(windows.screen().at(row, 80).attr, 7);
  }
  EXPECT_EQ(windows.screen().cursor.row, 1);
  EXPECT_EQ(windows.screen().cursor.column, 1);
}

TEST(WindowKitTextAttribute, PrintAtCutsAtTheRightEdge) {
  WindowKit windows;
  windows.print_at(24, 75, "0123456789");
  // Columns 75 to 80 hold six characters. The string counts from 0, so column 75 is index 74.
  EXPECT_EQ(testing::row_text(windows.screen(), 24).substr(74), "012345");
  EXPECT_EQ(testing::row_text(windows.screen(), 25), std::string(80, ' '));
}

// --- opening effect ---

// Records every step of an opening effect.
struct StepRecorder {
  std::vector<CellScreen> steps;
  WindowKit::StepShown callback() {
    // The function keeps a pointer to this recorder, so the recorder must outlive the kit and must
    // not be moved; the tests declare it before the kit. Each call stores a full copy, since the
    // kit goes on changing the same screen.
    return [this](const CellScreen& screen) { steps.push_back(screen); };
  }
};

// The smallest rectangle holding the changed positions.
Area bounds(const std::set<Position>& positions) {
  // Starts inside out, with limits beyond the 25 by 80 screen, so that the first position replaces
  // all four. An empty set leaves it that way.
  Area a{99, 99, 0, 0};
  for (const Position& p : positions) {
    a.top = std::min(a.top, p.first);
    a.bottom = std::max(a.bottom, p.first);
    a.left = std::min(a.left, p.second);
    a.right = std::max(a.right, p.second);
  }
  return a;
}

TEST(OpeningEffect, GivesTheSameScreenAsDrawingAtOnce) {
  const WindowSpec specs[] = {
      kMenuWindow,
      kNotFoundWindow,
      kPrintingWindow,
      kErrorWindow,
      window(5, 10, 6, 20, kRight),
      window(5, 10, 7, 21, kLeft),
      window(1, 1, 25, 80),
      window(23, 70, 5, 15, kRight),
      window(2, 2, 3, 3),
      window(10, 10, 2, 2),
      window(10, 10, 1, 1),
      window(4, 60, 20, 40, kLeft),
  };
  // Copied, not referenced, because the effect is switched between the two kits. The list includes
  // windows smaller than the three by three box the growth starts from, and some that reach past
  // the screen, where the last step must still match direct drawing.
  for (WindowSpec spec : specs) {
    StepRecorder recorder;
    WindowKit growing(recorder.callback());
    WindowKit at_once;
    growing.screen() = at_once.screen() = patterned_screen();
    spec.opening_effect = kGrow;
    growing.open_window(spec);
    spec.opening_effect = OpeningEffect::None;
    at_once.open_window(spec);
    EXPECT_EQ(growing.screen(), at_once.screen())
        << spec.row << "," << spec.column << " " << spec.rows << "x" << spec.columns << ": "
        << difference(at_once.screen(), growing.screen());
  }
}

TEST(OpeningEffect, GrowsFromAThreeByThreeBoxByOneRowAndUpToThreeColumnsPerStep) {
  StepRecorder recorder;
  WindowKit windows(recorder.callback());
  windows.screen() = patterned_screen();
  const CellScreen before = windows.screen();
  const WindowSpec menu = kMenuWindow;  // rows 5-22, columns 13-67
  windows.open_window(menu);

  // Without a second step the loop further down would compare nothing.
  ASSERT_GT(recorder.steps.size(), 1u);
  const Area first = bounds(changed_positions(before, recorder.steps.front()));
  EXPECT_EQ(first.bottom - first.top, 2);
  EXPECT_EQ(first.right - first.left, 2);
  // About the centre of rows 5-22 and columns 13-67.
  EXPECT_LE(std::abs((first.top + first.bottom) - (5 + 22)), 1);
  // Sums are compared to avoid halves. A box of three has an even sum, so for rows it can only
  // come within 1 of 27, while for columns it must hit 80 exactly: columns 39 to 41.
  EXPECT_LE(std::abs((first.left + first.right) - (13 + 67)), 1);
  // A framed box at every step.
  EXPECT_EQ(recorder.steps.front().at(first.top, first.left).ch, 213);
  EXPECT_EQ(recorder.steps.front().at(first.bottom, first.right).ch, 190);

  Area previous = first;
  for (std::size_t i = 1; i < recorder.steps.size(); ++i) {
    const Area box = bounds(changed_positions(before, recorder.steps[i]));
    // Each side moves on its own and stops at the window's edge. On the left, eight steps of three
    // go from 39 to 15, and the ninth is cut to end at 13. The rows are finished earlier and then
    // stay put.
    EXPECT_EQ(box.top, std::max(previous.top - 1, 5)) << i;
    EXPECT_EQ(box.bottom, std::min(previous.bottom + 1, 22)) << i;
    EXPECT_EQ(box.left, std::max(previous.left - 3, 13)) << i;
    EXPECT_EQ(box.right, std::min(previous.right + 3, 67)) << i;
    EXPECT_EQ(recorder.steps[i].at(box.top, box.left).ch, 213) << i;
    EXPECT_EQ(recorder.steps[i].at(box.bottom, box.right).ch, 190) << i;
    previous = box;
  }
  const Area last = previous;
  EXPECT_EQ(last.top, 5);
  EXPECT_EQ(last.bottom, 22);
  EXPECT_EQ(last.left, 13);
  // The menu window's shadow reaches column 69 and row 23, so bounds ending at 67 and 22 also show
  // that no recorded step contains the shadow.
  EXPECT_EQ(last.right, 67);
}

TEST(OpeningEffect, WithoutTheEffectTheWindowIsDrawnAtOnce) {
  StepRecorder recorder;
  WindowKit windows(recorder.callback());
  windows.open_window(window(5, 10, 10, 40, kRight, OpeningEffect::None));
  // The callback is given but must not be called; the corner check below makes sure the window was
  // drawn all the same.
  EXPECT_TRUE(recorder.steps.empty());
  EXPECT_EQ(windows.screen().at(5, 10).ch, 218);
}

}  // namespace
}  // namespace tolvern
