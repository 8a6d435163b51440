#pragma once

#include "screen/cell_style.h"
#include "screen/full_screen.h"

struct _win_st;  // the curses library's WINDOW

namespace tolvern {

// The full terminal through ncursesw, in a window of its own over the
// console's screen: leaving it puts every cell of that screen back.
class NcursesFullScreen final : public FullScreen {
 public:
  explicit NcursesFullScreen(ColorDepth depth);
  ~NcursesFullScreen() override;
  NcursesFullScreen(const NcursesFullScreen&) = delete;
  NcursesFullScreen& operator=(const NcursesFullScreen&) = delete;

  Size size() override;
  void show(int rows, int columns, std::span<const FullScreenCell> cells) override;
  void leave() override;

 private:
  ColorDepth depth_;
  short alternate_pair_ = 0;  // 0: no colour to spare
  _win_st* window_ = nullptr;
};

}  // namespace tolvern
