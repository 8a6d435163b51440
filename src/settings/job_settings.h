#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "charsets/symbol_set.h"
#include "settings/page_ranges.h"

namespace tolvern {

// The settings of the one job of a run. The fields the menu edits are held
// as the menu holds them, texts never turned into numbers here; the
// encoding and the symbol sets, which no field shows, are held as read.
struct JobSettings {
  std::string paper_source = "0";
  std::string lines_per_inch = "6";
  std::string page_size = "2";
  std::string orientation = "P";
  std::string orientation_code;  // "0" portrait, "1" landscape, set when the field is left
  std::string copies = "1";
  std::string sides;  // duplex: empty (not sent), "0" one-sided, "1" long edge, "2" short edge
  charsets::Encoding encoding = charsets::Encoding::Auto;        // how the text's bytes are read
  charsets::SetList symbol_sets = charsets::default_set_list();  // the sets to convert into
  // The pitch of the text in hundredths of a character per inch (lp's cpi):
  // 1200 is 12 characters per inch, 1667 is 16.67.
  int pitch_hundredths = 1200;
  // lp's page margins in points (1/72 inch) from the sheet's edges: the
  // left and right margins, the top margin and the end of the text above
  // the bottom edge. Each goes to the printer only when given.
  struct PageMargins {
    std::optional<int> left, right, top, bottom;
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
  } margins;
  // The printer speaks PJL: the job goes out in a PJL wrapper, and where the
  // port hears the printer the job ends with its report of the pages printed.
  bool pjl = false;
  // How long the printer's report is waited for once the job is sent.
  std::chrono::seconds pjl_timeout{300};
  // Listings, each off unless asked for: a header on every page (the name,
  // the date and "Page N of M"), the number of each line of the text file,
  // only some pages, two pages side by side on a landscape sheet, long
  // lines broken at a blank instead of cut.
  bool header = false;
  bool line_numbers = false;
  PageRanges pages;  // none: every page
  bool two_up = false;
  bool wrap = false;
  std::string file_to_print;
  std::string printer_port;
  friend bool operator==(const JobSettings&, const JobSettings&) = default;
};

// The listings in force in words, for the menu's status line: "Listing:
// header, line numbers, pages 2-3, two-up, wrap"; empty when there is none.
std::string listing_words(const JobSettings& settings);

// The page size's PCL code as a number (leading blanks skipped; 0 where the
// text is no number) and the lines per inch as a number (6 or 8): the
// settings keep both as the printer's text.
int page_size_number(const JobSettings& settings);
int lines_per_inch_number(const JobSettings& settings);

// The orientation code for an orientation ("0" portrait, "1" landscape); an
// empty orientation leaves the code as it was.
void record_orientation_code(JobSettings& settings);

}  // namespace tolvern
