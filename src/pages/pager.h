#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pages/page_model.h"
#include "pages/page_text.h"
#include "pages/preview_document.h"

namespace tolvern::pages {

enum class PagerKey { Quit, NextPage, PreviousPage, FirstPage, LastPage, Up, Down, Left, Right };

// How a cell of the pager's view is drawn, as bits.
namespace view_style {
inline constexpr std::uint8_t kBold = 1;
inline constexpr std::uint8_t kUnderline = 2;
inline constexpr std::uint8_t kItalic = 4;
inline constexpr std::uint8_t kCut = 8;           // past the right margin: the printer drops it
inline constexpr std::uint8_t kStatus = 16;       // the status line
inline constexpr std::uint8_t kOverprinted = 32;  // printed over another character
}  // namespace view_style

struct ViewCell {
  char32_t glyph = U' ';
  std::uint8_t style = 0;
  friend bool operator==(const ViewCell&, const ViewCell&) = default;
};

// What the terminal shows: `rows` rows of `columns` cells, the status line last.
struct PagerView {
  int rows = 0;
  int columns = 0;
  std::vector<ViewCell> cells;

  const ViewCell& at(int row, int column) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
};

// The pager over a document: which page is shown and from which row and
// column; every key moves it, the view is drawn from it. No terminal here.
class Pager {
 public:
  // `title` opens the status line: the name of the file shown. `form` says
  // what the terminal shows: a character beyond ASCII is the stand-in where
  // it has nothing else.
  Pager(PreviewDocument& document, std::string title, TextForm form = TextForm::Utf8);

  // False when the key leaves the pager.
  bool press(PagerKey key);
  PagerView view(int rows, int columns);
  int page_number() const { return page_; }

 private:
  void show_page(int number);
  const std::vector<std::vector<ViewCell>>& page_rows();
  std::string status();

  PreviewDocument& document_;
  std::string title_;
  TextForm form_;
  int page_ = 1;
  int top_ = 0;   // first page row shown
  int left_ = 0;  // first column shown
  int last_rows_ = 24;
  int last_columns_ = 80;
  int cached_page_ = 0;
  std::optional<Page> page_cache_;
  std::vector<std::vector<ViewCell>> rows_;  // of the cached page
};

// The pages' grid of cells: each line on its row, cut characters after it.
std::vector<std::vector<ViewCell>> view_rows(const Page& page, const charsets::SetTables& tables,
                                             TextForm form = TextForm::Utf8);

// "3 pages, 130 lines, 4 lines cut at column 96"; where lines in other
// pitches are cut at other columns, "at columns 80 to 96 (counted in each
// line's pitch)".
std::string summary_text(const Summary& summary);
// "3 pages, 4 lines cut", for a narrow status line.
std::string short_summary_text(const Summary& summary);

}  // namespace tolvern::pages
