#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvern {

// The pages of a job that reach paper, as lp's page-ranges names them:
// "1-3,7,10-". No range at all means every page.
struct PageRange {
  int first = 1;
  std::optional<int> last;  // nothing: to the end of the job
  friend bool operator==(const PageRange&, const PageRange&) = default;
};

struct PageRanges {
  std::vector<PageRange> ranges;  // in the order given

  bool every_page() const { return ranges.empty(); }
  bool includes(int page) const { return ranges.empty() || listed(page); }
  // Whether no page after `page` is wanted: the job can leave off looking.
  bool ends_before(int page) const;
  // "1-3,7,10-", the form the ranges are read in; empty for every page.
  std::string text() const;
  friend bool operator==(const PageRanges&, const PageRanges&) = default;

 private:
  bool listed(int page) const;
};

// Reads "N", "N-M", "N-" and "-M" separated by commas (blanks around them
// allowed); the pages count from 1. Nothing when the text is no such list
// or a range ends before it begins.
std::optional<PageRanges> parse_page_ranges(std::string_view text);

}  // namespace tolvern
