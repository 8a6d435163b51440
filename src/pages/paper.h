#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tolvern::pages {

// Distances on the page in 1/7200 inch: every PCL unit (1/300 inch dots,
// decipoints, 1/48 and 1/120 inch steps) is a whole number of them.
using Coord = std::int64_t;
inline constexpr Coord kInch = 7200;
inline constexpr Coord kDot = kInch / 300;

// A sheet as PCL 5 printers lay it out: the physical size, and how far the
// logical page (where the cursor can go) stands in from the sheet's side
// edges in portrait and in landscape. The logical page takes the whole length
// of the sheet and the width less the offset on both sides (HP's PCL 5
// reference, logical page tables: letter portrait 2400 dots wide at 75 dots
// from the edge, A4 portrait 2338 at 71).
struct Paper {
  int code;               // the value of ESC "&l#A"
  std::string_view name;  // as a page's layout and the explainer name it
  std::string_view word;  // as the options and the configuration take it
  std::string_view pwg;   // the self-describing name of IPP's media
  Coord width;            // portrait, short edge
  Coord length;           // portrait, long edge
  Coord portrait_offset;
  Coord landscape_offset;
};

// Every page size Tolvern selects, in the order the words are listed.
std::span<const Paper> papers();
std::optional<Paper> paper_for_code(int code);
Paper letter_paper();

// A paper source of ESC "&l#H": its number, the one word the options, the
// configuration and lp's InputSlot take, and what it feeds from.
struct PaperSource {
  int code;
  std::string_view word;
  std::string_view meaning;
};

std::span<const PaperSource> paper_sources();
std::optional<PaperSource> paper_source_for_code(int code);

}  // namespace tolvern::pages
