#include "pages/pager.h"

#include <algorithm>
#include <cstdio>

#include "pages/page_text.h"

namespace tolvern::pages {
namespace {

std::string plural(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::uint8_t style_of(std::uint8_t attributes) {
  std::uint8_t style = 0;
  if (attributes & attribute::kBold) style |= view_style::kBold;
  if (attributes & attribute::kUnderline) style |= view_style::kUnderline;
  if (attributes & attribute::kItalic) style |= view_style::kItalic;
  return style;
}

// The status text in cells, cut to the width.
void put_text(std::vector<ViewCell>& cells, std::size_t from, std::size_t width,
              const std::u32string& text, std::uint8_t style) {
  for (std::size_t i = 0; i < width; ++i) {
    cells[from + i] = ViewCell{i < text.size() ? text[i] : U' ', style};
  }
}

std::u32string to_u32(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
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
  if (s.lines_cut == 0) return text + "no line cut";
  text += plural(s.lines_cut, "line", "lines") + " cut at column";
  if (s.first_cut_column == s.last_cut_column)
    return text + " " + std::to_string(s.first_cut_column);
  return text + "s " + std::to_string(s.first_cut_column) + "-" + std::to_string(s.last_cut_column);
}

std::vector<std::vector<ViewCell>> view_rows(const Page& page) {
  std::vector<std::vector<ViewCell>> rows;
  if (page.lines.empty()) return rows;
  const int first = std::min(0, page.lines.front().row);
  for (const Line& line : page.lines) {
    const auto r = static_cast<std::size_t>(line.row - first);
    if (rows.size() <= r) rows.resize(r + 1);
    std::vector<ViewCell>& row = rows[r];
    if (row.size() < line.cells.size()) row.resize(line.cells.size());
    for (std::size_t c = 0; c < line.cells.size(); ++c) {
      const Cell& cell = line.cells[c];
      // A line sharing the row (a half line feed) fills only its own characters.
      if (cell.byte == ' ' && cell.attributes == 0 && row[c].glyph != U' ') continue;
      row[c] = ViewCell{glyph(cell), style_of(cell.attributes)};
    }
    if (!line.cut.empty()) {
      std::size_t at = static_cast<std::size_t>(std::max(line.cut_column, 0));
      at = std::max(at, row.size());
      row.resize(at + line.cut.size());
      for (std::size_t c = 0; c < line.cut.size(); ++c) {
        row[at + c] = ViewCell{
            glyph(line.cut[c]),
            static_cast<std::uint8_t>(style_of(line.cut[c].attributes) | view_style::kCut)};
      }
    }
  }
  return rows;
}

Pager::Pager(PreviewDocument& document, std::string title)
    : document_(document), title_(std::move(title)) {}

// While the pages are still being counted, the page after the last one
// counted may be asked for: it is shown as soon as it has ended.
void Pager::show_page(int number) {
  const auto progress = document_.progress();
  const int last = std::max(1, progress.complete ? progress.pages : progress.pages + 1);
  number = std::clamp(number, 1, last);
  if (number != page_) {
    page_ = number;
    top_ = 0;
  }
}

bool Pager::press(PagerKey key) {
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

const std::vector<std::vector<ViewCell>>& Pager::page_rows() {
  if (cached_page_ != page_) {
    page_cache_ = document_.page(page_);
    if (page_cache_) {
      cached_page_ = page_;
      rows_ = view_rows(*page_cache_);
    } else {
      rows_.clear();
    }
  }
  return rows_;
}

std::string Pager::status() {
  const auto progress = document_.progress();
  std::string text = "page " + std::to_string(page_) + " of " +
                     (progress.complete ? std::to_string(std::max(1, progress.pages))
                                        : std::to_string(progress.pages) + "+ (counting)");
  if (progress.complete) text += "  |  " + summary_text(progress.summary);
  text += "  |  " + title_;
  if (page_cache_) {
    const Layout& layout = page_cache_->layout;
    text += "  |  " + std::string(layout.paper) + (layout.landscape ? " landscape" : " portrait");
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, ", %g lpi, %g cpi", layout.lines_per_inch,
                  layout.characters_per_inch);
    text += numbers;
    if (layout.copies != 1) text += ", " + std::to_string(layout.copies) + " copies";
    if (page_cache_->approximate) text += ", proportional text placed approximately";
  }
  if (!progress.failure.empty()) text += "  |  " + progress.failure;
  for (const std::string& note : progress.notes) text += "  |  " + note;
  text += "  |  PgUp PgDn Home End arrows, q leaves";
  return text;
}

PagerView Pager::view(int rows, int columns) {
  last_rows_ = std::max(rows, 1);
  last_columns_ = std::max(columns, 1);
  PagerView view;
  view.rows = last_rows_;
  view.columns = last_columns_;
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
  put_text(view.cells, static_cast<std::size_t>((view.rows - 1) * view.columns),
           static_cast<std::size_t>(view.columns), to_u32(status()), view_style::kStatus);
  return view;
}

}  // namespace tolvern::pages
