#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "screen/cell_screen.h"

namespace tolvern {

// foreground + 16 x background; a foreground of 16-31 blinks, a background
// of 8 means blink on background 0.
constexpr std::uint8_t color_attribute(int foreground, int background) {
  // A background of 8 needs no case of its own: 16 x 8 is the blink bit.
  const int value =
      foreground >= 16 ? (foreground - 16) + 16 * background + 128 : foreground + 16 * background;
  return static_cast<std::uint8_t>(value & 0xFF);
}

// The sixteen colours of the PC's text screen, by their numbers; only the
// first eight can be a background.
enum class Colour : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

enum class Blink { Off, On };

// The attribute of a colour pair, as the program's windows and fields name it.
constexpr std::uint8_t color_attribute(Colour foreground, Colour background,
                                       Blink blink = Blink::Off) {
  const int fg = static_cast<int>(foreground);
  const int bg = static_cast<int>(background);
  return color_attribute(blink == Blink::On ? fg + 16 : fg, bg);
}

// The frame's lines; the numbers are the styles a window is described by.
enum class FrameStyle {
  Single = 1,
  Double = 2,
  DoubleHorizontal = 3,  // double lines across, single lines down
  DoubleVertical = 4,    // single lines across, double lines down
};

enum class ShadowKind {
  None = 0,
  Right = 2,  // right and below: the cells keep their characters, take the shadow attribute
  Left = 3,   // left and below, in full blocks
};

enum class OpeningEffect {
  None = 0,
  Grow = 1,  // grows from a 3x3 box about the centre
};

// The glyphs of a frame style, as code page 437 bytes.
struct FrameGlyphs {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, vertical, horizontal;
};

constexpr FrameGlyphs frame_glyphs(FrameStyle style) {
  switch (style) {
    case FrameStyle::Double:
      return {201, 187, 200, 188, 186, 205};
    case FrameStyle::DoubleHorizontal:
      return {213, 184, 212, 190, 179, 205};
    case FrameStyle::DoubleVertical:
      return {214, 183, 211, 189, 186, 196};
    case FrameStyle::Single:
      break;
  }
  return {218, 191, 192, 217, 179, 196};
}

// The full block of a left shadow, and of anything drawn solid.
inline constexpr std::uint8_t kFullBlock = 219;

struct WindowSpec {
  int row = 1;  // top left frame corner
  int column = 1;
  int rows = 3;  // outer size, frame included
  int columns = 3;
  std::uint8_t interior_attr = 7;
  std::uint8_t frame_attr = 7;
  FrameStyle frame_style = FrameStyle::Single;
  std::uint8_t shadow_attr = 0;
  ShadowKind shadow_kind = ShadowKind::None;
  OpeningEffect opening_effect = OpeningEffect::None;
};

// The cells of an interior row of a window opened from `spec`.
constexpr int interior_columns(const WindowSpec& spec) {
  return spec.columns - 2;
}

// The window stack over the cell screen. All drawing follows the kit's rules:
// text in a window is written in its interior attribute and is not cut at the
// frame (only at the screen's edge); only opening and closing move the cursor.
class WindowKit {
 public:
  // Called after each step of an opening effect has been drawn; a terminal
  // shows the step and pauses, tests and batch mode pass nothing.
  using StepShown = std::function<void(const CellScreen&)>;

  // A fresh screen keeps the attribute of the cell under the cursor.
  explicit WindowKit(StepShown step_shown = {});

  // The window and its shadow may reach past the screen's edge: what falls
  // outside is neither drawn nor saved.
  void open_window(const WindowSpec& spec);
  // Restores the covered cells, the cursor position and the text attribute
  // from before the opening; does nothing when no window is open.
  void close_window();
  // Positions count from the first interior cell. With no window open they
  // are screen positions, the text attribute is used and centring is over
  // the 80 columns.
  void window_print(int row, int column, std::string_view text);
  void window_print_centered(int row, std::string_view text);
  // The column, counted like window_print's, at which window_print_centered
  // starts the text: a caller that rewrites only part of a centred text of
  // the same length writes it there.
  int centered_column(std::string_view text) const;
  void clear_window();  // with no window open: the whole screen, cursor kept

  // Plain screen output, outside any window (the title screen), in the text
  // attribute: the interior attribute of the current window, or the bare
  // screen's. clear_screen puts the cursor at 1,1; print_at cuts at the edge.
  void clear_screen();
  void print_at(int row, int column, std::string_view text);

  // The cells of an interior row of the current window (with none open,
  // the screen's width): what a message written into it may take.
  int interior_columns() const;

  int open_count() const { return static_cast<int>(stack_.size()); }
  std::uint8_t text_attr() const { return text_attr_; }

  CellScreen& screen() { return screen_; }
  const CellScreen& screen() const { return screen_; }

 private:
  struct SavedCell {
    int row, column;
    Cell cell;
  };
  struct Saved {
    WindowSpec spec;
    // What the window and its shadow covered, as it was before the opening;
    // only cells on the screen, so a window partly off the screen is restored
    // exactly and nothing outside the 2000 cells is ever touched.
    std::vector<SavedCell> cells;
    Cursor cursor;  // its position comes back; shape and visibility are the editor's
    std::uint8_t text_attr;
  };

  std::vector<SavedCell> covered_cells(const WindowSpec& spec) const;
  void grow(const WindowSpec& spec);

  CellScreen screen_;
  std::vector<Saved> stack_;
  std::uint8_t text_attr_ = 7;
  StepShown step_shown_;
};

}  // namespace tolvern
