/*
 * Turns the pages of a document into styled character cells and moves a window over them by keys.
 * A key given to press moves the page number or the scroll offsets; view then takes the page's
 * rows through a one-page cache, copies the part under the window and writes the status line into
 * the last row. The order inside view matters: the status describes the layout of the cached page,
 * so the rows are fetched before it is built. The size given to view is kept, because scrolling
 * down and fitting the status depend on it; until the first view the defaults of 24 by 80 hold.
 */
#include "pages/pager.h"

#include <algorithm>
#include <cstdio>

#include "pages/page_text.h"

namespace tolvern::pages {
namespace {

// Only a count of exactly 1 takes the singular, so zero reads "0 pages".
std::string plural(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The attribute bits of a page cell and the style bits of a view are separate sets, so they are
// translated one by one and any other attribute is dropped. The cut and status styles never come
// from here; the callers add them.
std::uint8_t style_of(std::uint8_t attributes) {
  std::uint8_t style = 0;
  if (attributes & attribute::kBold) style |= view_style::kBold;
  if (attributes & attribute::kUnderline) style |= view_style::kUnderline;
  if (attributes & attribute::kItalic) style |= view_style::kItalic;
  if (attributes & attribute::kOverprinted) style |= view_style::kOverprinted;
  return style;
}

// The status text in cells, cut to the width.
void put_text(std::vector<ViewCell>& cells, std::size_t from, std::size_t width,
              const std::u32string& text, std::uint8_t style) {
  // The whole width is written, blanks included, so that the status style reaches the right edge.
  // The caller must have room for `width` cells after `from`.
  for (std::size_t i = 0; i < width; ++i) {
    cells[from + i] = ViewCell{i < text.size() ? text[i] : U' ', style};
  }
}

// Gives one element per character, since each takes one cell of the view. The bytes 0xC3 0xA9
// become 0x03 shifted left by 6, joined with 0x29, which is 0xE9.
std::u32string to_u32(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone tells how many bytes follow: one after 0xC3, two after 0xE2, three after
    // 0xF0.
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // The second condition keeps a character whose last bytes are missing from reading past the
    // end of the string.
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
      code =
          (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    out += code;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

std::string summary_text(const Summary& s) {
  std::string text =
      plural(s.pages, "page", "pages") + ", " + plural(s.lines, "line", "lines") + ", ";
  // An empty optional means that wrapping is not reported at all, which differs from a count of
  // zero.
  if (s.lines_wrapped) {
    // The lines a job wraps are no longer cut: the wraps are told instead.
    text += *s.lines_wrapped == 0 ? "no line wrapped"
                                  : plural(*s.lines_wrapped, "line", "lines") + " wrapped";
    if (s.lines_cut == 0) return text;
    text += ", ";
  }
  if (s.lines_cut == 0) return text + "no line cut";
  text += plural(s.lines_cut, "line", "lines") + " cut at column";
  // One common column gives "at column 96"; otherwise the "s" below completes the word to "at
  // columns 80 to 96".
  if (s.first_cut_column == s.last_cut_column) {
    return text + " " + std::to_string(s.first_cut_column);
  }
  // Lines in other pitches are cut at other columns of their own.
  return text + "s " + std::to_string(s.first_cut_column) + " to " +
         std::to_string(s.last_cut_column) + " (counted in each line's pitch)";
}

// Leaves out the line count, the wraps and the columns, the details a narrow line can spare.
std::string short_summary_text(const Summary& s) {
  const std::string pages = plural(s.pages, "page", "pages");
  if (s.lines_cut == 0) return pages + ", no line cut";
  return pages + ", " + plural(s.lines_cut, "line", "lines") + " cut";
}

std::vector<std::vector<ViewCell>> view_rows(const Page& page, const charsets::SetTables& tables,
                                             TextForm form) {
  std::vector<std::vector<ViewCell>> rows;
  for (const RowCells& cells : page_cell_rows(page)) {
    std::vector<ViewCell>& row = rows.emplace_back();
    row.reserve(cells.cells.size() + cells.cut.size());
    for (const Cell& cell : cells.cells) {
      row.push_back(ViewCell{shown(glyph(cell, tables), form), style_of(cell.attributes)});
    }
    if (cells.cut.empty()) continue;
    // The cut characters start at the cut column, or right after the row if it is longer, so they
    // never overwrite printed cells. With 70 cells, a cut column of 80 and 4 cut characters, the
    // row grows to 84: cells 70 to 79 stay blank and the cut ones fill 80 to 83.
    std::size_t at = static_cast<std::size_t>(std::max(cells.cut_column, 0));
    at = std::max(at, row.size());
    row.resize(at + cells.cut.size());
    for (std::size_t c = 0; c < cells.cut.size(); ++c) {
      row[at + c] =
          ViewCell{shown(glyph(cells.cut[c], tables), form),
                   static_cast<std::uint8_t>(style_of(cells.cut[c].attributes) | view_style::kCut)};
    }
  }
  return rows;
}

Pager::Pager(PreviewDocument& document, std::string title, TextForm form)
    : document_(document), title_(std::move(title)), form_(form) {}

// While the pages are still being counted, the page after the last one
// counted may be asked for: it is shown as soon as it has ended.
void Pager::show_page(int number) {
  // The lower limit of 1 covers a finished document without pages, as std::clamp needs an upper
  // bound not below the lower one.
  const auto progress = document_.progress();
  const int last = std::max(1, progress.complete ? progress.pages : progress.pages + 1);
  number = std::clamp(number, 1, last);
  // A new page starts at its top, but left_ is kept, so a reader scrolled sideways stays in the
  // same columns.
  if (number != page_) {
    page_ = number;
    top_ = 0;
  }
}

bool Pager::press(PagerKey key) {
  // The status line takes one row of the window, the rest show text.
  const int text_rows = std::max(1, last_rows_ - 1);
  switch (key) {
    case PagerKey::Quit:
      return false;
    case PagerKey::NextPage:
      show_page(page_ + 1);
      break;
    case PagerKey::PreviousPage:
      show_page(page_ - 1);
      break;
    case PagerKey::FirstPage:
      show_page(1);
      break;
    case PagerKey::LastPage:
      // The last page known so far; the count may still grow.
      show_page(document_.progress().pages);
      break;
    case PagerKey::Up:
      top_ = std::max(0, top_ - 1);
      break;
    // Stops when the page's last row reaches the last text row: 100 rows in a window of 23 text
    // rows stop at top_ 77. A page shorter than the window does not scroll.
    case PagerKey::Down: {
      const int rows = static_cast<int>(page_rows().size());
      top_ = std::min(top_ + 1, std::max(0, rows - text_rows));
      break;
    }
    case PagerKey::Left:
      left_ = std::max(0, left_ - 8);
      break;
    case PagerKey::Right:
      left_ += 8;
      break;
  }
  return true;
}

// The reference is to rows_, which fetching another page overwrites. cached_page_ starts at 0, a
// number no page has, so the first call always fetches.
const std::vector<std::vector<ViewCell>>& Pager::page_rows() {
  if (cached_page_ != page_) {
    page_cache_ = document_.page(page_);
    if (page_cache_) {
      cached_page_ = page_;
      rows_ = view_rows(*page_cache_, document_.tables(), form_);
    } else {
      rows_.clear();
    }
  }
  return rows_;
}

namespace {

// One part of the status line in the forms it can take, the longest first;
// an empty form leaves the part out.
using StatusPart = std::vector<std::string>;

// Counts characters, not bytes, by passing over the UTF-8 continuation bytes (binary 10xxxxxx).
std::size_t shown_length(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The name shortened from the left to about `room` characters.
std::string name_in(const std::string& name, std::size_t room) {
  if (shown_length(name) <= room) return name;
  std::size_t from = name.size();
  // Three places go to the dots: a room of 12 keeps the last 9 characters. Adding 3 to `kept`
  // avoids subtracting from an unsigned room that may be smaller.
  for (std::size_t kept = 0; kept + 3 < room && from > 0; ++kept) {
    // Steps back to the lead byte, so the cut never falls inside a character.
    do {
      --from;
    } while (from > 0 && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80);
  }
  return "..." + name.substr(from);
}

// The parts in the forms chosen, joined by the separator.
std::string joined(const std::vector<StatusPart>& parts, const std::vector<std::size_t>& chosen,
                   const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& form = parts[i][chosen[i]];
    // An empty form takes its separator with it.
    if (form.empty()) continue;
    if (!text.empty()) text += separator;
    text += form;
  }
  return text;
}

// The longest text of the parts that fits `width`: the separators narrow
// first, then the parts take their shorter forms one step at a time, in the
// order given (the parts that matter least first); what still does not fit
// is cut at the edge.
std::string fitted(const std::vector<StatusPart>& parts, const std::vector<std::size_t>& steps,
                   std::size_t width) {
  std::vector<std::size_t> chosen(parts.size(), 0);
  std::string text = joined(parts, chosen, "  |  ");
  if (shown_length(text) <= width) return text;
  // The text is measured before each step is applied, so a part is shortened only when the line is
  // still too long. A part already in its last form ignores further steps.
  for (const std::size_t part : steps) {
    text = joined(parts, chosen, " | ");
    if (shown_length(text) <= width) return text;
    if (chosen[part] + 1 < parts[part].size()) ++chosen[part];
  }
  // The result of the last step is returned unmeasured; put_text drops what passes the width.
  return joined(parts, chosen, " | ");
}

}  // namespace

std::string Pager::status() {
  const auto progress = document_.progress();
  const std::string of = progress.complete ? std::to_string(std::max(1, progress.pages))
                                           : std::to_string(progress.pages) + "+";
  const std::string page = std::to_string(page_);
  StatusPart pages_part = {"page " + page + " of " + of + (progress.complete ? "" : " (counting)"),
                           "page " + page + " of " + of, page + "/" + of};
  // Stays empty while pages are being counted, as the totals are not final.
  StatusPart summary;
  if (progress.complete)
    summary = {summary_text(progress.summary), short_summary_text(progress.summary), ""};
  StatusPart title = {title_, name_in(title_, 24), name_in(title_, 12)};
  StatusPart layout_part;
  if (page_cache_) {
    const Layout& layout = page_cache_->layout;
    const std::string sheet =
        std::string(layout.paper) + (layout.landscape ? " landscape" : " portrait");
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, ", %g lpi, %g cpi", layout.lines_per_inch,
                  layout.characters_per_inch);
    std::string full = sheet + numbers;
    if (layout.copies != 1) full += ", " + std::to_string(layout.copies) + " copies";
    // Taken before the note on proportional text is added, so the first step drops just that note.
    std::string shorter = full;
    if (page_cache_->approximate) full += ", proportional text placed approximately";
    layout_part = {full, shorter, sheet, ""};
  }
  StatusPart failure = {progress.failure};
  std::string all_notes;
  for (const std::string& note : progress.notes) {
    all_notes += (all_notes.empty() ? "" : "  |  ") + note;
  }
  StatusPart notes = {all_notes, name_in(all_notes, 40)};
  StatusPart keys = {"PgUp PgDn Home End arrows, q leaves", "q leaves", ""};
  std::vector<StatusPart> parts = {pages_part, summary, title, layout_part, failure, notes, keys};
  // joined reads a form of every part, so a part without any gets an empty one.
  for (StatusPart& part : parts) {
    if (part.empty()) part.push_back("");
  }
  // These values index `parts`, so both must keep the same order. The steps name each part once
  // less than it has forms: three layout steps lead through its four forms to the empty one, two
  // page steps end at "3/12".
  enum Part : std::size_t { kPages, kSummary, kTitle, kLayout, kFailure, kNotes, kKeys };
  // The keys give way first and the page number last; a failure is never left out.
  const std::vector<std::size_t> steps = {kKeys,  kLayout, kSummary, kTitle, kNotes,  kLayout,
                                          kTitle, kKeys,   kSummary, kPages, kLayout, kPages};
  return fitted(parts, steps, static_cast<std::size_t>(last_columns_));
}

PagerView Pager::view(int rows, int columns) {
  last_rows_ = std::max(rows, 1);
  last_columns_ = std::max(columns, 1);
  PagerView view;
  view.rows = last_rows_;
  view.columns = last_columns_;
  // Every cell starts blank, so the loops below can stop at the end of the page or of a row.
  view.cells.assign(static_cast<std::size_t>(view.rows * view.columns), ViewCell{});
  const auto& page = page_rows();
  for (int r = 0; r + 1 < view.rows; ++r) {
    const auto source = static_cast<std::size_t>(top_ + r);
    if (source >= page.size()) break;
    const auto& row = page[source];
    for (int c = 0; c < view.columns; ++c) {
      const auto from = static_cast<std::size_t>(left_ + c);
      if (from >= row.size()) break;
      view.cells[static_cast<std::size_t>(r * view.columns + c)] = row[from];
    }
  }
  // The status goes into the last row: in a view of 24 by 80 it starts at cell 23 * 80 = 1840.
  put_text(view.cells, static_cast<std::size_t>((view.rows - 1) * view.columns),
           static_cast<std::size_t>(view.columns), to_u32(status()), view_style::kStatus);
  return view;
}

}  // namespace tolvern::pages
