#include "screen/cell_style.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace tolvern {
namespace {

// ANSI colour numbers as the terminal knows them.
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6,
                kWhite = 7;

// The colours a pair number stands for, from the pairs set up.
std::map<short, std::pair<short, short>> pair_table(ColorDepth depth) {
  std::map<short, std::pair<short, short>> table;
  for (const ColorPair& p : color_pairs(depth)) {
    EXPECT_TRUE(table.emplace(p.pair, std::pair{p.foreground, p.background}).second)
        << "pair " << p.pair << " set up twice";
  }
  return table;
}

struct ColorCase {
  std::uint8_t attr;
  short foreground, background;  // ANSI, bright foregrounds 8-15
  bool blink;
};

const ColorCase kColorCases[] = {
    {0x07, kWhite, kBlack, false},      // light grey on black
    {0x0F, kWhite + 8, kBlack, false},  // white
    {0x3F, kWhite + 8, kCyan, false},   // the menu: white on cyan
    {0x03, kCyan, kBlack, false},       // the fields: cyan on black
    {0x70, kBlack, kWhite, false},      // black on light grey
    {0x1E, kYellow + 8, kBlue, false},  // yellow (PC brown, bright) on blue
    {0x46, kYellow, kRed, false},       // brown on red
    {0x25, kMagenta, kGreen, false},    //
    {0x80, kBlack, kBlack, true},       // background 8: blink on black
    {0x9E, kYellow + 8, kBlue, true},   // blinking foreground 30 on blue
    {0xFF, kWhite + 8, kWhite, true},  {0x08, kBlack + 8, kBlack, false},  // dark grey
};

TEST(CellStyle, SixteenColoursShowEveryForegroundAndBackground) {
  const auto pairs = pair_table(ColorDepth::Sixteen);
  EXPECT_EQ(pairs.size(), 128u);
  for (const ColorCase& c : kColorCases) {
    const CellStyle style = cell_style(c.attr, ColorDepth::Sixteen);
    ASSERT_EQ(pairs.count(style.pair), 1u) << int{c.attr};
    EXPECT_EQ(pairs.at(style.pair), (std::pair{c.foreground, c.background})) << int{c.attr};
    EXPECT_FALSE(style.bold) << int{c.attr};
    EXPECT_EQ(style.blink, c.blink) << int{c.attr};
    EXPECT_FALSE(style.reverse);
  }
}

TEST(CellStyle, EightColoursShowBrightForegroundsAsBold) {
  const auto pairs = pair_table(ColorDepth::Eight);
  EXPECT_EQ(pairs.size(), 63u);  // pair 0 is the terminal's default
  for (const ColorCase& c : kColorCases) {
    const CellStyle style = cell_style(c.attr, ColorDepth::Eight);
    const std::pair<short, short> colors{static_cast<short>(c.foreground & 7), c.background};
    if (style.pair == 0) {
      EXPECT_EQ(colors, (std::pair{kWhite, kBlack})) << int{c.attr};
    } else {
      ASSERT_EQ(pairs.count(style.pair), 1u) << int{c.attr};
      EXPECT_EQ(pairs.at(style.pair), colors) << int{c.attr};
    }
    EXPECT_LT(style.pair, 64) << int{c.attr};
    EXPECT_EQ(style.bold, c.foreground >= 8) << int{c.attr};
    EXPECT_EQ(style.blink, c.blink) << int{c.attr};
  }
}

TEST(CellStyle, EveryAttributeGetsAPairThatIsSetUp) {
  for (const ColorDepth depth : {ColorDepth::Eight, ColorDepth::Sixteen}) {
    const auto pairs = pair_table(depth);
    std::set<short> used;
    for (int attr = 0; attr < 256; ++attr) {
      const short pair = cell_style(static_cast<std::uint8_t>(attr), depth).pair;
      EXPECT_TRUE(pair == 0 ? depth == ColorDepth::Eight : pairs.count(pair) == 1) << attr;
      used.insert(pair);
    }
    // Different colours never share a pair.
    EXPECT_EQ(used.size(), depth == ColorDepth::Sixteen ? 128u : 64u);
  }
}

struct MonochromeCase {
  std::uint8_t attr;
  CellStyle expected;
};

TEST(CellStyle, MonochromeUsesReverseForLightBackgroundsAndBoldForBright) {
  const MonochromeCase cases[] = {
      {0x07, {0, false, false, false, false}},
      {0x0F, {0, true, false, false, false}},
      {0x70, {0, false, false, true, false}},  // error and not-found windows
      {0x78, {0, true, false, true, false}},
      {0x3F, {0, true, false, false, false}},  // white on cyan: the lighter is in front
      {0x30, {0, false, false, true, false}},  // black on cyan
      {0x01, {0, false, false, false, true}},  // the monochrome adapter's underline
      {0x09, {0, true, false, false, true}},
      {0x87, {0, false, true, false, false}},
      {0xF0, {0, false, true, true, false}},
  };
  for (const MonochromeCase& c : cases) {
    EXPECT_EQ(cell_style(c.attr, ColorDepth::Monochrome), c.expected) << int{c.attr};
  }
  EXPECT_TRUE(color_pairs(ColorDepth::Monochrome).empty());
}

struct DepthCase {
  bool has_colors;
  int colors, pairs;
  ColorDepth expected;
};

TEST(CellStyle, ColourDepthFollowsColoursAndPairs) {
  const DepthCase cases[] = {
      {false, 256, 65536, ColorDepth::Monochrome},
      {true, 256, 65536, ColorDepth::Sixteen},
      {true, 16, 256, ColorDepth::Sixteen},
      {true, 16, 128, ColorDepth::Eight},
      {true, 8, 64, ColorDepth::Eight},
      {true, 8, 63, ColorDepth::Monochrome},
      {true, 0, 0, ColorDepth::Monochrome},
  };
  for (const DepthCase& c : cases) {
    EXPECT_EQ(color_depth(c.has_colors, c.colors, c.pairs), c.expected)
        << c.colors << " colours, " << c.pairs << " pairs";
  }
}

}  // namespace
}  // namespace tolvern
