#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "charsets/converter.h"
#include "job/listing_port.h"
#include "run/run.h"

namespace tolvern {

// Whether the settings ask for anything a listing does: a header, line
// numbers, some pages only, two-up or word wrap.
bool wants_listing(const JobSettings& settings);

// The listing of the run's job: what the settings ask for, the header's
// name and date (the file's time of change, else now) and the set-up.
ListingPlan listing_plan(const Run& run);

// Where a line just read stands in the text file. `piece` is the line as
// read, before its codes.
LinePlace place_of(const LineReader& text, std::string_view piece);

// The pages the job will make, counted by running its text once through
// the listing with nothing sent: the same codes, line ends and soft-font
// blocks (the fonts only looked for), so the count is the printer's. Nothing
// when the text cannot be read twice (a pipe). `cancelled` is asked now and
// then; a yes ends the counting.
struct PageCount {
  std::optional<int> pages;
  bool cancelled = false;
};
PageCount count_pages(Run& run, const ListingPlan& plan, charsets::Converter* converter,
                      const std::function<bool()>& cancelled);

// The date of the header, as ISO 8601 writes it in local time: 2026-12-29 23:39.
std::string header_date(std::chrono::system_clock::time_point when);

}  // namespace tolvern
