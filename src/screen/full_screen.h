#pragma once

#include <cstdint>
#include <span>

namespace tolvern {

// A character of a full-terminal view and how it is drawn.
struct FullScreenCell {
  char32_t glyph = U' ';
  std::uint8_t style = 0;  // full_style bits
};

namespace full_style {
inline constexpr std::uint8_t kBold = 1;
inline constexpr std::uint8_t kUnderline = 2;
inline constexpr std::uint8_t kItalic = 4;
inline constexpr std::uint8_t kAlternate = 8;  // another colour (or dim without colours)
inline constexpr std::uint8_t kStatus = 16;    // reverse video
inline constexpr std::uint8_t kMarked = 32;    // reverse video, within the text
}  // namespace full_style

// The whole terminal for a view of its own size, over the 80x25 screen,
// which comes back as it was when the view is left. Keys still come from
// the console.
class FullScreen {
 public:
  virtual ~FullScreen() = default;
  struct Size {
    int rows = 24;
    int columns = 80;
  };
  // The terminal's size now (it follows a resize).
  virtual Size size() = 0;
  // Draws `rows` x `columns` cells, row by row, from the top left corner;
  // showing the same cells again repairs the terminal where something else
  // drew over them.
  virtual void show(int rows, int columns, std::span<const FullScreenCell> cells) = 0;
  // Puts the 80x25 screen back.
  virtual void leave() = 0;
};

}  // namespace tolvern
