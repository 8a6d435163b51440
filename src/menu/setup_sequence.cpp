#include "menu/setup_sequence.h"

#include <array>
#include <charconv>
#include <string_view>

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
constexpr std::array<PageLengths, 4> kPageLengths = {{
    {1, 63, 84, 43, 58},   // executive, 7.25 x 10.5 in
    {2, 66, 88, 51, 68},   // letter, 8.5 x 11 in
    {3, 84, 112, 51, 68},  // legal, 8.5 x 14 in
    {26, 70, 93, 49, 66},  // A4, 210 x 297 mm
}};

bool is_portrait(const std::string& orientation) {
  return orientation == "P" || orientation == "p";
}

// The page-size field holds at most two digits; leading blanks are skipped
// and anything that is not a number reads as no page size.
int page_size_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

int page_length(const JobSettings& settings) {
  const int size = page_size_number(settings.page_size);
  const bool six_per_inch = settings.lines_per_inch == "6";
  const bool portrait = is_portrait(settings.orientation);
  for (const PageLengths& row : kPageLengths) {
    if (size != row.page_size) continue;
    if (portrait) return six_per_inch ? row.portrait_6 : row.portrait_8;
    return six_per_inch ? row.landscape_6 : row.landscape_8;
  }
  return 0;
}

}  // namespace

std::string build_setup_sequence(const JobSettings& settings) {
  const std::string vmi = settings.lines_per_inch == "6" ? "8c" : "6c";
  std::string sequence = "\x1b&l";
  sequence += settings.page_size + "a";
  sequence += settings.orientation_code + "o";
  sequence += vmi;
  sequence += std::to_string(page_length(settings)) + "p";
  sequence += settings.paper_source + "h";
  if (!settings.sides.empty()) sequence += settings.sides + "s";
  sequence += settings.copies + "X";
  sequence += "\x1b(s12H";
  sequence += "\x1b&k10H";
  return sequence;
}

}  // namespace tolvern
