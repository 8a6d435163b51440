/*
 * Draws framed, shadowed windows into an in-memory cell screen and keeps them on a stack. Opening
 * one first saves the cells it will cover along with the cursor and text attribute, then draws box
 * and shadow; closing puts these back, newest window first. Geometry is worked out in unclipped
 * screen coordinates and cut to the screen just before cells are read or written. Printing,
 * centring and clearing take their position and attribute from the top window, or from the bare
 * screen when the stack is empty.
 */
#include "screen/window_kit.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tolvern {
namespace {

// A rectangle of screen cells, bounds included; empty when a bound is crossed.
struct Rect {
  // The brace initialisers below rely on this member order.
  int top, left, bottom, right;
  bool empty() const { return bottom < top || right < left; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Coordinates start at 1. A rectangle wholly off the screen comes back with crossed bounds, so the
// callers' loops run zero times: row 26 alone gives top 26, bottom 25.
Rect on_screen_part(Rect r) {
  return Rect{std::max(r.top, 1), std::max(r.left, 1), std::min(r.bottom, kScreenRows),
              std::min(r.right, kScreenColumns)};
}

// Bounds are inclusive, hence the -1: row 5 with 18 rows ends at row 22.
Rect outer_rect(const WindowSpec& spec) {
  return Rect{spec.row, spec.column, spec.row + spec.rows - 1, spec.column + spec.columns - 1};
}

Rect interior_rect(const WindowSpec& spec) {
  const Rect outer = outer_rect(spec);
  return Rect{outer.top + 1, outer.left + 1, outer.bottom - 1, outer.right - 1};
}

constexpr std::uint8_t kBlank = ' ';

// The shadow's cells as two rectangles that never overlap each other or the
// window, so saving them saves every covered cell once.
std::array<Rect, 2> shadow_rects(const WindowSpec& spec) {
  // A right shadow for a window on rows 5-22, columns 13-67 is rows 6-22 of columns 68-69, plus
  // row 23 from column 15 to 69. A left shadow for rows 3-5, columns 25-54 is rows 4-6 of columns
  // 23-24, plus row 6 from column 25 to 51.
  const Rect w = outer_rect(spec);
  // Crossed bounds stay crossed after clipping, so no cell is saved or drawn for it.
  const Rect none{1, 1, 0, 0};
  switch (spec.shadow_kind) {
    case ShadowKind::Right:
      return {Rect{w.top + 1, w.right + 1, w.bottom, w.right + 2},
              Rect{w.bottom + 1, w.left + 2, w.bottom + 1, w.right + 2}};
    case ShadowKind::Left:
      // The left columns run down into the row below, which then starts
      // where they end.
      return {Rect{w.top + 1, w.left - 2, w.bottom + 1, w.left - 1},
              Rect{w.bottom + 1, w.left, w.bottom + 1, w.right - 3}};
    case ShadowKind::None:
      break;
  }
  return {none, none};
}

// Expects a cell on the box's border. Corners are tested first, since they also lie on a side.
std::uint8_t frame_char(const FrameGlyphs& f, const Rect& box, int row, int column) {
  const bool top = row == box.top;
  const bool bottom = row == box.bottom;
  const bool left = column == box.left;
  const bool right = column == box.right;
  if (top && left) return f.top_left;
  if (top && right) return f.top_right;
  if (bottom && left) return f.bottom_left;
  if (bottom && right) return f.bottom_right;
  if (left || right) return f.vertical;
  return f.horizontal;
}

void draw_box(CellScreen& screen, const WindowSpec& spec, const Rect& box) {
  const FrameGlyphs f = frame_glyphs(spec.frame_style);
  const Rect visible = on_screen_part(box);
  for (int row = visible.top; row <= visible.bottom; ++row) {
    for (int column = visible.left; column <= visible.right; ++column) {
      // Compared with the unclipped box, so a window cut by the screen's edge gets no false frame
      // line there.
      const bool on_frame =
          row == box.top || row == box.bottom || column == box.left || column == box.right;
      screen.put(row, column,
                 on_frame ? Cell{frame_char(f, box, row, column), spec.frame_attr}
                          : Cell{kBlank, spec.interior_attr});
    }
  }
}

void draw_shadow(CellScreen& screen, const WindowSpec& spec) {
  for (const Rect& part : shadow_rects(spec)) {
    const Rect visible = on_screen_part(part);
    for (int row = visible.top; row <= visible.bottom; ++row) {
      for (int column = visible.left; column <= visible.right; ++column) {
        const std::uint8_t ch =
            spec.shadow_kind == ShadowKind::Left ? kFullBlock : screen.at(row, column).ch;
        screen.put(row, column, Cell{ch, spec.shadow_attr});
      }
    }
  }
}

void fill_rect(CellScreen& screen, const Rect& rect, Cell cell) {
  const Rect visible = on_screen_part(rect);
  for (int row = visible.top; row <= visible.bottom; ++row) {
    for (int column = visible.left; column <= visible.right; ++column) {
      screen.put(row, column, cell);
    }
  }
}

// Counts bytes, one cell each; the signed result lets centring go below zero for a long text
// instead of wrapping round.
int text_length(std::string_view text) {
  return static_cast<int>(text.size());
}

}  // namespace

WindowKit::WindowKit(StepShown step_shown) : step_shown_(std::move(step_shown)) {
  text_attr_ = screen_.at(screen_.cursor.row, screen_.cursor.column).attr;
}

std::vector<WindowKit::SavedCell> WindowKit::covered_cells(const WindowSpec& spec) const {
  const std::array<Rect, 2> shadow = shadow_rects(spec);
  std::vector<SavedCell> cells;
  for (const Rect& part : {outer_rect(spec), shadow[0], shadow[1]}) {
    const Rect visible = on_screen_part(part);
    for (int row = visible.top; row <= visible.bottom; ++row) {
      for (int column = visible.left; column <= visible.right; ++column) {
        cells.push_back(SavedCell{row, column, screen_.at(row, column)});
      }
    }
  }
  return cells;
}

void WindowKit::open_window(const WindowSpec& spec) {
  // Must come before any drawing, or the window's own cells would be saved as the background.
  stack_.push_back(Saved{spec, covered_cells(spec), screen_.cursor, text_attr_});
  if (spec.opening_effect == OpeningEffect::Grow) {
    grow(spec);
  } else {
    draw_box(screen_, spec, outer_rect(spec));
  }
  // Drawn after the growth, so the steps shown on the way have no shadow.
  draw_shadow(screen_, spec);
  text_attr_ = spec.interior_attr;
  screen_.cursor.row = spec.row + 1;
  screen_.cursor.column = spec.column + 1;
}

// Each step is a complete window (frame and blank interior) a little larger
// than the last, and the last step is the window itself, so the finished
// screen is the same as when it is drawn at once.
void WindowKit::grow(const WindowSpec& spec) {
  const Rect final_box = outer_rect(spec);
  const int middle_row = spec.row + (spec.rows - 1) / 2;
  const int middle_column = spec.column + (spec.columns - 1) / 2;
  // Clamped to the final box, so a window smaller than 3x3 never draws over cells that were not
  // saved.
  Rect box{std::max(middle_row - 1, final_box.top), std::max(middle_column - 1, final_box.left),
           std::min(middle_row + 1, final_box.bottom),
           std::min(middle_column + 1, final_box.right)};
  constexpr int kRowsPerStep = 1;
  constexpr int kColumnsPerStep = 3;
  // Each box contains the one before, so old frames are overwritten. Every side stops at its final
  // bound, which ends the loop: an 18x55 window at 5,13 starts as rows 12-14, columns 39-41, and
  // needs nine enlargements, the columns being the slowest.
  for (;;) {
    draw_box(screen_, spec, box);
    if (step_shown_) step_shown_(screen_);
    if (box == final_box) break;
    box.top = std::max(box.top - kRowsPerStep, final_box.top);
    box.bottom = std::min(box.bottom + kRowsPerStep, final_box.bottom);
    box.left = std::max(box.left - kColumnsPerStep, final_box.left);
    box.right = std::min(box.right + kColumnsPerStep, final_box.right);
  }
}

void WindowKit::close_window() {
  if (stack_.empty()) return;
  const Saved& saved = stack_.back();
  for (const SavedCell& cell : saved.cells) screen_.put(cell.row, cell.column, cell.cell);
  screen_.cursor.row = saved.cursor.row;
  screen_.cursor.column = saved.cursor.column;
  text_attr_ = saved.text_attr;
  // Popped last, because `saved` refers into the stack.
  stack_.pop_back();
}

void WindowKit::window_print(int row, int column, std::string_view text) {
  if (stack_.empty()) {
    print_at(row, column, text);
    return;
  }
  const WindowSpec& spec = stack_.back().spec;
  // Offset 0 is the frame and 1 the first interior cell. Text running past the frame and shadow is
  // not among the saved cells, so closing this window does not remove it; interior_columns() gives
  // the room there is.
  screen_.write(spec.row + row, spec.column + column, text, spec.interior_attr);
}

int WindowKit::centered_column(std::string_view text) const {
  if (stack_.empty()) return 1 + kScreenColumns / 2 - text_length(text) / 2;
  const WindowSpec& spec = stack_.back().spec;
  // In a window 55 wide, 11 characters start at 27 - 5 = 22, leaving 21 blanks on either side.
  // window_print_centered repeats this arithmetic, and the two must stay in step.
  return spec.columns / 2 - text_length(text) / 2;
}

void WindowKit::window_print_centered(int row, std::string_view text) {
  if (stack_.empty()) {
    print_at(row, 1 + kScreenColumns / 2 - text_length(text) / 2, text);
    return;
  }
  const WindowSpec& spec = stack_.back().spec;
  screen_.write(spec.row + row, spec.column + spec.columns / 2 - text_length(text) / 2, text,
                spec.interior_attr);
}

int WindowKit::interior_columns() const {
  if (stack_.empty()) return kScreenColumns;
  // A window under two columns wide reports 0, not a negative width.
  return std::max(stack_.back().spec.columns - 2, 0);
}

void WindowKit::clear_window() {
  if (stack_.empty()) {
    screen_.fill(kBlank, text_attr_);
    return;
  }
  const WindowSpec& spec = stack_.back().spec;
  // Only the interior is filled, so frame and shadow stay.
  fill_rect(screen_, interior_rect(spec), Cell{kBlank, spec.interior_attr});
}

void WindowKit::clear_screen() {
  // The window stack is untouched: a window open now still restores its saved cells when closed.
  screen_.fill(kBlank, text_attr_);
  screen_.cursor.row = 1;
  screen_.cursor.column = 1;
}

void WindowKit::print_at(int row, int column, std::string_view text) {
  screen_.write(row, column, text, text_attr_);
}

}  // namespace tolvern
