// Listings through the whole program with in-memory files: what reaches
// paper, read back from a PCL interpreter where one is installed (and from
// the page model everywhere), and the preview of the same job, which must
// show the same pages.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/configuration.h"
#include "pages/page_model.h"
#include "pages/page_text.h"
#include "support/bitmap_font.h"
#include "support/interpreter_pages.h"
#include "support/model_pages.h"
#include "support/program_harness.h"
#include "support/set_tables.h"

namespace tolvern::testing {
namespace {

using pages::Page;

// 2026-01-02 03:04 UTC, the time the text files changed; the tests run in UTC.
const auto kModified = std::chrono::system_clock::time_point(std::chrono::seconds(1767323040));
constexpr std::string_view kDate = "2026-01-02 03:04";

class InUtc : public ::testing::Environment {
 public:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};
const auto* const kInUtc = ::testing::AddGlobalTestEnvironment(new InUtc);

struct Files {
  std::map<std::string, std::string> files;
  std::set<std::string> streams;
};

struct Job {
  int status = 0;
  std::string stream;
  std::vector<std::string> reports;
  std::string preview;  // --preview's pages as text
  std::vector<std::string> preview_reports;
};

// Prints notes.txt (and shows its preview) with these options.
Job run_job(const std::string& text, std::vector<std::string> options, Files more = {}) {
  const auto set_up = [&](ProgramHarness& h) {
    h.files.files = more.files;
    h.files.streams = more.streams;
    h.files.files["notes.txt"] = text;
    h.files.modified["notes.txt"] = kModified;
  };
  Job job;
  ProgramHarness print;
  set_up(print);
  std::vector<std::string> words = options;
  words.insert(words.end(), {"notes.txt", "out.pcl"});
  job.status = print.run(words);
  job.stream = print.printed();
  job.reports = print.console.reports;
  ProgramHarness show;
  set_up(show);
  words = options;
  words.insert(words.end(), {"--preview", "notes.txt"});
  show.run(words);
  job.preview = show.output.str();
  job.preview_reports = show.console.reports;
  return job;
}

std::string numbered_lines(int count, std::string_view word = "line") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::string(word) + " " + std::to_string(i) + "\n";
  return text;
}

// The lines of each page that hold text, as the model lays them out.
std::vector<std::vector<std::string>> model_texts(const std::vector<Page>& pages) {
  std::vector<std::vector<std::string>> texts;
  for (const Page& page : pages) {
    texts.emplace_back();
    for (const auto& line : page.lines) {
      std::string text = pages::line_text(line, set_tables());
      if (!text.empty()) texts.back().push_back(std::move(text));
    }
  }
  return texts;
}

// The preview prints each page's rows, a form feed between pages.
std::string preview_of(const std::vector<Page>& pages) {
  std::string text;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) text += '\f';
    for (const std::string& row : pages::page_rows(pages[p], set_tables())) text += row + "\n";
  }
  return text;
}

SheetGeometry sheet_of(bool a4, bool landscape) {
  const double length = a4 ? 3507 * 72.0 / 300 : 3300 * 72.0 / 300;
  const double offset = (a4 ? (landscape ? 59 : 71) : (landscape ? 60 : 75)) * 72.0 / 300;
  return {length, offset};
}

bool have_interpreter() {
  return interpreter_path().has_value();
}

// The pitch a line of fixed-pitch text was printed in: the least step from
// one of its characters to the next; the page's where it has no two.
double pitch_of(const InterpretedLine& line, double page_pitch) {
  double least = 0;
  for (std::size_t i = 1; i < line.glyphs.size(); ++i) {
    const double step = line.glyphs[i].x - line.glyphs[i - 1].x;
    if (step > 0.5 && (least == 0 || step < least)) least = step;
  }
  // The interpreter gives places to the point (across a landscape sheet) or
  // to a tenth of one: a step near the page's pitch, or near a whole number
  // of it (characters apart), is that pitch.
  if (least == 0) return page_pitch;
  const double steps = least / page_pitch;
  return std::abs(steps - std::round(steps)) < 0.1 && steps > 0.5 ? page_pitch : least;
}

// What the interpreter put on paper is what the model (and so the preview)
// shows: the same pages, the same lines with their text, at the same places.
// A line is read in its own pitch: a header and the text under it may have
// two (after a reset in the text, the printer's own).
void expect_interpreter_agrees(const std::vector<Page>& model, const std::string& stream,
                               const SheetGeometry& sheet) {
  if (!have_interpreter()) return;
  const auto printed = interpret(stream, sheet);
  ASSERT_EQ(printed.size(), model.size()) << "pages";
  for (std::size_t p = 0; p < model.size(); ++p) {
    const double page_pitch = 72.0 / model[p].layout.characters_per_inch;
    std::vector<const pages::Line*> lines;
    for (const auto& line : model[p].lines) {
      if (!pages::line_text(line, set_tables()).empty()) lines.push_back(&line);
    }
    ASSERT_EQ(printed[p].lines.size(), lines.size()) << "lines on page " << p + 1;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      SCOPED_TRACE("page " + std::to_string(p + 1) + " line " + std::to_string(l + 1));
      const double pitch = pitch_of(printed[p].lines[l], page_pitch);
      EXPECT_EQ(printed[p].lines[l].text(pitch), pages::line_text(*lines[l], set_tables()));
      EXPECT_NEAR(printed[p].lines[l].baseline, static_cast<double>(lines[l]->baseline) / 100.0,
                  1.0);
    }
  }
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// ---- headers ------------------------------------------------------------

struct HeaderCase {
  const char* name;
  std::vector<std::string> options;
  int lines;
  int lines_per_page;  // the text's, below the header
  int pages;
  bool a4 = false;
  bool landscape = false;
};

class Header : public ::testing::TestWithParam<HeaderCase> {};

// Every page: one bold line with the name, the date and "Page N of M" at the
// right edge, a blank line, then the page's text, which holds two lines less
// than it does without a header.
TEST_P(Header, OnEveryPageWithItsNumberOfAll) {
  const HeaderCase& c = GetParam();
  std::vector<std::string> options = c.options;
  options.push_back("--header");
  const Job job = run_job(numbered_lines(c.lines), options);
  ASSERT_EQ(job.status, 0);
  const auto pages = model_pages(job.stream);
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(c.pages));
  const auto texts = model_texts(pages);
  for (int p = 0; p < c.pages; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const auto& lines = texts[static_cast<std::size_t>(p)];
    const std::string page = "Page " + std::to_string(p + 1) + " of " + std::to_string(c.pages);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("notes.txt ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(kDate), std::string::npos) << lines[0];
    EXPECT_TRUE(ends_with(lines[0], page)) << lines[0];
    const int first = p * c.lines_per_page + 1;
    const int last = std::min(c.lines, first + c.lines_per_page - 1);
    EXPECT_EQ(lines[1], "line " + std::to_string(first));
    EXPECT_EQ(lines.back(), "line " + std::to_string(last));
    EXPECT_EQ(static_cast<int>(lines.size()), last - first + 2);
    // The header's line is two lines above the text's first: itself and a blank.
    const Page& shown = pages[static_cast<std::size_t>(p)];
    const auto& header = shown.lines.front();
    const auto& text = shown.lines[1];
    const std::vector<int> rows = pages::line_rows(shown);
    EXPECT_EQ(rows[1] - rows[0], 2);
    EXPECT_TRUE(header.cells.front().attributes & pages::attribute::kBold);
    EXPECT_FALSE(text.cells.front().attributes & pages::attribute::kBold);
  }
  EXPECT_EQ(job.preview, preview_of(pages));
  expect_interpreter_agrees(pages, job.stream, sheet_of(c.a4, c.landscape));
  if (have_interpreter()) {
    const auto printed = interpret(job.stream, sheet_of(c.a4, c.landscape));
    for (const auto& glyph : printed.front().lines.front().glyphs) {
      EXPECT_NE(glyph.font.find("Bold"), std::string::npos) << glyph.text << " " << glyph.font;
    }
    for (const auto& glyph : printed.front().lines[1].glyphs) {
      EXPECT_EQ(glyph.font.find("Bold"), std::string::npos) << glyph.text << " " << glyph.font;
    }
  }
}

// Letter holds 60 lines at 6 lines per inch, 80 at 8, 45 across; A4 64,
// and 43 across; the header takes two of them.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Header,
    ::testing::Values(HeaderCase{"OnePage", {}, 20, 58, 1}, HeaderCase{"TwoPages", {}, 100, 58, 2},
                      HeaderCase{"FiftyPages", {}, 58 * 49 + 3, 58, 50},
                      HeaderCase{"FillsItsLastPageWhole", {}, 58 * 2, 58, 2},
                      HeaderCase{"EightLinesPerInch", {"--lpi", "8"}, 200, 78, 3},
                      HeaderCase{"Landscape", {"--landscape"}, 100, 43, 3, false, true},
                      HeaderCase{"A4", {"--paper", "a4"}, 130, 62, 3, true},
                      HeaderCase{
                          "A4Landscape", {"--paper", "a4", "--landscape"}, 100, 41, 3, true, true}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Text that cannot be read twice (a pipe) is not counted first: "Page N".
TEST(HeaderOfAStream, SaysStandardInputAndThePageAlone) {
  ProgramHarness h;
  h.files.files["-"] = numbered_lines(70);
  h.files.streams.insert("-");
  ASSERT_EQ(h.run({"--header", "-", "out.pcl"}), 0);
  const auto texts = model_texts(model_pages(h.printed()));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0][0].rfind("standard input ", 0), 0u) << texts[0][0];
  EXPECT_TRUE(ends_with(texts[0][0], " Page 1")) << texts[0][0];
  EXPECT_TRUE(ends_with(texts[1][0], " Page 2")) << texts[1][0];
}

// Codes that move the text, end pages and reset the printer: the pages
// counted first are the pages printed, so the last page says "N of N".
struct CountCase {
  const char* name;
  std::string text;
};

class PagesCountedFirst : public ::testing::TestWithParam<CountCase> {};

TEST_P(PagesCountedFirst, AreThePagesPrinted) {
  const Job job = run_job(GetParam().text, {"--header"});
  ASSERT_EQ(job.status, 0);
  const auto pages = model_pages(job.stream);
  const auto texts = model_texts(pages);
  ASSERT_FALSE(texts.empty());
  for (std::size_t p = 0; p < texts.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    ASSERT_FALSE(texts[p].empty());
    EXPECT_TRUE(ends_with(texts[p][0],
                          "Page " + std::to_string(p + 1) + " of " + std::to_string(texts.size())))
        << texts[p][0];
  }
  EXPECT_EQ(job.preview, preview_of(pages));
  expect_interpreter_agrees(pages, job.stream, sheet_of(false, false));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PagesCountedFirst,
    ::testing::Values(
        CountCase{"FormFeedCodes", "one\n\\FFtwo\nthree\n\\FF\n\\FF\nfour\n"},
        CountCase{"TopMarginCode", "\\MT10" + numbered_lines(120)},
        CountCase{"RowMoves", "first\n\\MR40row forty\n\\MR70at the bottom\nnext\n"},
        CountCase{"ResetInTheText", numbered_lines(30) + "\\Z" + numbered_lines(70)},
        CountCase{"LongLinesAndTabs", std::string(300, 'x') + "\n\ta\tb\n" + numbered_lines(80)},
        CountCase{"PrintersOwnWrap", "\\W" + std::string(250, 'w') + "\n" + numbered_lines(60)},
        CountCase{"LinesPerInchCode", "\\E&l8D" + numbered_lines(100)},
        CountCase{"FontBlockWithAMissingFont",
                  numbered_lines(57) + "\\LOAD\\\ngone.sfp\n\\END\\\n" + numbered_lines(5)}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// ---- line numbers -------------------------------------------------------

// Each line of the file starts with its number in five columns and a blank;
// the rest of a line longer than a piece, and the rows a wrap makes, stand
// under the text with no number; the lines of a soft-font block count.
TEST(LineNumbers, CountTheFilesLinesAfterCutsAndWraps) {
  const std::string words = [] {
    std::string text;
    for (int i = 0; text.size() < 290; ++i) text += "word" + std::to_string(i) + " ";
    return text;
  }();
  const std::string text = "first\n" + std::string(300, 'x') + "\n" + words + "\n" +
                           std::string(130, 'y') + "\n\\LOAD\\\ngone.sfp\n\\END\\\nafter\n";
  {
    SCOPED_TRACE("cut");
    const Job job = run_job(text, {"--line-numbers"});
    const auto pages = model_pages(job.stream);
    const auto texts = model_texts(pages);
    ASSERT_EQ(texts.size(), 1u);
    const std::vector<std::string> expected = {
        "    1 first",
        "    2 " + std::string(90, 'x'),  // the printer cuts at the 96th column
        "      " + std::string(45, 'x'),  // the rest of the 300, past the first 255
        "    3 " + words.substr(0, 90),
        "      " + words.substr(255, 35),
        "    4 " + std::string(90, 'y'),
        "    5",  // the block stands in one row, numbered
        "    8 after"};
    EXPECT_EQ(texts[0], expected);
    EXPECT_EQ(job.preview, preview_of(pages));
    expect_interpreter_agrees(pages, job.stream, sheet_of(false, false));
  }
  {
    SCOPED_TRACE("wrapped");
    const Job job = run_job(text, {"--line-numbers", "--wrap"});
    const auto pages = model_pages(job.stream);
    const auto texts = model_texts(pages);
    ASSERT_EQ(texts.size(), 1u);
    const auto& lines = texts[0];
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "    1 first");
    // Line 2 has no blank: broken at the edge, 90 characters a row.
    EXPECT_EQ(lines[1], "    2 " + std::string(90, 'x'));
    EXPECT_EQ(lines[2], "      " + std::string(90, 'x'));
    EXPECT_EQ(lines[3], "      " + std::string(90, 'x'));
    EXPECT_EQ(lines[4], "      " + std::string(30, 'x'));
    // Line 3's words, at blanks, none cut, in order.
    std::size_t at = 5;
    std::string joined;
    EXPECT_EQ(lines[at].rfind("    3 word0 ", 0), 0u) << lines[at];
    for (; at < lines.size() && (at == 5 || lines[at].rfind("      ", 0) == 0); ++at) {
      EXPECT_LE(lines[at].size(), 96u);
      joined += lines[at].substr(6) + " ";
    }
    EXPECT_EQ(joined, words);
    ASSERT_LT(at + 2, lines.size());
    EXPECT_EQ(lines[at].rfind("    4 ", 0), 0u);
    EXPECT_EQ(lines.back(), "    8 after");
    EXPECT_EQ(job.preview, preview_of(pages));
    expect_interpreter_agrees(pages, job.stream, sheet_of(false, false));
  }
}

// ---- page ranges ----------------------------------------------------------

// Five pages of 60 lines (the last of 30); a soft font is loaded on page 1
// (its block prints as one empty row) and prints two of its characters on
// page 3.
std::string five_pages_with_a_font() {
  std::string text = "\\LOAD\\\nPATH=fonts/\nbox.sfp\n\\END\\\n";
  for (int page = 1; page <= 5; ++page) {
    for (int line = (page == 1 ? 2 : 1); line <= (page == 5 ? 30 : 60); ++line) {
      if (page == 3 && line == 10) {
        text += "in the soft font: \\F1ABAB\\F0 and back\n";
      } else {
        text += "page " + std::to_string(page) + " line " + std::to_string(line) + "\n";
      }
    }
  }
  return text;
}

Files with_the_font() {
  return Files{{{"fonts/box.sfp", bitmap_soft_font()}}, {}};
}

TEST(PageRanges, PagesTwoAndThreeAloneKeepTheFontOfPageOne) {
  const std::string text = five_pages_with_a_font();
  const Job whole = run_job(text, {}, with_the_font());
  const Job ranged = run_job(text, {"--pages", "2-3"}, with_the_font());
  ASSERT_EQ(ranged.status, 0);
  const auto whole_pages = model_pages(whole.stream);
  const auto pages = model_pages(ranged.stream);
  ASSERT_EQ(whole_pages.size(), 5u);
  ASSERT_EQ(pages.size(), 2u);
  const auto texts = model_texts(pages);
  const auto whole_texts = model_texts(whole_pages);
  EXPECT_EQ(texts[0], whole_texts[1]);
  EXPECT_EQ(texts[1], whole_texts[2]);
  // The font block's ID line took a row of page 1: its last line went over.
  EXPECT_EQ(texts[0].front(), "page 1 line 60");
  EXPECT_EQ(texts[1].front(), "page 2 line 60");
  EXPECT_EQ(ranged.preview, preview_of(pages));
  // (The preview shows the soft font's characters by their codes: it knows no
  // font's pictures, so the pages are compared as pictures here.)
  if (!have_interpreter()) {
    GTEST_SKIP() << "PCL interpreter ../shared/tools/gpcl6 not installed: pictures not compared";
  }
  // As pictures: the two pages are pages 2 and 3 of the whole job, the soft
  // font's boxes on page 3 among them; without the font page 3 looks else.
  const auto whole_pictures = interpret_pictures(whole.stream);
  const auto pictures = interpret_pictures(ranged.stream);
  ASSERT_EQ(whole_pictures.size(), 5u);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_TRUE(pictures[0] == whole_pictures[1]);
  EXPECT_TRUE(pictures[1] == whole_pictures[2]);
  // The same text whose page 3 prints its two letters in the printer's font.
  std::string plain_letters = text;
  plain_letters.replace(plain_letters.find("\\F1ABAB\\F0"), 10, "ABAB");
  const auto no_font = interpret_pictures(run_job(plain_letters, {}, with_the_font()).stream);
  ASSERT_EQ(no_font.size(), 5u);
  EXPECT_TRUE(no_font[1] == whole_pictures[1]);
  EXPECT_FALSE(no_font[2] == whole_pictures[2]);
}

struct RangeCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> first_lines;  // of each sheet printed
  int copies = 1;
};

class PageRangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PageRangeTable, OnlyThosePagesReachPaper) {
  const RangeCase& c = GetParam();
  std::string text;
  for (int page = 1; page <= 5; ++page) text += numbered_lines(60, "p" + std::to_string(page));
  const Job job = run_job(text, c.options);
  EXPECT_EQ(job.status, 0);
  const auto pages = model_pages(job.stream);
  const auto texts = model_texts(pages);
  std::vector<std::string> firsts;
  for (const auto& lines : texts) firsts.push_back(lines.empty() ? "" : lines.front());
  EXPECT_EQ(firsts, c.first_lines);
  // Pages were printed, so nothing is said of a range that printed none.
  EXPECT_TRUE(job.reports.empty()) << job.reports.front();
  // The printer makes the copies of each page it gets.
  for (const Page& page : pages) EXPECT_EQ(page.layout.copies, c.copies);
  EXPECT_EQ(job.preview, preview_of(pages));
  expect_interpreter_agrees(pages, job.stream, sheet_of(false, false));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PageRangeTable,
    ::testing::Values(
        RangeCase{"OneAndTheEnd", {"--pages", "1,4-"}, {"p1 1", "p4 1", "p5 1"}},
        RangeCase{"FromTheStart", {"--pages", "-2"}, {"p1 1", "p2 1"}},
        RangeCase{"TheLastPageAlone", {"--pages", "5"}, {"p5 1"}},
        RangeCase{"OverlappingRanges", {"--pages", "2-3,3"}, {"p2 1", "p3 1"}},
        RangeCase{"EachCopyHoldsTheRange", {"--pages", "2,5", "-n", "3"}, {"p2 1", "p5 1"}, 3},
        RangeCase{"WithHeaders",
                  {"--pages", "2", "--header"},
                  {"notes.txt                               2026-01-02 03:04                     "
                   "        Page 2 of 6"}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(PageRanges, BeyondTheEndPrintNothingAndSaySo) {
  const Job job = run_job(numbered_lines(100), {"--pages", "7-9"});
  EXPECT_EQ(job.status, 0);
  EXPECT_TRUE(model_pages(job.stream).empty());
  EXPECT_EQ(job.reports, std::vector<std::string>{
                             "tolvern: no page in 7-9: the text has 2 pages; nothing printed"});
  EXPECT_EQ(job.preview, "");
  if (have_interpreter()) {
    EXPECT_TRUE(interpret(job.stream, sheet_of(false, false)).empty());
  }
}

// ---- two pages on a sheet --------------------------------------------------

// The glyphs of a line on each half of a landscape sheet, as text at a pitch.
std::pair<std::string, std::string> halves(const InterpretedLine& line, double middle,
                                           double pitch) {
  InterpretedLine left{line.baseline, {}};
  InterpretedLine right{line.baseline, {}};
  for (const auto& glyph : line.glyphs) {
    (glyph.x < middle ? left : right).glyphs.push_back(glyph);
  }
  std::string left_text = left.text(pitch);
  std::string right_text = right.text(pitch);
  const auto trim = [](std::string& text) { text.erase(0, text.find_first_not_of(' ')); };
  trim(left_text);
  trim(right_text);
  return {left_text, right_text};
}

struct TwoUpCase {
  const char* name;
  std::vector<std::string> options;
  int lines_per_half;
  bool header;
  bool a4 = false;
};

class TwoUp : public ::testing::TestWithParam<TwoUpCase> {};

// Page 1 on the left half, page 2 on the right, each with the lines a
// portrait page has (66 on letter at 6 lines per inch); a header over each.
TEST_P(TwoUp, PageOneLeftPageTwoRight) {
  const TwoUpCase& c = GetParam();
  std::vector<std::string> options = c.options;
  options.push_back("--two-up");
  const int per_half = c.lines_per_half;
  const Job job = run_job(numbered_lines(2 * per_half + 8), options);
  ASSERT_EQ(job.status, 0);
  const auto pages = model_pages(job.stream);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].layout.landscape);
  EXPECT_EQ(job.preview, preview_of(pages));
  expect_interpreter_agrees(pages, job.stream, sheet_of(c.a4, true));
  // The model's lines: each row holds a line of page 1 and one of page 2.
  const auto texts = model_texts(pages);
  const std::size_t first_row = c.header ? 1 : 0;
  ASSERT_EQ(texts[0].size(), static_cast<std::size_t>(per_half) + first_row);
  for (int row = 0; row < per_half; ++row) {
    const std::string& line = texts[0][first_row + static_cast<std::size_t>(row)];
    const std::string left = "line " + std::to_string(row + 1);
    const std::string right = "line " + std::to_string(row + 1 + per_half);
    EXPECT_NE(line.find(left + " "), std::string::npos) << line;
    EXPECT_TRUE(ends_with(line, right)) << line;
  }
  if (c.header) {
    EXPECT_NE(texts[0][0].find("Page 1 of 3"), std::string::npos) << texts[0][0];
    EXPECT_TRUE(ends_with(texts[0][0], "Page 2 of 3")) << texts[0][0];
  }
  if (!have_interpreter()) return;
  const SheetGeometry sheet = sheet_of(c.a4, true);
  const auto printed = interpret(job.stream, sheet);
  ASSERT_EQ(printed.size(), 2u);
  const double pitch = 72.0 / pages[0].layout.characters_per_inch;
  const double middle = (sheet.sheet_length - 2 * sheet.offset) / 2;
  const auto& lines = printed[0].lines;
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(per_half) + first_row);
  for (int row = 0; row < per_half; ++row) {
    const auto [left, right] =
        halves(lines[first_row + static_cast<std::size_t>(row)], middle, pitch);
    EXPECT_EQ(left, "line " + std::to_string(row + 1));
    EXPECT_EQ(right, "line " + std::to_string(row + 1 + per_half));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TwoUp,
                         ::testing::Values(TwoUpCase{"Letter", {}, 66, false},
                                           TwoUpCase{"LetterWithHeaders", {"--header"}, 64, true},
                                           TwoUpCase{
                                               "EightLinesPerInch", {"--lpi", "8"}, 88, false},
                                           TwoUpCase{"A4", {"--paper", "a4"}, 70, false, true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The text's own left margin counts from its half's edge, on either half.
TEST(TwoUpMargins, ActInsideTheHalf) {
  const std::string text = "\\ML10indented left\n" + numbered_lines(65) + "indented right\n";
  const Job job = run_job(text, {"--two-up"});
  const auto pages = model_pages(job.stream);
  ASSERT_EQ(pages.size(), 1u);
  const auto& first = pages[0].lines.front();
  const std::string row = pages::line_text(first, set_tables());
  const std::size_t left_half = row.find("indented left");
  const std::size_t right_half = row.find("indented right");
  ASSERT_NE(left_half, std::string::npos) << row;
  ASSERT_NE(right_half, std::string::npos) << row;
  // 80 columns and the gutter between the halves' edges.
  EXPECT_EQ(left_half, 4u + 10u);
  EXPECT_EQ(right_half, 92u + 10u);
  expect_interpreter_agrees(pages, job.stream, sheet_of(false, true));
}

// ---- word wrap -------------------------------------------------------------

TEST(WordWrap, BreaksAtTheLastBlankAndKeepsTheCodes) {
  std::string long_line;
  for (int i = 0; long_line.size() < 200; ++i) long_line += "word" + std::to_string(i) + " ";
  long_line.pop_back();
  const std::string text = long_line + "\n\\B" + std::string(150, 'b') + "\\b done\n";
  const Job job = run_job(text, {"--wrap"});
  ASSERT_EQ(job.status, 0);
  const auto pages = model_pages(job.stream);
  const auto texts = model_texts(pages);
  ASSERT_EQ(texts.size(), 1u);
  const auto& lines = texts[0];
  // The words, each whole, 96 columns at most a row.
  std::string joined;
  std::size_t row = 0;
  for (; row < lines.size() && lines[row][0] == 'w'; ++row) {
    EXPECT_LE(lines[row].size(), 96u);
    EXPECT_NE(lines[row].back(), ' ');
    joined += (joined.empty() ? "" : " ") + lines[row];
    if (row + 1 < lines.size() && lines[row + 1][0] == 'w') {
      // The next word would not have fitted.
      const std::string next = lines[row + 1].substr(0, lines[row + 1].find(' '));
      EXPECT_GT(lines[row].size() + 1 + next.size(), 96u);
    }
  }
  EXPECT_EQ(joined, long_line);
  EXPECT_GE(row, 2u);
  // No blank in 150 b's: broken at the edge; the bold goes on across it.
  ASSERT_EQ(lines.size(), row + 2);
  EXPECT_EQ(lines[row], std::string(96, 'b'));
  EXPECT_EQ(lines[row + 1], std::string(54, 'b') + " done");
  const auto& second = pages[0].lines[row + 1];
  EXPECT_TRUE(second.cells.front().attributes & pages::attribute::kBold);
  EXPECT_FALSE(second.cells.back().attributes & pages::attribute::kBold);
  for (const auto& line : pages[0].lines) EXPECT_EQ(line.cut_count, 0);
  EXPECT_EQ(job.preview, preview_of(pages));
  EXPECT_EQ(job.preview_reports,
            std::vector<std::string>{"tolvern: 1 page, " + std::to_string(lines.size()) +
                                     " lines, 2 lines wrapped"});
  expect_interpreter_agrees(pages, job.stream, sheet_of(false, false));
}

// ---- none of them ------------------------------------------------------------

// Each listing off, in the configuration's own words, prints what no listing
// does; so does a range of every page, which goes through the listing.
TEST(ListingsOff, PrintTheSameStream) {
  const std::string text = numbered_lines(70) + std::string(120, 'z') + "\n\\FFnext\n";
  const Job plain = run_job(text, {});
  ProgramHarness h;
  h.files.files["notes.txt"] = text;
  ASSERT_EQ(read_configuration_text(
                "header = off\nline-numbers = no\ntwo-up = false\nwrap = off\npages = 1-\n",
                "t.conf", h.configuration),
            std::nullopt);
  EXPECT_FALSE(h.configuration.settings.pages.every_page());
  ASSERT_EQ(h.run({"notes.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(), plain.stream);
}

}  // namespace
}  // namespace tolvern::testing
