/*
 * Checks the words given for job settings and stores them in a JobSettings in the form its fields
 * use. A caller gets a rule from the table by name, or walks the whole table, and calls the rule's
 * apply function. That function tests the word first and writes only when it is accepted, so a
 * false result leaves the settings as they were. Fixed words go through pick and bounded numbers
 * mostly through read_fixed, while papers, trays, encodings, symbol sets and page lists rely on
 * tables or parsers from elsewhere.
 */
#include "settings/setting_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "base/ascii.h"
#include "charsets/symbol_set.h"
#include "pages/paper.h"

namespace tolvern {
namespace {

struct Word {
  std::string_view word;
  std::string_view value;  // as the menu field holds it
};

// Texts of different lengths are unequal, so a shortened word such as "land" does not match
// "landscape".
bool same_letters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// The value of `word` in `words` (case-insensitive), stored in `field`.
template <std::size_t N>
bool pick(const std::array<Word, N>& words, std::string_view word, std::string& field) {
  const auto found =
      std::ranges::find_if(words, [&](const Word& w) { return same_letters(w.word, word); });
  // The field is written only after a match; callers rely on this to keep the old value when a
  // word is refused.
  if (found == words.end()) return false;
  field = found->value;
  return true;
}

constexpr std::array<Word, 2> kLinesPerInch = {{{"6", "6"}, {"8", "8"}}};
constexpr std::array<Word, 3> kSides = {
    {{"one-sided", "0"}, {"two-sided-long-edge", "1"}, {"two-sided-short-edge", "2"}}};
// The letters are the ones record_orientation_code looks for; a new value here needs a branch
// there as well.
constexpr std::array<Word, 2> kOrientations = {{{"portrait", "P"}, {"landscape", "L"}}};

// 1 to 999, the copies field's three digits; kept without leading zeros.
bool apply_copies(JobSettings& settings, std::string_view word) {
  // The length is checked before the value, so "007" is taken and stored as "7", but "0007" is
  // refused. "000" passes here and fails the test for 1 below.
  if (word.empty() || word.size() > 3 ||
      !std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  int copies = 0;
  std::from_chars(word.data(), word.data() + word.size(), copies);
  if (copies < 1) return false;
  settings.copies = std::to_string(copies);
  return true;
}

bool apply_orientation(JobSettings& settings, std::string_view word) {
  if (!pick(kOrientations, word, settings.orientation)) return false;
  // The code is a second field derived from the first and has to follow it: "landscape" stores
  // "L", and this call then stores "1". Without it the settings would keep the code of the
  // previous orientation.
  record_orientation_code(settings);
  return true;
}

// A paper by its word (a4, jis-b5), its IPP name (iso_a4_210x297mm) in
// either case, or its PCL code.
bool apply_paper(JobSettings& settings, std::string_view word) {
  for (const pages::Paper& paper : pages::papers()) {
    // The code is compared as text, so "026" does not match 26. Whichever form matched, the field
    // receives the code, which is what page_size_number reads.
    const std::string code = std::to_string(paper.code);
    if (same_letters(paper.word, word) || same_letters(paper.pwg, word) || code == word) {
      settings.page_size = code;
      return true;
    }
  }
  return false;
}

bool apply_lines_per_inch(JobSettings& settings, std::string_view word) {
  return pick(kLinesPerInch, word, settings.lines_per_inch);
}

// A paper source by its word or its number.
bool apply_tray(JobSettings& settings, std::string_view word) {
  for (const pages::PaperSource& source : pages::paper_sources()) {
    const std::string code = std::to_string(source.code);
    // The source's word and its number both end up stored as the number.
    if (same_letters(source.word, word) || code == word) {
      settings.paper_source = code;
      return true;
    }
  }
  return false;
}

bool apply_sides(JobSettings& settings, std::string_view word) {
  return pick(kSides, word, settings.sides);
}

bool apply_encoding(JobSettings& settings, std::string_view word) {
  const auto encoding = charsets::parse_encoding(word);
  if (!encoding) return false;
  settings.encoding = *encoding;
  return true;
}

bool apply_symbol_sets(JobSettings& settings, std::string_view word) {
  auto parsed = charsets::parse_set_list(word);
  // The parser returns a variant. When it holds anything but a list, get_if gives null and the
  // other alternative is dropped, so the caller learns only that the word was refused.
  auto* list = std::get_if<charsets::SetList>(&parsed);
  if (list == nullptr) return false;
  settings.symbol_sets = std::move(*list);
  return true;
}

// A decimal number of `decimals` places at most, in those hundredths or
// units; nothing when the word is no such number or lies outside [low, high].
std::optional<int> read_fixed(std::string_view word, int decimals, int low, int high) {
  // The result is scaled by ten for each of the decimals, so no floating point is involved. With
  // two decimals "16.67" becomes 1667 and "12" becomes 1200.
  const std::size_t point = word.find('.');
  const std::string_view whole = word.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : word.substr(point + 1);
  const auto digits = [](std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
  };
  // An empty text passes digits, hence the separate tests that refuse ".5" and "12.". A second
  // point lands in the fraction and fails as a non-digit. Six whole digits and the two decimals
  // used at most here give 99,999,999 or less, so the sums below cannot overflow an int.
  if (whole.empty() || whole.size() > 6 || !digits(whole) || !digits(fraction) ||
      static_cast<int>(fraction.size()) > decimals ||
      (point != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  int value = 0;
  for (const char c : whole) value = value * 10 + (c - '0');
  for (int place = 0; place < decimals; ++place) {
    // Places the word leaves out count as zeros: "16.6" goes 16, 166, 1660.
    value = value * 10 + (place < static_cast<int>(fraction.size()) ? fraction[place] - '0' : 0);
  }
  // The limits are in the scaled unit, like the value itself.
  if (value < low || value > high) return std::nullopt;
  return value;
}

// 1 to 99.99 characters per inch, the range of a PCL pitch.
bool apply_pitch(JobSettings& settings, std::string_view word) {
  // The limits are hundredths: "0.99" gives 99 and "100" gives 10000, and both are refused.
  const auto hundredths = read_fixed(word, 2, 100, 9999);
  if (!hundredths) return false;
  settings.pitch_hundredths = *hundredths;
  return true;
}

// Whole points, up to 20 inches.
template <std::optional<int> JobSettings::PageMargins::*Side>
bool apply_margin(JobSettings& settings, std::string_view word) {
  // No decimals are allowed, so even "36.0" is refused. A "0" is stored as a given margin of zero,
  // which differs from a margin never set. The upper limit is 20 times 72 points.
  const auto points = read_fixed(word, 0, 0, 1440);
  if (!points) return false;
  settings.margins.*Side = *points;
  return true;
}

constexpr std::string_view kPoints = "a whole number of points (1/72 inch) from 0 to 1440";

// Six words fold into two values, so the callers need to compare with "on" alone.
constexpr std::array<Word, 6> kSwitches = {
    {{"on", "on"}, {"yes", "on"}, {"true", "on"}, {"off", "off"}, {"no", "off"}, {"false", "off"}}};

bool apply_pjl(JobSettings& settings, std::string_view word) {
  std::string value;
  if (!pick(kSwitches, word, value)) return false;
  settings.pjl = value == "on";
  return true;
}

// A setting that is on or off.
template <bool JobSettings::*Switch>
bool apply_switch(JobSettings& settings, std::string_view word) {
  std::string value;
  // pick writes texts, so the word goes through a local string before it becomes the bool.
  if (!pick(kSwitches, word, value)) return false;
  settings.*Switch = value == "on";
  return true;
}

bool apply_pages(JobSettings& settings, std::string_view word) {
  // An empty word is refused, so this setting cannot bring back the empty list that stands for
  // every page. "1-" covers all pages too, but every_page() is then false and listing_words names
  // the range.
  auto pages = parse_page_ranges(word);
  if (!pages) return false;
  settings.pages = std::move(*pages);
  return true;
}

// Whole seconds, up to a day: a printer that has not answered by then will not.
bool apply_pjl_timeout(JobSettings& settings, std::string_view word) {
  const auto seconds = read_fixed(word, 0, 1, 86'400);
  if (!seconds) return false;
  settings.pjl_timeout = std::chrono::seconds(*seconds);
  return true;
}

// The array's size has to match the rows: one row too many does not compile, while one too few
// leaves an entry with an empty name and a null apply. The texts of accepted values are written by
// hand and nothing checks them against the apply functions, so both have to change together.
constexpr std::array<SettingRule, 20> kRules = {{
    {"copies", "a number from 1 to 999", apply_copies, "N"},
    {"orientation", "portrait, landscape", apply_orientation, "ORIENTATION"},
    {"paper",
     "letter, legal, executive, ledger, a4, a3, a5, b5, jis-b5, monarch, com10, dl, c5, "
     "an IPP name such as iso_a4_210x297mm, or a code 2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, "
     "90, 91",
     apply_paper, "NAME"},
    {"lpi", "6, 8", apply_lines_per_inch, "N"},
    {"tray",
     "current, upper, manual, envelope, lower, large-capacity, envelope-feeder, auto, "
     "or 0 to 7",
     apply_tray, "SOURCE"},
    {"sides", "one-sided, two-sided-long-edge, two-sided-short-edge", apply_sides, "SIDES"},
    {"encoding", "auto, utf-8, raw", apply_encoding, "ENCODING"},
    {"symbol-sets",
     "symbol set names or IDs separated by commas: PC-8 (10U), Roman-8 (8U), ISO-Latin-1 (0N), "
     "Windows-Latin-1 (19U), ISO-Latin-2 (2N), Windows-Latin-2 (9E), PC-852 (17U), PC-850 (12U), "
     "ISO-Cyrillic (10N), Windows-Cyrillic (9R), PC-Cyrillic (3R), ISO-Greek (12N), "
     "Windows-Greek (9G), ISO-Latin-5 (5N), Windows-Turkish (5T), PC-Turkish (9T)",
     apply_symbol_sets, "LIST"},
    {"cpi", "a number of characters per inch from 1 to 99.99, such as 10, 12 or 16.67", apply_pitch,
     "N"},
    {"page-left", kPoints, apply_margin<&JobSettings::PageMargins::left>, "POINTS"},
    {"page-right", kPoints, apply_margin<&JobSettings::PageMargins::right>, "POINTS"},
    {"page-top", kPoints, apply_margin<&JobSettings::PageMargins::top>, "POINTS"},
    {"page-bottom", kPoints, apply_margin<&JobSettings::PageMargins::bottom>, "POINTS"},
    {"pjl", "on, off", apply_pjl, "ON|OFF"},
    {"pjl-timeout", "a number of seconds from 1 to 86400", apply_pjl_timeout, "SECONDS"},
    {"header", "on, off", apply_switch<&JobSettings::header>, "ON|OFF"},
    {"line-numbers", "on, off", apply_switch<&JobSettings::line_numbers>, "ON|OFF"},
    {"pages", "page numbers and ranges separated by commas, such as 1-3,7,10-", apply_pages,
     "LIST"},
    {"two-up", "on, off", apply_switch<&JobSettings::two_up>, "ON|OFF"},
    {"wrap", "on, off", apply_switch<&JobSettings::wrap>, "ON|OFF"},
}};

}  // namespace

std::span<const SettingRule> job_setting_rules() {
  // The span points into a constant of static lifetime, so callers may keep it, and pointers to
  // its rules, for the whole run.
  return kRules;
}

const SettingRule* find_job_setting(std::string_view name) {
  // Names have to match exactly, unlike most of the words: "Paper" finds nothing.
  const auto found = std::ranges::find(kRules, name, &SettingRule::name);
  return found == kRules.end() ? nullptr : &*found;
}

bool is_page_size_code(std::string_view text) {
  return std::ranges::any_of(pages::papers(), [&](const pages::Paper& paper) {
    return std::to_string(paper.code) == text;
  });
}

}  // namespace tolvern
