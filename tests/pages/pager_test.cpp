// The pager over a document of a job's stream, without a terminal: the view
// it draws after each key, and the document's pages against one pass of the
// model.
#include "pages/pager.h"

#include <gtest/gtest.h>

#include <thread>

#include "pages/page_text.h"
#include "pages/preview_document.h"
#include "support/pager_text.h"
#include "support/set_tables.h"

namespace tolvern::testing {
namespace {

using pages::PagerKey;

// Checks the pager and the document it reads by feeding text with printer escape sequences and
// comparing what comes out as plain rows, styles and counts. Most tests build the same three-page
// stream, put a Pager over the document, press keys and read single cells or rows of a 25-row
// view, whose rows 0 to 23 hold page text and row 24 the status line. The document tests skip the
// pager: they append in pieces, from a second thread or after a cancel, and compare the pages with
// those of one PageModel run.
const std::string kEsc = "\x1b";
const std::string kSetUp = kEsc + "E" + kEsc + "&l2a0o8c66p0h1X" + kEsc + "(s12H" + kEsc + "&k10H";

// 130 numbered lines (three pages at 60 lines a page), line 70 in bold and
// line 75 past the right edge.
std::string three_pages() {
  // The status line tests expect this set-up to read as letter portrait, 6 lpi, 12 cpi, with lines
  // cut at column 96. Changing it changes the expected texts below.
  std::string stream = kSetUp;
  for (int i = 1; i <= 130; ++i) {
    std::string line = "line " + std::to_string(i);
    if (i == 70) line = kEsc + "(s3B" + line + kEsc + "(s0B";
    if (i == 75) line += " " + std::string(100, 'x');
    stream += line + "\r\n";
  }
  return stream + "\f\r\n";
}

// Finishing makes the page count final. The pager reads the document while it draws, so the caller
// keeps the returned pointer alive as long as the pager.
std::unique_ptr<pages::PreviewDocument> document_of(const std::string& stream) {
  auto document = std::make_unique<pages::PreviewDocument>();
  document->append(stream);
  document->finish();
  return document;
}

TEST(Pager, PageDownShowsTheNextPage) {
  auto document = document_of(three_pages());
  pages::Pager pager(*document, "report.txt");
  EXPECT_EQ(row_text(pager.view(25, 100), 0), "line 1");
  EXPECT_TRUE(pager.press(PagerKey::NextPage));
  const auto view = pager.view(25, 100);
  EXPECT_EQ(row_text(view, 0), "line 61");
  EXPECT_EQ(row_text(view, 23), "line 84");
}

// The status line fits the terminal's width: its parts take shorter forms,
// the key help and the layout first, and what shows is never cut in the
// middle of a part.
TEST(Pager, StatusLineFitsTheWidth) {
  // At 80 columns the 120-column text, 114 characters long, no longer fits, so the summary and the
  // layout shorten. At 40 the short summary would bring page and file name to 46 characters, so it
  // goes and the name stays.
  auto document = document_of(three_pages());
  pages::Pager pager(*document, "report.txt");
  pager.press(PagerKey::NextPage);
  struct Case {
    int width;
    std::string status;
  };
  const Case cases[] = {
      {160,
       "page 2 of 3  |  3 pages, 130 lines, 1 line cut at column 96  |  report.txt  |  letter "
       "portrait, 6 lpi, 12 cpi  |  PgUp PgDn Home End arrows, q leaves"},
      {120,
       "page 2 of 3 | 3 pages, 130 lines, 1 line cut at column 96 | report.txt | letter portrait, "
       "6 lpi, 12 cpi | q leaves"},
      {80, "page 2 of 3 | 3 pages, 1 line cut | report.txt | letter portrait | q leaves"},
      {40, "page 2 of 3 | report.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string status = row_text(pager.view(25, c.width), 24);
    EXPECT_EQ(status, c.status);
    EXPECT_LE(status.size(), static_cast<std::size_t>(c.width));
  }
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// Pages count from 1.
struct KeysCase {
  const char* name;
  std::vector<PagerKey> keys;
  int page;
  std::string first_row;
};

class PagerKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(PagerKeys, MoveThroughThePages) {
  auto document = document_of(three_pages());
  pages::Pager pager(*document, "t");
  // Keys carry no size, so this first view is what tells the pager about the 25 rows before any
  // scrolling.
  pager.view(25, 100);
  for (const PagerKey key : GetParam().keys) EXPECT_TRUE(pager.press(key));
  EXPECT_EQ(pager.page_number(), GetParam().page);
  EXPECT_EQ(row_text(pager.view(25, 100), 0), GetParam().first_row);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PagerKeys,
    ::testing::Values(
        KeysCase{"NoKey", {}, 1, "line 1"},
        KeysCase{"PageUpOnTheFirstPageStays", {PagerKey::PreviousPage}, 1, "line 1"},
        KeysCase{"PageDownPastTheLastStays",
                 {PagerKey::NextPage, PagerKey::NextPage, PagerKey::NextPage},
                 3,
                 "line 121"},
        KeysCase{"EndThenHome", {PagerKey::LastPage, PagerKey::FirstPage}, 1, "line 1"},
        KeysCase{"End", {PagerKey::LastPage}, 3, "line 121"},
        KeysCase{"DownScrollsARow", {PagerKey::Down, PagerKey::Down}, 1, "line 3"},
        KeysCase{"DownStopsAtThePageEnd", std::vector<PagerKey>(50, PagerKey::Down), 1, "line 37"},
        KeysCase{"UpBackToTheTop", {PagerKey::Down, PagerKey::Up, PagerKey::Up}, 1, "line 1"},
        KeysCase{"RightScrollsColumns", {PagerKey::Right}, 1, ""},
        KeysCase{"NewPageStartsAtItsTop", {PagerKey::Down, PagerKey::NextPage}, 2, "line 61"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(Pager, QuitLeaves) {
  auto document = document_of(three_pages());
  pages::Pager pager(*document, "t");
  // False from press means leave; the other keys return true even when they move nothing.
  EXPECT_FALSE(pager.press(PagerKey::Quit));
}

TEST(Pager, StylesOfBoldAndCutText) {
  auto document = document_of(three_pages());
  pages::Pager pager(*document, "t");
  pager.press(PagerKey::NextPage);
  const auto view = pager.view(25, 120);
  // Line 70 is the tenth row of page 2, line 75 the fifteenth.
  EXPECT_EQ(view.at(9, 0).style, pages::view_style::kBold);
  EXPECT_EQ(view.at(14, 95).style, 0);
  EXPECT_EQ(view.at(14, 96).style, pages::view_style::kCut);
  EXPECT_EQ(row_text(view, 14), "line 75 " + std::string(100, 'x'));
  EXPECT_EQ(view.at(24, 0).style, pages::view_style::kStatus);
}

TEST(Pager, CountStillGrowingWhileTheJobWrites) {
  pages::PreviewDocument document;
  const std::string stream = three_pages();
  document.append(stream.substr(0, stream.size() / 2));
  pages::Pager pager(document, "t");
  const auto row = row_text(pager.view(25, 100), 24);
  EXPECT_EQ(row.rfind("page 1 of 1+ (counting)", 0), 0u) << row;
  document.append(stream.substr(stream.size() / 2));
  document.finish();
  // The same pager must pick up the later text and the final count. The two spaces before the bar
  // belong to the status line's wide form.
  EXPECT_EQ(row_text(pager.view(25, 200), 24).rfind("page 1 of 3  |", 0), 0u);
}

// Pages laid out again from the kept stream are the pages of one pass.
TEST(PreviewDocument, PagesMatchOnePass) {
  std::string stream = kSetUp + kEsc + "&l3E";
  for (int i = 0; i < 3000; ++i) {
    // Row lengths run past the right edge, and form feeds fall after rows 0, 777, 1554 and 2331,
    // so pages end both when full and early.
    stream +=
        "row " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 120), '.') + "\r\n";
    if (i % 777 == 0) stream += "\f";
  }
  struct All : pages::PageSink {
    std::vector<pages::Page> pages;
    void page(pages::Page&& page) override { pages.push_back(std::move(page)); }
  } all;
  pages::PageModel model(all, {}, set_tables());
  model.feed(stream);
  // No form feed follows the last row, so the last page reaches the sink only on finish.
  model.finish();

  pages::PreviewDocument document;
  // Pieces of 100 bytes split rows at arbitrary points, which must not change the pages.
  for (std::size_t at = 0; at < stream.size(); at += 100) document.append(stream.substr(at, 100));
  document.finish();
  ASSERT_EQ(document.progress().pages, static_cast<int>(all.pages.size()));
  for (const int n : {1, 2, 17, 30, static_cast<int>(all.pages.size())}) {
    const auto page = document.page(n);
    // Stops the test before an empty page is dereferenced. Page numbers start at 1, the vector's
    // index at 0.
    ASSERT_TRUE(page) << n;
    EXPECT_EQ(pages::page_rows(*page, set_tables()),
              pages::page_rows(all.pages[static_cast<std::size_t>(n - 1)], set_tables()))
        << n;
  }
  EXPECT_FALSE(document.page(static_cast<int>(all.pages.size()) + 1));
}

TEST(PreviewDocument, FirstPageBeforeTheJobEnds) {
  pages::PreviewDocument document;
  const std::string stream = three_pages();
  std::thread writer([&] {
    document.append(stream.substr(0, 600));
    document.append(stream.substr(600));
  });
  // EXPECT rather than ASSERT, since returning early would destroy a thread not yet joined and end
  // the program. The ten seconds are only an upper limit.
  EXPECT_TRUE(document.wait_for_page(1, std::chrono::seconds(10)));
  writer.join();
  document.finish();
  EXPECT_FALSE(document.wait_for_page(4, std::chrono::milliseconds(1)));
  EXPECT_EQ(document.progress().pages, 3);
}

TEST(PreviewDocument, LeavingStopsTheWriter) {
  pages::PreviewDocument document;
  document.append("a\r\n");
  document.cancel();
  // The exception is how a writing job learns that the reader has gone.
  EXPECT_THROW(document.append("b\r\n"), pages::PreviewDocument::Cancelled);
}

TEST(SummaryText, Words) {
  pages::Summary s;
  s.pages = 3;
  s.lines = 130;
  s.lines_cut = 4;
  s.first_cut_column = s.last_cut_column = 96;
  EXPECT_EQ(pages::summary_text(s), "3 pages, 130 lines, 4 lines cut at column 96");
  // Differing first and last columns switch the text from one column to a range.
  s.first_cut_column = 80;
  // A line in another pitch is cut at another column of its own.
  EXPECT_EQ(pages::summary_text(s),
            "3 pages, 130 lines, 4 lines cut at columns 80 to 96 (counted in each line's pitch)");
  EXPECT_EQ(pages::short_summary_text(s), "3 pages, 4 lines cut");
  s = {};
  s.pages = 1;
  s.lines = 1;
  EXPECT_EQ(pages::summary_text(s), "1 page, 1 line, no line cut");
}

}  // namespace
}  // namespace tolvern::testing
