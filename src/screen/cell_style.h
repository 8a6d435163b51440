#pragma once

#include <cstdint>
#include <vector>

namespace tolvern {

// What the terminal can show of the PC's attribute byte.
enum class ColorDepth {
  Monochrome,  // no colours: bold, reverse, underline and blink only
  Eight,       // the eight dark colours: bright foregrounds become bold
  Sixteen,     // all sixteen foreground colours
};

// The terminal's colour depth from what its description says: colours need
// a pair for every foreground and background combination shown.
ColorDepth color_depth(bool has_colors, int colors, int color_pairs);

// An attribute byte as the terminal draws it. `pair` is the colour pair
// number (0 in monochrome, and in eight colours for light grey on black,
// which is the terminal's own default pair).
struct CellStyle {
  short pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle cell_style(std::uint8_t attr, ColorDepth depth);

// A colour pair to set up, in the terminal's colour numbers (the ANSI order:
// black, red, green, yellow, blue, magenta, cyan, white, then bright).
struct ColorPair {
  short pair;
  short foreground;
  short background;
};

// Every pair cell_style can hand out for this depth, pair 0 left out.
std::vector<ColorPair> color_pairs(ColorDepth depth);

}  // namespace tolvern
