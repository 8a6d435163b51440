/*
 * Builds the title as 14 strings and prints them between blank rows, each at column 1. A letter
 * pattern goes through blocks and then framed, which centres it between two vertical bars; edge
 * makes the top and bottom lines. Every string comes out kWidth characters long, so each print
 * covers its row's full title width.
 */
#include "core/title_screen.h"

#include <array>
#include <string>
#include <string_view>

namespace tolvern {
namespace {

constexpr int kWidth = 78;
constexpr int kLastRow = 24;

// The letters of the name, "#" for a full block.
constexpr std::array<std::string_view, 6> kLetters = {{
    "#######  #####  ##     ##   ## ####### ######  ##   ##",
    "  ###   ##   ## ##     ##   ## ##      ##   ## ###  ##",
    "  ###   ##   ## ##     ##   ## #####   ######  #### ##",
    "  ###   ##   ## ##      ## ##  ##      ## ##   ## ####",
    "  ###   ##   ## ##       ###   ##      ##  ##  ##  ###",
    "  ###    #####  #######   #    ####### ##   ## ##   ##",
}};

// Single bytes of code page 437, not UTF-8, so a string's length equals its columns.
constexpr char kFullBlock = '\xDB';
constexpr char kDoubleTopLeft = '\xC9';
constexpr char kDoubleTopRight = '\xBB';
constexpr char kDoubleBottomLeft = '\xC8';
constexpr char kDoubleBottomRight = '\xBC';
constexpr char kDoubleVertical = '\xBA';
constexpr char kDoubleHorizontal = '\xCD';

std::string centered(std::string_view text, std::size_t width) {
  // The text must not be longer than width, or the unsigned subtraction wraps. An odd blank falls
  // on the right: 5 characters in 76 columns get 35 before and 36 after.
  const std::size_t left = (width - text.size()) / 2;
  std::string line(width, ' ');
  line.replace(left, text.size(), text);
  return line;
}

std::string framed(std::string_view text) {
  return kDoubleVertical + centered(text, kWidth - 2) + kDoubleVertical;
}

std::string edge(char left, char right) {
  return left + std::string(kWidth - 2, kDoubleHorizontal) + right;
}

std::string blocks(std::string_view pattern) {
  std::string out(pattern);
  for (char& c : out) {
    if (c == '#') c = kFullBlock;
  }
  return out;
}

// The 14 lines of the art.
std::array<std::string, 14> title_art() {
  std::array<std::string, 14> art;
  // Six letter rows and eight others fill the array exactly; another row needs a larger size.
  std::size_t i = 0;
  art[i++] = edge(kDoubleTopLeft, kDoubleTopRight);
  art[i++] = framed("");
  for (const std::string_view row : kLetters) art[i++] = framed(blocks(row));
  art[i++] = framed("");
  art[i++] = framed("Plain text on PCL laser printers");
  art[i++] = framed("");
  art[i++] = framed("Version " TOLVERN_VERSION);
  art[i++] = framed("");
  art[i++] = edge(kDoubleBottomLeft, kDoubleBottomRight);
  return art;
}

}  // namespace

void draw_title_screen(WindowKit& windows) {
  windows.clear_screen();
  const std::string blank(kWidth, ' ');
  // One counter runs through all three loops: blanks on rows 1 to 3, art on 4 to 17, blanks on 18
  // to 24.
  int row = 1;
  for (; row <= 3; ++row) windows.print_at(row, 1, blank);
  for (const std::string& line : title_art()) windows.print_at(row++, 1, line);
  for (; row <= kLastRow; ++row) windows.print_at(row, 1, blank);
}

}  // namespace tolvern
