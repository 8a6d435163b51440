/*
 * Keeps the paper sizes and paper sources as constant tables and finds entries by their PCL
 * number. The lists are handed out as spans over static storage, valid as long as the program
 * runs, while the lookups return a copy, or an empty optional for a number not in the table.
 */
#include "pages/paper.h"

#include <algorithm>
#include <array>

namespace tolvern::pages {
namespace {

// Lets the table be written in printer dots while Paper holds Coord units, 24 to a dot. Letter's
// 2550 dots become 61200 units, exactly 8.5 inches, and its portrait offset of 75 becomes 1800, a
// quarter inch.
constexpr Paper dots(int code, std::string_view name, std::string_view word, std::string_view pwg,
                     Coord width, Coord length, Coord portrait, Coord landscape) {
  return Paper{
      code, name, word, pwg, width * kDot, length * kDot, portrait * kDot, landscape * kDot};
}

// Sizes and offsets in 300 dpi dots: the metric sizes stand in 71 dots in
// portrait and 59 in landscape, the inch sizes 75 and 60.
constexpr std::array kPapers = {
    dots(2, "letter", "letter", "na_letter_8.5x11in", 2550, 3300, 75, 60),
    dots(3, "legal", "legal", "na_legal_8.5x14in", 2550, 4200, 75, 60),
    dots(1, "executive", "executive", "na_executive_7.25x10.5in", 2175, 3150, 75, 60),
    dots(6, "ledger", "ledger", "na_ledger_11x17in", 3300, 5100, 75, 60),
    dots(26, "A4", "a4", "iso_a4_210x297mm", 2480, 3507, 71, 59),
    dots(27, "A3", "a3", "iso_a3_297x420mm", 3507, 4960, 71, 59),
    dots(25, "A5", "a5", "iso_a5_148x210mm", 1748, 2480, 71, 59),
    dots(100, "ISO B5", "b5", "iso_b5_176x250mm", 2078, 2952, 71, 59),
    dots(45, "JIS B5", "jis-b5", "jis_b5_182x257mm", 2150, 3035, 71, 59),
    dots(80, "monarch envelope", "monarch", "na_monarch_3.875x7.5in", 1162, 2250, 75, 60),
    dots(81, "COM-10 envelope", "com10", "na_number-10_4.125x9.5in", 1237, 2850, 75, 60),
    dots(90, "DL envelope", "dl", "iso_dl_110x220mm", 1299, 2598, 71, 59),
    dots(91, "C5 envelope", "c5", "iso_c5_162x229mm", 1913, 2704, 71, 59),
};

// The PCL paper sources; 1 is the printer's main tray, whatever it is called.
constexpr std::array<PaperSource, 8> kSources = {{
    {0, "current", "the source in use"},
    {1, "upper", "the main tray"},
    {2, "manual", "manual feed"},
    {3, "envelope", "manual envelope feed"},
    {4, "lower", "the lower tray"},
    {5, "large-capacity", "the large-capacity tray"},
    {6, "envelope-feeder", "the envelope feeder"},
    {7, "auto", "automatic selection"},
}};

}  // namespace

std::span<const Paper> papers() {
  return kPapers;
}

// Searches by the code field, so the table's order is free to serve the listing.
std::optional<Paper> paper_for_code(int code) {
  const auto found = std::ranges::find(kPapers, code, &Paper::code);
  if (found == kPapers.end()) return std::nullopt;
  return *found;
}

// Relies on letter being the first entry of kPapers; reordering the table must keep it there.
Paper letter_paper() {
  return kPapers[0];
}

std::span<const PaperSource> paper_sources() {
  return kSources;
}

// The code is searched for and not used as an index, so a gap in the numbers would do no harm: 4
// gives "lower", 8 gives nothing.
std::optional<PaperSource> paper_source_for_code(int code) {
  const auto found = std::ranges::find(kSources, code, &PaperSource::code);
  if (found == kSources.end()) return std::nullopt;
  return *found;
}

}  // namespace tolvern::pages
