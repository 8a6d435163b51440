#include "menu/setup_sequence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pages/paper.h"
#include "pages/two_up_layout.h"

namespace tolvern {
namespace {

struct PageLengths {
  int page_size;
  int portrait_6;
  int portrait_8;
  int landscape_6;
  int landscape_8;
};

// Lines on the side of the sheet that runs down the page, by lines per inch;
// the envelope sizes get no length.
constexpr std::array<PageLengths, 9> kPageLengths = {{
    {1, 63, 84, 43, 58},    // executive, 7.25 x 10.5 in
    {2, 66, 88, 51, 68},    // letter, 8.5 x 11 in
    {3, 84, 112, 51, 68},   // legal, 8.5 x 14 in
    {6, 102, 136, 66, 88},  // ledger, 11 x 17 in
    {25, 49, 66, 34, 46},   // A5, 148 x 210 mm
    {26, 70, 93, 49, 66},   // A4, 210 x 297 mm
    {27, 99, 132, 70, 93},  // A3, 297 x 420 mm
    {45, 60, 80, 42, 57},   // JIS B5, 182 x 257 mm
    {100, 59, 78, 41, 55},  // ISO B5, 176 x 250 mm
}};

bool is_portrait(const std::string& orientation) {
  return orientation == "P" || orientation == "p";
}

int page_length(const JobSettings& settings) {
  const int size = page_size_number(settings);
  const bool six_per_inch = settings.lines_per_inch == "6";
  const bool portrait = is_portrait(settings.orientation);
  for (const PageLengths& row : kPageLengths) {
    if (size != row.page_size) continue;
    if (portrait) return six_per_inch ? row.portrait_6 : row.portrait_8;
    return six_per_inch ? row.landscape_6 : row.landscape_8;
  }
  return 0;
}

// `value` with `places` decimals, in the shortest form: 1200, 2 -> "12".
std::string decimal(std::int64_t value, int places) {
  std::int64_t unit = 1;
  for (int i = 0; i < places; ++i) unit *= 10;
  std::string text = std::to_string(value / unit);
  std::string fraction = std::to_string(value % unit + unit).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// The motion index for the pitch, in 1/120 inch with four decimals.
std::string motion_index(int pitch_hundredths) {
  const std::int64_t ten_thousandths =
      (std::int64_t{120} * 100 * 10000 + pitch_hundredths / 2) / pitch_hundredths;
  return decimal(ten_thousandths, 4);
}

// The margins in the printer's units: columns of the pitch counted from the
// left edge of the logical page, which stands in from the sheet's edge, and
// lines of the line spacing counted from the top of the sheet. Distances are
// in 1/7200 inch.
struct MarginUnits {
  pages::Coord width;   // across the page as it is read
  pages::Coord length;  // down the page
  pages::Coord offset;  // of the logical page from the left edge
  int pitch_hundredths;
  int lines_per_inch;

  // The first column whose left edge is at or right of `from_edge`.
  std::int64_t column_from_left(pages::Coord from_edge) const {
    const std::int64_t past = (from_edge - offset) * pitch_hundredths;
    return past <= 0 ? 0 : (past + kColumnUnit - 1) / kColumnUnit;
  }
  // The last column whose right edge is at or left of `from_edge` counted
  // from the right edge of the sheet, within the logical page.
  std::int64_t column_from_right(pages::Coord from_edge) const {
    const pages::Coord end = std::min(width - from_edge, width - offset) - offset;
    return end <= 0 ? -1 : end * pitch_hundredths / kColumnUnit - 1;
  }
  std::int64_t lines_above(pages::Coord from_top) const {
    return (from_top * lines_per_inch + pages::kInch - 1) / pages::kInch;
  }
  std::int64_t lines_above_bottom(pages::Coord from_bottom) const {
    return (length - from_bottom) * lines_per_inch / pages::kInch;
  }
  // The lines the printer puts on a page below a top margin of `top` lines
  // when it is given no text length: the page less the margin and half an
  // inch, the first line three quarters of a line below the margin.
  std::int64_t default_text_lines(std::int64_t top) const {
    const pages::Coord vmi = pages::kInch / lines_per_inch;
    const pages::Coord text = length - top * vmi - pages::kInch / 2;
    return text < vmi ? 1 : (text - 3 * vmi / 4) / vmi + 1;
  }

  static constexpr std::int64_t kColumnUnit = pages::kInch * 100;
};

constexpr pages::Coord points(int value) {
  return pages::Coord{value} * pages::kInch / 72;
}

std::optional<MarginUnits> margin_units(const JobSettings& settings) {
  const auto paper = pages::paper_for_code(page_size_number(settings));
  if (!paper) return std::nullopt;
  const bool portrait = is_portrait(settings.orientation);
  return MarginUnits{portrait ? paper->width : paper->length,
                     portrait ? paper->length : paper->width,
                     portrait ? paper->portrait_offset : paper->landscape_offset,
                     settings.pitch_hundredths, lines_per_inch_number(settings)};
}

// A page header takes the two lines above the text: its own and a blank one.
constexpr std::int64_t kHeaderLines = 2;

// The top margin and the text length ("3e60f"), those given, for the
// combined page group after the page length. Without a top margin the text
// length counts from the printer's own, half an inch. A header moves the
// top of the text down by its lines and the text length shrinks by them, so
// the text ends where it would without one.
std::string vertical_margins(const JobSettings& settings, const std::optional<MarginUnits>& units) {
  const JobSettings::PageMargins& margins = settings.margins;
  const bool header = settings.header;
  if (!units || (!margins.top && !margins.bottom && !header)) return {};
  std::string group;
  const std::int64_t top = units->lines_above(points(margins.top.value_or(36)));
  const std::int64_t shift = header ? kHeaderLines : 0;
  if (margins.top || header) group += std::to_string(top + shift) + "e";
  if (margins.bottom || header) {
    const std::int64_t length = margins.bottom
                                    ? units->lines_above_bottom(points(*margins.bottom)) - top
                                    : units->default_text_lines(top);
    group += std::to_string(std::max<std::int64_t>(1, length - shift)) + "f";
  }
  return group;
}

// ESC "&a#L" and "#M", those given, once the pitch is in force: the printer
// counts the columns in its motion index.
std::string horizontal_margins(const JobSettings& settings,
                               const std::optional<MarginUnits>& units) {
  const JobSettings::PageMargins& margins = settings.margins;
  if (!units || (!margins.left && !margins.right)) return {};
  std::string group = "\x1b&a";
  const std::int64_t left = margins.left ? units->column_from_left(points(*margins.left)) : 0;
  if (margins.left) group += std::to_string(left) + "l";
  if (margins.right) {
    group += std::to_string(std::max(left, units->column_from_right(points(*margins.right)))) + "m";
  }
  group.back() = static_cast<char>(group.back() - 'a' + 'A');
  return group;
}

// Two pages on a landscape sheet: the halves' line spacing, text area and
// pitch, and the left half's margins; the orientation, the pitch and the
// page margins of the settings give way to the layout's.
std::string two_up_setup_sequence(const JobSettings& settings, const pages::TwoUpLayout& layout) {
  const std::int64_t header = settings.header ? kHeaderLines : 0;
  const std::int64_t top = pages::TwoUpLayout::kMarginLines + header;
  const std::int64_t text_lines = layout.lines - header;
  std::string sequence = "\x1b&l";
  sequence += settings.page_size + "a1o";
  sequence += decimal(std::llround(layout.vmi_in_48ths() * 10000), 4) + "c";
  sequence += std::to_string(layout.sheet_lines) + "p";
  sequence += std::to_string(top) + "e" + std::to_string(text_lines) + "f";
  sequence += settings.paper_source + "h";
  if (!settings.sides.empty()) sequence += settings.sides + "s";
  sequence += settings.copies + "X";
  sequence += "\x1b(s" + decimal(layout.pitch_hundredths, 2) + "H";
  sequence += "\x1b&k" + motion_index(layout.pitch_hundredths) + "H";
  const int left = layout.first_column[0];
  sequence += "\x1b&a" + std::to_string(left) + "l" +
              std::to_string(left + pages::TwoUpLayout::kColumns - 1) + "M";
  return sequence;
}

}  // namespace

std::string build_setup_sequence(const JobSettings& settings) {
  if (settings.two_up) {
    const auto layout =
        pages::two_up_layout(page_size_number(settings), lines_per_inch_number(settings));
    if (layout) return two_up_setup_sequence(settings, *layout);
  }
  const std::string vmi = settings.lines_per_inch == "6" ? "8c" : "6c";
  std::string sequence = "\x1b&l";
  sequence += settings.page_size + "a";
  sequence += settings.orientation_code + "o";
  sequence += vmi;
  sequence += std::to_string(page_length(settings)) + "p";
  const std::optional<MarginUnits> units = margin_units(settings);
  sequence += vertical_margins(settings, units);
  sequence += settings.paper_source + "h";
  if (!settings.sides.empty()) sequence += settings.sides + "s";
  sequence += settings.copies + "X";
  sequence += "\x1b(s" + decimal(settings.pitch_hundredths, 2) + "H";
  sequence += "\x1b&k" + motion_index(settings.pitch_hundredths) + "H";
  sequence += horizontal_margins(settings, units);
  return sequence;
}

}  // namespace tolvern
