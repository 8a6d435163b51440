#include "pages/two_up_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tolvern::pages {
namespace {

constexpr Coord kFortyEighth = kInch / 48;

// A fixed-pitch font of pitch p stands 120 / p points high (10 pitch is
// 12 points): the pitch, in hundredths, whose characters fit the line
// spacing. A distance in 1/7200 inch is one in hundredths of a point.
std::int64_t pitch_for_spacing(Coord vmi) {
  return (std::int64_t{120} * 100 * 100 + vmi - 1) / vmi;
}

// The pitch at which both halves and a few columns for the gutter and the
// outer margins fit across the logical page.
std::int64_t pitch_for_width(Coord width) {
  constexpr std::int64_t kColumnsNeeded = 2 * TwoUpLayout::kColumns + 8;
  return (kColumnsNeeded * 100 * kInch + width - 1) / width;
}

// The step of the pitch as the printer takes it from the motion index: a
// number of 1/120 inch with four decimals.
std::int64_t motion_index_ten_thousandths(int pitch_hundredths) {
  return (std::int64_t{120} * 100 * 10000 + pitch_hundredths / 2) / pitch_hundredths;
}

}  // namespace

double TwoUpLayout::vmi_in_48ths() const {
  return std::round(static_cast<double>(vmi) / kFortyEighth * 10000) / 10000;
}

double TwoUpLayout::hmi_in_120ths() const {
  return static_cast<double>(motion_index_ten_thousandths(pitch_hundredths)) / 10000;
}

std::optional<TwoUpLayout> two_up_layout(int page_size_code, int lines_per_inch) {
  const auto paper = paper_for_code(page_size_code);
  if (!paper || lines_per_inch <= 0) return std::nullopt;
  TwoUpLayout layout;
  // The portrait page's lines at the chosen spacing: 66 on letter at 6.
  layout.lines = static_cast<int>(paper->length * lines_per_inch / kInch);
  layout.sheet_lines = layout.lines + 2 * TwoUpLayout::kMarginLines;
  // Across the sheet the page is its short edge high.
  layout.vmi = paper->width / layout.sheet_lines;
  // What ESC "&l#C" with four decimals gives back.
  layout.vmi = std::llround(layout.vmi_in_48ths() * kFortyEighth);
  const Coord width = paper->length - 2 * paper->landscape_offset;
  layout.pitch_hundredths = static_cast<int>(
      std::max<std::int64_t>({1667, pitch_for_width(width), pitch_for_spacing(layout.vmi)}));
  layout.hmi = std::llround(layout.hmi_in_120ths() * (kInch / 120));
  const int columns = static_cast<int>(width / layout.hmi);
  const int spare = std::max(0, columns - 2 * TwoUpLayout::kColumns);
  const int outer = spare / 4;
  const int gutter = spare - 2 * outer;
  layout.first_column = {outer, outer + TwoUpLayout::kColumns + gutter};
  return layout;
}

}  // namespace tolvern::pages
