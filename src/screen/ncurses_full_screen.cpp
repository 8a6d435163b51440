#include "screen/ncurses_full_screen.h"

#include <curses.h>

#include <cstdlib>

#include "screen/ncurses_console.h"

namespace tolvern {
namespace {

// The console's pairs cover the PC's 16 x 8 colours; the pager takes the
// last pair the terminal has, far above them.
constexpr int kPairsOfTheConsole = 129;

attr_t attributes_of(std::uint8_t style, short alternate_pair) {
  attr_t a = A_NORMAL;
  if (style & full_style::kBold) a |= A_BOLD;
  if (style & full_style::kUnderline) a |= A_UNDERLINE;
#ifdef A_ITALIC
  if (style & full_style::kItalic) a |= A_ITALIC;
#endif
  if (style & (full_style::kStatus | full_style::kMarked)) a |= A_REVERSE;
  // With a pair to spare the colour goes with the character (setcchar), as
  // pairs beyond 255 do not fit the attribute bits.
  if ((style & full_style::kAlternate) && alternate_pair == 0) a |= A_DIM;
  return a;
}

// NO_COLOR (no-color.org): any value but the empty one turns colours off;
// the cut text is then dim.
bool colours_turned_off() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color != nullptr && *no_color != '\0';
}

}  // namespace

NcursesFullScreen::NcursesFullScreen(ColorDepth depth) : depth_(depth) {
  if (depth_ != ColorDepth::Monochrome && !colours_turned_off() &&
      COLOR_PAIRS > kPairsOfTheConsole) {
    alternate_pair_ = static_cast<short>(COLOR_PAIRS > 32767 ? 32767 : COLOR_PAIRS - 1);
    if (init_pair(alternate_pair_, COLOR_RED, COLOR_BLACK) != OK) alternate_pair_ = 0;
  }
}

// The window is freed by leave(): by the time the console ends, the
// terminal library may have let go of its screen already.
NcursesFullScreen::~NcursesFullScreen() = default;

FullScreen::Size NcursesFullScreen::size() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  return {rows, columns};
}

void NcursesFullScreen::show(int rows, int columns, std::span<const FullScreenCell> cells) {
  if (window_ == nullptr) {
    window_ = newwin(rows, columns, 0, 0);
    if (window_ == nullptr) return;
  } else {
    int now_rows = 0;
    int now_columns = 0;
    getmaxyx(window_, now_rows, now_columns);
    if (now_rows != rows || now_columns != columns) wresize(window_, rows, columns);
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const FullScreenCell& cell = cells[static_cast<std::size_t>(r * columns + c)];
      // A control code never reaches the terminal: it shows as a blank.
      const wchar_t text[2] = {
          cell.glyph < 32 || cell.glyph == 127 ? L' ' : static_cast<wchar_t>(cell.glyph), L'\0'};
      cchar_t shown;
      const short pair = (cell.style & full_style::kAlternate) ? alternate_pair_ : 0;
      setcchar(&shown, text, attributes_of(cell.style, alternate_pair_), pair, nullptr);
      // The last cell of the last row moves the cursor past the window: no error is taken.
      mvwadd_wch(window_, r, c, &shown);
    }
  }
  // Keys are read through the console's screen, and reading refreshes that
  // screen when it has changes waiting (a resize clears it): it is brought
  // up to date first, and the whole view compared with the terminal again,
  // so a view shown again repairs whatever came over it.
  wnoutrefresh(stdscr);
  touchwin(window_);
  wnoutrefresh(window_);
  doupdate();
}

void NcursesFullScreen::leave() {
  if (window_ != nullptr) {
    delwin(window_);
    window_ = nullptr;
  }
  touchwin(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
}

FullScreen* NcursesConsole::full_screen() {
  if (closed_) return nullptr;
  if (!full_screen_) full_screen_.emplace(depth_);
  return &*full_screen_;
}

}  // namespace tolvern
