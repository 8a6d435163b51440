#include "screen/cell_style.h"

#include <array>

namespace tolvern {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// the terminal's ANSI order.
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

// How light each PC colour looks, for the monochrome choice of reverse video.
constexpr std::array<int, 8> kLightness = {0, 1, 4, 6, 2, 3, 5, 7};

constexpr int kBright = 8;
constexpr int kBlinkBit = 0x80;
constexpr int kBlue = 1;
constexpr int kAnsiWhite = 7;

int foreground_of(std::uint8_t attr) {
  return attr & 0x0F;
}
int background_of(std::uint8_t attr) {
  return (attr >> 4) & 0x07;
}

short sixteen_pair(int ansi_foreground, int ansi_background) {
  return static_cast<short>(1 + ansi_foreground + 16 * ansi_background);
}

// Eight-colour terminals often offer exactly 64 pairs, pair 0 included and
// fixed to the terminal's default; numbering them this way gives light grey
// on black, the bare screen, pair 0.
short eight_pair(int ansi_foreground, int ansi_background) {
  return static_cast<short>(8 * ansi_background + (ansi_foreground ^ kAnsiWhite));
}

CellStyle monochrome_style(std::uint8_t attr) {
  const int foreground = foreground_of(attr);
  const int background = background_of(attr);
  CellStyle style;
  style.bold = (foreground & kBright) != 0;
  style.reverse = kLightness[background] > kLightness[foreground & 7];
  // The monochrome adapter's underline: blue on black.
  style.underline = (foreground & 7) == kBlue && background == 0;
  return style;
}

}  // namespace

ColorDepth color_depth(bool has_colors, int colors, int color_pairs) {
  if (!has_colors) return ColorDepth::Monochrome;
  if (colors >= 16 && color_pairs > 16 * 8) return ColorDepth::Sixteen;
  if (colors >= 8 && color_pairs >= 8 * 8) return ColorDepth::Eight;
  return ColorDepth::Monochrome;
}

CellStyle cell_style(std::uint8_t attr, ColorDepth depth) {
  CellStyle style;
  const int foreground = foreground_of(attr);
  const int background = background_of(attr);
  switch (depth) {
    case ColorDepth::Monochrome:
      style = monochrome_style(attr);
      break;
    case ColorDepth::Eight:
      style.pair = eight_pair(kAnsiOf[foreground & 7], kAnsiOf[background]);
      style.bold = (foreground & kBright) != 0;
      break;
    case ColorDepth::Sixteen:
      style.pair =
          sixteen_pair(kAnsiOf[foreground & 7] + (foreground & kBright), kAnsiOf[background]);
      break;
  }
  style.blink = (attr & kBlinkBit) != 0;
  return style;
}

std::vector<ColorPair> color_pairs(ColorDepth depth) {
  std::vector<ColorPair> pairs;
  const int foregrounds = depth == ColorDepth::Sixteen ? 16 : 8;
  if (depth == ColorDepth::Monochrome) return pairs;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const short pair = depth == ColorDepth::Sixteen ? sixteen_pair(foreground, background)
                                                      : eight_pair(foreground, background);
      if (pair == 0) continue;
      pairs.push_back(
          ColorPair{pair, static_cast<short>(foreground), static_cast<short>(background)});
    }
  }
  return pairs;
}

}  // namespace tolvern
