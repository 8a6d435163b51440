/*
 * Reads a page list into ranges, writes it back as text and answers which pages it covers. Parsing
 * goes from commas to dashes to single numbers, and one bad piece refuses the whole list. A range
 * without a last page is open, and the queries treat it as reaching every later page.
 */
#include "settings/page_ranges.h"

#include <algorithm>
#include <charconv>

namespace tolvern {
namespace {

// A page number is 1 or more; nine digits are far more pages than any job has.
constexpr std::size_t kLongestNumber = 9;

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // A piece of blanks alone becomes empty, which page_range refuses: "1,,2" is no list.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<int> page_number(std::string_view text) {
  // The length limit keeps the value at 999,999,999 or less, which fits a 32-bit int, so
  // from_chars below needs no check for overflow.
  if (text.empty() || text.size() > kLongestNumber ||
      !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < 1) return std::nullopt;
  return value;
}

std::optional<PageRange> page_range(std::string_view text) {
  text = trimmed(text);
  // Only the first dash splits. In "1-2-3" the second part is "2-3", which page_number refuses; so
  // is the "1 " of "1 - 3", as blanks are cut only at the ends.
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    const auto page = page_number(text);
    if (!page) return std::nullopt;
    return PageRange{*page, *page};
  }
  const std::string_view from = text.substr(0, dash);
  const std::string_view to = text.substr(dash + 1);
  if (from.empty() && to.empty()) return std::nullopt;
  PageRange range;
  if (!from.empty()) {
    const auto first = page_number(from);
    if (!first) return std::nullopt;
    range.first = *first;
  }
  if (!to.empty()) {
    const auto last = page_number(to);
    // For "-5" first still has its default 1, so the range is 1 to 5 and "-0" fails.
    if (!last || *last < range.first) return std::nullopt;
    range.last = *last;
  }
  return range;
}

}  // namespace

bool PageRanges::listed(int page) const {
  return std::ranges::any_of(ranges, [page](const PageRange& range) {
    return page >= range.first && (!range.last || page <= *range.last);
  });
}

bool PageRanges::ends_before(int page) const {
  // all_of is true for an empty list, which would end a job that wants every page.
  if (ranges.empty()) return false;
  return std::ranges::all_of(
      ranges, [page](const PageRange& range) { return range.last && *range.last < page; });
}

std::string PageRanges::text() const {
  std::string text;
  for (const PageRange& range : ranges) {
    if (!text.empty()) text += ',';
    text += std::to_string(range.first);
    // One page is written without a dash, so "3-3" comes back as "3", and "-3" as "1-3".
    if (range.last && *range.last == range.first) continue;
    text += '-';
    if (range.last) text += std::to_string(*range.last);
  }
  return text;
}

std::optional<PageRanges> parse_page_ranges(std::string_view text) {
  PageRanges pages;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma, substr takes all that is left. An empty text is thus one empty piece and
    // refused, so a parsed list holds at least one range.
    const auto range = page_range(text.substr(0, comma));
    if (!range) return std::nullopt;
    pages.ranges.push_back(*range);
    if (comma == std::string_view::npos) return pages;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace tolvern
