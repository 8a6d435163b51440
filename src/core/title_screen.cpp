/*
 * Builds the title as strings 78 cells wide and prints them through the window kit, one row at a
 * time. The art is put together in full first: each text is centred, then closed in by the frame's
 * side glyphs, between a top and a bottom edge.
 */
#include "core/title_screen.h"

#include <array>
#include <cstdint>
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

// The frame of the art is the window kit's double-line frame.
constexpr FrameGlyphs kFrame = frame_glyphs(FrameStyle::Double);

char glyph(std::uint8_t byte) {
  return static_cast<char>(byte);
}

// `text` must not be longer than `width`, or the unsigned subtraction wraps. An odd blank goes to
// the right; 32 characters in 76 columns get 22 on each side.
std::string centered(std::string_view text, std::size_t width) {
  const std::size_t left = (width - text.size()) / 2;
  std::string line(width, ' ');
  line.replace(left, text.size(), text);
  return line;
}

std::string framed(std::string_view text) {
  return glyph(kFrame.vertical) + centered(text, kWidth - 2) + glyph(kFrame.vertical);
}

std::string edge(std::uint8_t left, std::uint8_t right) {
  return glyph(left) + std::string(kWidth - 2, glyph(kFrame.horizontal)) + glyph(right);
}

// One byte replaces one "#", so the length `centered` measures stays the same.
std::string blocks(std::string_view pattern) {
  std::string out(pattern);
  for (char& c : out) {
    if (c == '#') c = glyph(kFullBlock);
  }
  return out;
}

// The 14 lines of the art.
std::array<std::string, 14> title_art() {
  // The size must match the lines added below, since `i` is not checked.
  std::array<std::string, 14> art;
  std::size_t i = 0;
  art[i++] = edge(kFrame.top_left, kFrame.top_right);
  art[i++] = framed("");
  // Each row is centred by itself, so the rows line up only while their patterns are equally long.
  for (const std::string_view row : kLetters) art[i++] = framed(blocks(row));
  art[i++] = framed("");
  art[i++] = framed("Plain text on PCL laser printers");
  art[i++] = framed("");
  art[i++] = framed("Version " TOLVERN_VERSION);
  art[i++] = framed("");
  art[i++] = edge(kFrame.bottom_left, kFrame.bottom_right);
  return art;
}

}  // namespace

void draw_title_screen(WindowKit& windows) {
  windows.clear_screen();
  const std::string blank(kWidth, ' ');
  // `row` runs on through the three loops: the art takes rows 4 to 17, the blanks 18 to 24.
  int row = 1;
  for (; row <= 3; ++row) windows.print_at(row, 1, blank);
  for (const std::string& line : title_art()) windows.print_at(row++, 1, line);
  for (; row <= kLastRow; ++row) windows.print_at(row, 1, blank);
}

}  // namespace tolvern
