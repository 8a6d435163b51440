// The page model against what a PCL interpreter puts on paper: Tolvern's own
// streams (the job run with an in-memory printer), page by page and line by
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "menu/setup_sequence.h"
#include "pages/page_model.h"
#include "pages/page_text.h"
#include "pages/paper.h"
#include "support/interpreter_pages.h"
#include "support/model_pages.h"
#include "support/program_harness.h"
#include "support/set_tables.h"

namespace tolvern::testing {
namespace {

using pages::Page;

// The literal is split because "E" is a hex digit and would otherwise be read as part of the
// escape before it.
const std::string kReset =
    "\x1b*c0F\x1b"
    "E";

// The code is recorded last, from the orientation just set; the set-up sequence takes its
// orientation from that code. Use a capital "L" for landscape, because JobDocument compares with
// it when it chooses the sheet.
JobSettings settings_of(std::string size, std::string orientation, std::string lpi,
                        std::string copies = "1") {
  JobSettings s;
  s.page_size = std::move(size);
  s.orientation = std::move(orientation);
  s.lines_per_inch = std::move(lpi);
  s.copies = std::move(copies);
  record_orientation_code(s);
  return s;
}

// The stream the job sends for TEXT with these settings: the job itself runs
// with the defaults, and its set-up sequence is replaced by the one the
// settings give.
std::string job_stream(const std::string& text, const JobSettings& settings) {
  ProgramHarness h;
  h.files.files["in.txt"] = text;
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  std::string stream = h.printed();
  // This has to match what the job sends with its defaults, byte for byte: its length decides
  // where the stream is cut. The check reports a change in the job's start, which would otherwise
  // put the cut in the wrong place.
  const std::string start = kReset + build_setup_sequence(settings_of("2", "P", "6"));
  EXPECT_EQ(stream.substr(0, start.size()), start);
  return kReset + build_setup_sequence(settings) + stream.substr(start.size());
}

std::string numbered_lines(int count, int width = 0) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    std::string line = "line " + std::to_string(i);
    while (static_cast<int>(line.size()) < width) line += static_cast<char>('a' + line.size() % 26);
    text += line + "\n";
  }
  return text;
}

// The paper's geometry in points, as the interpreter's coordinates need it.
SheetGeometry sheet_of(const std::string& size, bool landscape) {
  const pages::Paper paper = pages::paper_for_code(std::stoi(size)).value();
  constexpr double kPoints = 72.0 / static_cast<double>(pages::kInch);
  return {
      static_cast<double>(paper.length) * kPoints,
      static_cast<double>(landscape ? paper.landscape_offset : paper.portrait_offset) * kPoints};
}

void expect_same_as_interpreter(const std::vector<Page>& model, const std::string& stream,
                                const SheetGeometry& sheet) {
  if (!interpreter_path()) {
    GTEST_SKIP() << "PCL interpreter ../shared/tools/gpcl6 not installed: pages not compared";
  }
  const auto printed = interpret(stream, sheet);
  ASSERT_EQ(model.size(), printed.size()) << "page count";
  for (std::size_t p = 0; p < model.size(); ++p) {
    const double pitch = 72.0 / model[p].layout.characters_per_inch;
    std::vector<const pages::Line*> lines;
    for (const auto& line : model[p].lines) {
      if (!pages::line_text(line, set_tables()).empty()) lines.push_back(&line);
    }
    ASSERT_EQ(lines.size(), printed[p].lines.size()) << "lines on page " << p + 1;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      SCOPED_TRACE("page " + std::to_string(p + 1) + " line " + std::to_string(l + 1));
      EXPECT_EQ(pages::line_text(*lines[l], set_tables()), printed[p].lines[l].text(pitch));
      EXPECT_NEAR(static_cast<double>(lines[l]->baseline) / 100.0, printed[p].lines[l].baseline,
                  1.0);
    }
  }
}

// Empty lines count here, unlike in the comparison with the interpreter: a page that starts with a
// blank line and then has "four" counts 2, and a page ejected with nothing on it counts 0.
std::vector<int> lines_per_page(const std::vector<Page>& pages) {
  std::vector<int> counts;
  for (const auto& page : pages) counts.push_back(static_cast<int>(page.lines.size()));
  return counts;
}

struct DocumentCase {
  const char* name;
  std::string text;
  JobSettings settings;
  std::vector<int> lines_per_page;
  int lines_cut = 0;
  int cut_column = -1;
  // The interpreter knows most of PCL's sizes, but not A5 and JIS B5: it
  // prints those on letter, where a printer takes the size.
  bool interpreter_has_the_size = true;
};

class JobDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(JobDocument, PagesAsTheInterpreterPrintsThem) {
  const DocumentCase& c = GetParam();
  const std::string stream = job_stream(c.text, c.settings);
  const auto pages = model_pages(stream);
  EXPECT_EQ(lines_per_page(pages), c.lines_per_page);
  int cut = 0;
  for (const auto& page : pages) {
    for (const auto& line : page.lines) {
      if (line.cut_count == 0) continue;
      ++cut;
      EXPECT_EQ(line.cut_column, c.cut_column);
    }
  }
  EXPECT_EQ(cut, c.lines_cut);
  if (!c.interpreter_has_the_size) {
    GTEST_SKIP() << "the PCL interpreter has no page size " << c.settings.page_size
                 << ": the model's pages not compared with it";
  }
  expect_same_as_interpreter(pages, stream,
                             sheet_of(c.settings.page_size, c.settings.orientation == "L"));
}

// These are also the settings whose sequence job_stream cuts off, so with kLetter the stream comes
// back just as the job sent it.
const JobSettings kLetter = settings_of("2", "P", "6");

// "abc\MR16def" goes back to the first row ("\MR1" and a "6"), so "6def"
// lands on "first" and the next line on "abc"; "\MT7" sets a top margin in
// mid-page, which moves no line.
const std::string kOverprinted =
    "first\r\nabc\\MR16def\r\nnext one\r\n\r\nalpha line\r\nbeta line\r\n\\MT7\r\n"
    "gamma line\r\n\\MT7\r\ndelta line\r\nlast\r\n";

// lp's pitch and page margins in points: 10 characters per inch, 1.25 inch
// left (column 10 of the logical page, which starts 1/4 inch in), 1.5 inch
// right (the last column 66), 1 inch at the top (6 lines) and 1.5 inch at
// the bottom (text to 9.5 inch: 51 lines).
JobSettings with_margins(JobSettings settings, int pitch_hundredths) {
  settings.pitch_hundredths = pitch_hundredths;
  settings.margins = {90, 108, 72, 108};
  return settings;
}

// Lines per page from the text area: the page's length less the half-inch
// top margin and half an inch at the bottom, in lines of the spacing in force.
INSTANTIATE_TEST_SUITE_P(
    Layouts, JobDocument,
    ::testing::Values(
        DocumentCase{"Defaults", numbered_lines(130), kLetter, {60, 60, 10}},
        DocumentCase{
            "EightLinesPerInch", numbered_lines(170), settings_of("2", "P", "8"), {80, 80, 10}},
        DocumentCase{"Landscape", numbered_lines(100), settings_of("2", "L", "6"), {45, 45, 10}},
        DocumentCase{"A4", numbered_lines(130), settings_of("26", "P", "6"), {64, 64, 2}},
        DocumentCase{"A4LandscapeEightLinesThreeCopies",
                     numbered_lines(130),
                     settings_of("26", "L", "8", "3"),
                     {58, 58, 14}},
        DocumentCase{"Legal", numbered_lines(90), settings_of("3", "P", "6"), {78, 12}},
        DocumentCase{"Ledger", numbered_lines(130), settings_of("6", "P", "6"), {96, 34}},
        DocumentCase{
            "LedgerLandscape8", numbered_lines(130), settings_of("6", "L", "8"), {80, 50}, 0, -1},
        DocumentCase{"A3", numbered_lines(130), settings_of("27", "P", "6"), {93, 37}},
        // 16.14 inches of logical page at 12 characters per inch.
        DocumentCase{"A3LandscapeHolds194Columns",
                     numbered_lines(2, 200),
                     settings_of("27", "L", "6"),
                     {2},
                     2,
                     194},
        DocumentCase{"IsoB5", numbered_lines(130), settings_of("100", "P", "6"), {53, 53, 24}},
        DocumentCase{
            "IsoB5Landscape8", numbered_lines(130), settings_of("100", "L", "8"), {47, 47, 36}},
        DocumentCase{
            "A5", numbered_lines(100), settings_of("25", "P", "6"), {43, 43, 14}, 0, -1, false},
        DocumentCase{
            "JisB5", numbered_lines(100), settings_of("45", "P", "8"), {73, 27}, 0, -1, false},
        // 96 columns at 12 characters per inch fill the 8-inch logical page;
        // a character that begins before the edge is printed whole.
        DocumentCase{"LongLinesCut", numbered_lines(4, 132) + "short\n", kLetter, {5}, 4, 96},
        DocumentCase{"LineOfExactlyTheWidth", numbered_lines(1, 96), kLetter, {1}},
        DocumentCase{"LandscapeHolds128Columns",
                     numbered_lines(2, 140),
                     settings_of("2", "L", "6"),
                     {2},
                     2,
                     128},
        DocumentCase{"WrapOnCarriesTheRestOver",
                     "\\W" + std::string(200, 'w') + "\\wafter\n" + numbered_lines(1, 100),
                     kLetter,
                     {4},
                     1,
                     96},
        DocumentCase{"FormFeedCode", "one\n\\FFtwo\nthree\n\\FF\nfour\n", kLetter, {1, 2, 2}},
        DocumentCase{"TopMarginFromTheNextPage", "\\MT3" + numbered_lines(100), kLetter, {60, 40}},
        DocumentCase{"RowMove", "first\n\\MR40row forty\nnext\n", kLetter, {3}},
        DocumentCase{
            "RowMovePastTheEndStaysOnThePage", "\\MR70at the bottom\nnext\n", kLetter, {1, 1}},
        DocumentCase{
            "LeftMargin", "\\ML10" + numbered_lines(2, 100) + "\\ML0back\n", kLetter, {3}, 2, 96},
        DocumentCase{"BoldKeepsTheTwelvePitch",
                     "\\Bbold " + numbered_lines(1, 120) + "\\b\n",
                     kLetter,
                     {1},
                     1,
                     96},
        DocumentCase{
            "ResetBackToTenPitch", "before\n\\Z" + numbered_lines(2, 100), kLetter, {1, 2}, 2, 80},
        DocumentCase{"BareEscapeCommand", "\\E&d0Dunderlined\\u\n", kLetter, {1}},
        DocumentCase{"TabsEveryEightColumns", "a\tb\tc\n", kLetter, {1}},
        DocumentCase{"PerforationSkipCode", "\\SP" + numbered_lines(61), kLetter, {60, 1}},
        DocumentCase{"PitchAndMarginsInPoints",
                     numbered_lines(60, 120),
                     with_margins(kLetter, 1000),
                     {51, 9},
                     60,
                     67},
        // A4 across is 8.27 inch: text to 6.77 inch below the top, 46 lines
        // after the 8 of the top margin; the logical page starts 0.2 inch in,
        // so the columns run from 18 to 165.
        DocumentCase{"MarginsInLandscapeAtEightLines",
                     numbered_lines(60, 160),
                     with_margins(settings_of("26", "L", "8"), 1667),
                     {46, 14},
                     60,
                     166},
        // Text on a row that holds text already, and a right or top margin
        // code in mid-page: every line where the interpreter puts it.
        DocumentCase{"OverprintedRows", kOverprinted, kLetter, {7}},
        DocumentCase{"LineSpacingChangedInMidPage",
                     numbered_lines(30) + "\\E&l8D\n" + numbered_lines(80),
                     kLetter,
                     {69, 41}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// These lines go to the model without passing through the job, which would turn a line feed into
// CR LF, so they carry both themselves.
std::string lines_text(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "row " + std::to_string(i) + "\r\n";
  return text;
}

// landscape picks the sheet's geometry for reading the interpreter's output and does not alter the
// stream; it has to agree with the orientation command in it.
struct StreamCase {
  const char* name;
  std::string stream;
  std::vector<int> lines_per_page;
  bool landscape = false;
};

class RawStream : public ::testing::TestWithParam<StreamCase> {};

// Landscape letter has 7.5 inches of text: 70 lines split as 60 and 10 at 8 lines per inch, but as
// 45 and 25 when the orientation command comes later and puts the spacing back to 6. With the
// perforation skip off, just the top half inch is lost, and 10.5 inches hold 63 lines.
TEST_P(RawStream, PagesAsTheInterpreterPrintsThem) {
  const auto pages = model_pages(GetParam().stream);
  EXPECT_EQ(lines_per_page(pages), GetParam().lines_per_page);
  expect_same_as_interpreter(pages, GetParam().stream, sheet_of("2", GetParam().landscape));
}

// Kept apart from the text that follows, so that a digit such as the 9 of the clear-margins
// command is not read into the hex escape.
const std::string kEsc = "\x1b";

// Both orders of the set-up sequence: an orientation change resets the line
// spacing and the HMI, a font selection resets the HMI.
INSTANTIATE_TEST_SUITE_P(
    Commands, RawStream,
    ::testing::Values(
        StreamCase{
            "LandscapeEightLpiVmiAfterOrientation",
            kReset + kEsc + "&l2a1o6c66p0h1X" + kEsc + "(s12H" + kEsc + "&k10H" + lines_text(70),
            {60, 10},
            true},
        StreamCase{"LandscapeEightLpiVmiBeforeOrientationPrintsAtSix",
                   kReset + kEsc + "&k10H" + kEsc + "&l2a6c1o66p0h1X" + lines_text(70),
                   {45, 25},
                   true},
        StreamCase{
            "PerforationSkipOffUsesTheWholePage", kReset + kEsc + "&l0L" + lines_text(70), {63, 7}},
        StreamCase{"TextLength", kReset + kEsc + "&l20F" + lines_text(30), {20, 10}},
        StreamCase{"LinesPerInchCommand", kReset + kEsc + "&l8D" + lines_text(90), {80, 10}},
        StreamCase{"RightMarginCutsAtItsColumn",
                   kReset + kEsc + "&a19M" + std::string(30, 'r') + "\r\n",
                   {1}},
        StreamCase{"ClearMargins",
                   kReset + kEsc + "&a9M" + kEsc + "9" + std::string(30, 'c') + "\r\n",
                   {1}},
        StreamCase{"ColumnAndDecipointMoves",
                   kReset + "a" + kEsc + "&a20C" + "b" + kEsc + "&a+720H" + "c\r\n",
                   {1}},
        StreamCase{"HalfLineFeedAndRelativeRows",
                   kReset + "one" + kEsc + "=two\r\n" + kEsc + "&a+3Rthree\r\n",
                   {3}},
        StreamCase{"RelativeRowsGoOnToTheNextPage", kReset + "a" + kEsc + "&a+100Rb\r\n", {1, 1}},
        StreamCase{"RelativeRowsStopAtThePageAfterTheNext",
                   kReset + "a" + kEsc + "&a+30000Rb\r\n",
                   {1, 0, 1}},
        StreamCase{"SoftFontDataIsNoText",
                   kReset + kEsc + "*c3D" + kEsc + ")s8W" +
                       std::string("\r\n\f\x1b"
                                   "E abc",
                                   8) +
                       "text\r\n",
                   {1}},
        StreamCase{"FormFeedOnEmptyPageEjectsIt", kReset + "a\r\n\f\f" + "b\r\n", {1, 0, 1}},
        StreamCase{"PitchCommandSetsHmi",
                   kReset + kEsc + "(s16.67H" + std::string(140, 'p') + "\r\n",
                   {1}},
        StreamCase{"OverstrikeAfterCarriageReturn", kReset + "abc\r___\r\n", {1}},
        // A job wrapped in PJL: the PJL lines put nothing on paper, and the
        // job prints as it does bare.
        StreamCase{"PjlWrappedJob",
                   kEsc +
                       "%-12345X@PJL\n@PJL JOB NAME=\"a.txt\" DISPLAY=\"a.txt\"\n"
                       "@PJL USTATUS JOB=ON\n@PJL INFO PAGECOUNT\n@PJL ENTER LANGUAGE=PCL\n" +
                       kReset + lines_text(70) + "\f\r\n" + kEsc +
                       "%-12345X@PJL EOJ NAME=\"a.txt\"\n" + kEsc + "%-12345X",
                   {60, 10}},
        StreamCase{"BareJob", kReset + lines_text(70) + "\f\r\n", {60, 10}},
        // After the exit, a line that is no PJL is read as PCL again.
        StreamCase{"PjlLinesUntilOneIsNone",
                   kEsc + "%-12345X@PJL\r\n@PJL COMMENT x\r\n" + kReset + "text\r\n",
                   {1}},
        StreamCase{"ZeroLinesPerInchIsTwelve", kReset + kEsc + "&l0D" + lines_text(130), {120, 10}},
        StreamCase{"FormFeedReturnsTheCarriageUnderLineTermination2",
                   kReset + kEsc + "&k2Gabc\fx\r\n",
                   {1, 1}},
        StreamCase{"FormFeedKeepsTheColumnOtherwise", kReset + "abc\fx\r\n", {1, 1}},
        // The first line would stand below the page: it stands at its bottom
        // edge, the next ones below it, as the interpreter has them.
        StreamCase{"TopMarginOfThePageLength", kReset + kEsc + "&l66E" + lines_text(3), {1, 1, 1}},
        // A character at the bottom edge marks no page: the end of the stream
        // does not print it.
        StreamCase{"TextAtTheBottomEdgeEndsNoPage",
                   kReset + "a\f" + kEsc + "&l0E" + kEsc + "*p3300Yx",
                   {1}},
        StreamCase{"TabAtTheStartOfALine", kReset + "\tx\r\n\t\ty\r\n", {2}},
        // Blanks before the change, so that the line reads in one pitch.
        StreamCase{
            "TabAfterAPitchChangeInTheLine", kReset + "  " + kEsc + "&k6H" + "cd\tx\r\n", {1}},
        // SO sets the text in the secondary font, at its pitch; SI goes back
        // to the primary one and takes the HMI from it again, over one set
        // with ESC "&k#H". A change to the font not in use leaves the HMI.
        StreamCase{"ShiftOutPrintsInTheSecondaryFont",
                   kReset + kEsc + ")s16.67H\x0e" + std::string(120, 's') + "\r\n\f",
                   {1}},
        StreamCase{"ShiftInTakesTheHmiFromThePrimaryFont",
                   kReset + kEsc + "&k20H\x0f" + std::string(30, 'p') + "\r\n\f",
                   {1}},
        StreamCase{"SecondaryFontChosenWhileThePrimaryPrintsKeepsTheHmi",
                   kReset + kEsc + "&k20H" + kEsc + ")s16.67H" + std::string(30, 'k') + "\r\n\f",
                   {1}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The codes take no cell of their own, so cells 0 to 5 are the letters a to f, with bold,
// underline and italic on b, d and f.
TEST(PageModel, AttributesFollowTheCodes) {
  const auto pages = model_pages(job_stream("a\\Bb\\bc\\Ud\\ue\\If\\i\n\\Pprop\\p\n", kLetter));
  ASSERT_EQ(pages.size(), 1u);
  // The checks on sizes before and after this stop the test before a missing page or cell is
  // indexed.
  const auto& cells = pages[0].lines[0].cells;
  ASSERT_GE(cells.size(), 6u);
  const std::vector<std::uint8_t> expected = {
      0, pages::attribute::kBold, 0, pages::attribute::kUnderline, 0, pages::attribute::kItalic};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(cells[i].attributes, expected[i]) << i;
  // Proportional text has no fixed columns. It marks its own cells and the page as approximate;
  // the mask ignores other attributes the cell may have.
  EXPECT_TRUE(pages[0].approximate);
  EXPECT_EQ(pages[0].lines[1].cells[0].attributes & pages::attribute::kApproximate,
            pages::attribute::kApproximate);
}

// Text in the symbol sets: each character read in the set in force, PC-8
// after a reset (the set the converter takes a printer to be in), with the
// symbol sets' table the converter uses.
struct TextCase {
  const char* name;
  std::string stream;
  std::string text;  // of the first line, as the preview shows it
  // The interpreter's fonts hold the Latin scripts only: for Cyrillic and
  // Greek text the model is checked alone.
  bool interpreter_has_the_glyphs = true;
};

class TextInSets : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextInSets, ShowsWhatThePaperShows) {
  const TextCase& c = GetParam();
  const auto pages = model_pages(c.stream);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_FALSE(pages[0].lines.empty());
  EXPECT_EQ(pages::line_text(pages[0].lines[0], set_tables()), c.text);
  if (!c.interpreter_has_the_glyphs) {
    GTEST_SKIP() << "the PCL interpreter's fonts lack these glyphs: the model checked alone";
  }
  expect_same_as_interpreter(pages, c.stream, sheet_of("2", false));
}

INSTANTIATE_TEST_SUITE_P(
    SymbolSets, TextInSets,
    ::testing::Values(TextCase{"PcEightAfterTheReset", kReset + "Caf\x82 \x9A\r\n", "Café Ü"},
                      TextCase{"RomanEight", kReset + kEsc + "(8UCaf\xC5 \xDB\r\n", "Café Ü"},
                      TextCase{"IsoLatinOne", kReset + kEsc + "(0NCaf\xE9\r\n", "Café"},
                      TextCase{"WindowsLatinOneAboveTheControls",
                               kReset + kEsc + "(19U\x80 \x93q\x94\r\n", "€ “q”"},
                      TextCase{"WindowsLatinTwo", kReset + kEsc + "(9E\x8A\xE8\r\n", "Šč"},
                      TextCase{"WindowsCyrillic",
                               kReset + kEsc + "(9R\xC7\xE4\xF0\xE0\xE2\xF1\xF2\xE2\xF3\xE9\r\n",
                               "Здравствуй", false},
                      TextCase{"IsoGreek", kReset + kEsc + "(12N\xEB\xFC\xE3\xEF\xF2\r\n", "λόγος",
                               false},
                      // PC-8 prints its arrows and signs at codes below 32; BEL and VT
                      // print nothing and take no room.
                      TextCase{"PcEightArrows", kReset + "\x1A\x18\x19\x1D\x01\x7F\r\n", "→↑↓↔☺⌂"},
                      TextCase{"PcEightBellAndVerticalTabTakeNoRoom",
                               kReset + "a\x07"
                                        "b\x0B"
                                        "c\r\n",
                               "abc"},
                      // Outside the PC sets those codes print nothing, and neither do the
                      // codes a set leaves empty.
                      TextCase{"RomanEightPrintsNoArrow",
                               kReset + kEsc +
                                   "(8Ua\x1A"
                                   "b\x80"
                                   "c\r\n",
                               "abc"},
                      // Transparent data prints the signs at the codes a printer acts on.
                      TextCase{"TransparentSigns", kReset + kEsc + "&p3X\x07\x0D\x0Ax\r\n", "•♪◙x"},
                      // The secondary font's set, between SO and SI.
                      TextCase{"ShiftOutToTheSecondarySet",
                               kReset + kEsc + ")8U" + "\x0E\xC5\x0F\x82\r\n", "éé"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// After a reset a printer takes the symbol set of its control panel (set
// here with PJL, as a printer's default is). The job names the set of the
// first character it converts, again after a reset in the text, so the text
// prints the same whatever the panel holds, and as the preview shows it.
class SetOnThePanel : public ::testing::TestWithParam<const char*> {};

TEST_P(SetOnThePanel, TextPrintsAsThePreviewShowsIt) {
  const std::string job = job_stream("Caf\xC3\xA9 \xC3\x9C\n\\Z\xC3\xA9t\xC3\xA9\n", kLetter);
  const auto pages = model_pages(job);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages::line_text(pages[0].lines[0], set_tables()), "Café Ü");
  EXPECT_EQ(pages::line_text(pages[1].lines[0], set_tables()), "été");
  const std::string panel =
      kEsc + "%-12345X@PJL SET SYMSET=" + GetParam() + "\n@PJL ENTER LANGUAGE=PCL\n";
  expect_same_as_interpreter(pages, panel + job, sheet_of("2", false));
}

INSTANTIATE_TEST_SUITE_P(Panels, SetOnThePanel, ::testing::Values("PC8", "ROMAN8", "ISOL1"));

// The one table of which codes print in which set agrees with the
// interpreter: every code between two bars takes room on the paper where the
// table has it print, and none where it does not. (Cyrillic and Greek are
// left out: the interpreter's fonts hold no glyph there to take room.)
TEST(SymbolSetTable, EveryCodeTakesRoomWhereThePrinterPrintsIt) {
  if (!interpreter_path()) {
    GTEST_SKIP() << "PCL interpreter ../shared/tools/gpcl6 not installed: codes not compared";
  }
  using charsets::SymbolSet;
  for (const SymbolSet set :
       {SymbolSet::Pc8, SymbolSet::Roman8, SymbolSet::IsoLatin1, SymbolSet::WindowsLatin1,
        SymbolSet::IsoLatin2, SymbolSet::WindowsLatin2, SymbolSet::Pc852, SymbolSet::Pc850,
        SymbolSet::IsoLatin5, SymbolSet::WindowsTurkish}) {
    SCOPED_TRACE(std::string(charsets::info(set).name));
    std::string stream = kReset + kEsc + "(" + std::string(charsets::info(set).id);
    std::vector<int> codes;
    for (int code = 1; code < 256; ++code) {
      // The codes the printer acts on in every set, and ESC.
      if ((code >= 8 && code <= 10) || (code >= 12 && code <= 15) || code == 27) continue;
      codes.push_back(code);
      stream += std::string("|") + static_cast<char>(code) + "|\r\n";
    }
    const auto printed = interpret(stream, sheet_of("2", false));
    std::vector<const InterpretedLine*> lines;
    for (const auto& page : printed) {
      for (const auto& line : page.lines) lines.push_back(&line);
    }
    ASSERT_EQ(lines.size(), codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto& glyphs = lines[i]->glyphs;
      ASSERT_GE(glyphs.size(), 2u) << "code " << codes[i];
      const double pitch = 7.2;  // 10 characters per inch
      const bool took_room = glyphs.back().x - glyphs.front().x > 1.5 * pitch;
      const bool prints = set_tables().printed(set, static_cast<std::uint8_t>(codes[i])) != 0;
      EXPECT_EQ(took_room, prints) << "code " << codes[i];
    }
  }
}

// The preview keeps every line on its row, in order, and a character over
// another is shown, marked: "abc" under "next one" is not lost.
TEST(PageRows, OverprintedRowsKeepBothAndTheirOrder) {
  const auto pages = model_pages(job_stream(kOverprinted, kLetter));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages::page_rows(pages[0], set_tables()),
            (std::vector<std::string>{"fir6def", "next one", "", "alpha line", "beta line", "",
                                      "gamma line", "", "delta line", "last"}));
  const auto rows = pages::page_cell_rows(pages[0]);
  ASSERT_GE(rows.size(), 2u);
  const auto overprinted = [](const pages::RowCells& row) {
    std::string marks;
    for (const auto& cell : row.cells) {
      marks += (cell.attributes & pages::attribute::kOverprinted) ? 'o' : '.';
    }
    return marks;
  };
  EXPECT_EQ(overprinted(rows[0]), "...oo..");   // "6" over "s", "d" over "t"
  EXPECT_EQ(overprinted(rows[1]), "ooo.....");  // "nex" over "abc"
}

// A change of the line spacing in mid-page leaves no gap: the line of the
// command (empty on paper) takes one row, and the next line follows it.
TEST(PageRows, LineSpacingChangedInMidPageLeavesNoGap) {
  const auto pages =
      model_pages(job_stream(numbered_lines(30) + "\\E&l8D\n" + numbered_lines(80), kLetter));
  ASSERT_FALSE(pages.empty());
  const auto rows = pages::page_rows(pages[0], set_tables());
  const auto at = std::find(rows.begin(), rows.end(), "line 30");
  ASSERT_NE(at, rows.end());
  ASSERT_GE(rows.end() - at, 3);
  EXPECT_EQ(*(at + 1), "");
  EXPECT_EQ(*(at + 2), "line 1");  // the second run of numbered lines starts again at 1
  EXPECT_EQ(rows.size(), 70u);
}

TEST(PageModel, SymbolSetOfEachCharacter) {
  const auto pages = model_pages(kReset + kEsc + "(10U\xC9" + kEsc + "(0N\xE9\r\n");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages::line_text(pages[0].lines[0], set_tables()), "╔é");
}

// Three copies give one page in the model, with the number kept in its layout.
TEST(PageModel, LayoutOfThePage) {
  const auto pages = model_pages(job_stream("x\n", settings_of("26", "L", "8", "3")));
  ASSERT_EQ(pages.size(), 1u);
  const auto& layout = pages[0].layout;
  EXPECT_EQ(layout.paper, "A4");
  EXPECT_TRUE(layout.landscape);
  EXPECT_DOUBLE_EQ(layout.lines_per_inch, 8);
  EXPECT_DOUBLE_EQ(layout.characters_per_inch, 12);
  EXPECT_EQ(layout.copies, 3);
}

// Fed in pieces of every size, the stream gives the same pages: a command
// may be split anywhere between two writes.
TEST(PageModel, SamePagesWhateverThePieces) {
  const std::string stream =
      job_stream("\\Bbold\\b \\MT3\\ML4" + numbered_lines(70, 100) + "\\FF\\MR5x\n", kLetter);
  const auto whole = model_pages(stream);
  for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) {
    CollectedPages sink;
    pages::PageModel model(sink, {}, set_tables());
    for (std::size_t at = 0; at < stream.size(); at += piece) model.feed(stream.substr(at, piece));
    model.finish();
    ASSERT_EQ(sink.pages.size(), whole.size()) << piece;
    for (std::size_t p = 0; p < whole.size(); ++p) {
      EXPECT_EQ(page_rows(sink.pages[p], set_tables()), page_rows(whole[p], set_tables())) << piece;
    }
  }
}

// A page laid out again from a checkpoint is the page of the first pass;
// with a checkpoint every few pages, the pages after one follow from it.
TEST(PageModel, CheckpointsLayPagesOutAgain) {
  const std::string stream =
      job_stream("\\MT2" + numbered_lines(200, 110) + "\\FFlast\n", settings_of("2", "P", "8"));
  const auto whole = model_pages(stream);
  ASSERT_EQ(whole.size(), 4u);
  for (const int every : {1, 3}) {
    CollectedPages counted;
    pages::PageModel counting(
        counted, {.keep_cells = false, .keep_checkpoints = true, .checkpoint_every = every},
        set_tables());
    counting.feed(stream);
    counting.finish();
    ASSERT_EQ(counting.checkpoints().size(), every == 1 ? 4u : 2u) << every;
    EXPECT_EQ(counting.summary().pages, static_cast<int>(whole.size()));
    for (const auto& checkpoint : counting.checkpoints()) {
      CollectedPages again;
      pages::PageModel model(again, {}, set_tables(), checkpoint);
      model.feed(std::string_view(stream).substr(checkpoint.offset));
      model.finish();
      ASSERT_EQ(again.pages.size(), whole.size() - static_cast<std::size_t>(checkpoint.page - 1));
      for (const auto& page : again.pages) {
        EXPECT_EQ(page_rows(page, set_tables()),
                  page_rows(whole[static_cast<std::size_t>(page.number - 1)], set_tables()))
            << "page " << page.number << " from the checkpoint of page " << checkpoint.page;
      }
    }
  }
}

struct CheckpointCase {
  const char* name;
  std::string stream;
  int pages;
};

class CheckpointStream : public ::testing::TestWithParam<CheckpointCase> {};

// The preview lays a page out again from the last checkpoint at or before
// it: the page of the first pass, even when transparent data marks it
// before any text or control code comes.
TEST_P(CheckpointStream, EveryPageFromTheCheckpointBeforeIt) {
  const std::string& stream = GetParam().stream;
  const auto whole = model_pages(stream);
  ASSERT_EQ(static_cast<int>(whole.size()), GetParam().pages);
  for (const int every : {1, 2}) {
    CollectedPages counted;
    pages::PageModel counting(
        counted, {.keep_cells = false, .keep_checkpoints = true, .checkpoint_every = every},
        set_tables());
    counting.feed(stream);
    counting.finish();
    for (const Page& page : whole) {
      const pages::Checkpoint* from = nullptr;
      for (const auto& checkpoint : counting.checkpoints()) {
        if (checkpoint.page <= page.number) from = &checkpoint;
      }
      ASSERT_NE(from, nullptr) << "page " << page.number;
      CollectedPages again;
      pages::PageModel model(again, {}, set_tables(), *from);
      model.feed(std::string_view(stream).substr(from->offset));
      model.finish();
      const auto number = static_cast<std::size_t>(page.number - from->page);
      ASSERT_LT(number, again.pages.size()) << "page " << page.number << ", every " << every;
      EXPECT_EQ(page_rows(again.pages[number], set_tables()), page_rows(page, set_tables()))
          << "page " << page.number << ", every " << every;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, CheckpointStream,
    ::testing::Values(
        CheckpointCase{"TransparentDataFirst", kEsc + "&p5Xfirst\r\nline two\r\n\fsecond\r\n", 2},
        CheckpointCase{
            "TransparentDataStartsAPage",
            kReset + "one\r\n\f" + kEsc + "&p3Xtwo\r\nrest\r\n\fthree\r\n" + kEsc + "&p4Xfour\f",
            3},
        CheckpointCase{"CommandsBeforeTheText",
                       kEsc + "&l1O" + kEsc + "&a5Lfirst\r\n\f" + kEsc + "&l0O" + "second\r\n", 2}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(PageModel, SummaryCountsLinesAndCuts) {
  CollectedPages sink;
  pages::PageModel model(sink, {.keep_cells = false}, set_tables());
  model.feed(job_stream(numbered_lines(126) + numbered_lines(4, 130), kLetter));
  model.finish();
  const auto& summary = model.summary();
  EXPECT_EQ(summary.pages, 3);
  EXPECT_EQ(summary.lines, 130);
  EXPECT_EQ(summary.lines_cut, 4);
  EXPECT_EQ(summary.characters_cut, 4 * (130 - 96));
  EXPECT_EQ(summary.first_cut_column, 96);
}

// A line further down the page may count a row above the first line's when
// the line spacing grew in between (its rows count from the top in the new
// spacing): the page's text still holds every line, each once, in the order
// of the page.
TEST(PageText, RowsAboveTheFirstLinesRowAreKept) {
  const auto pages = model_pages(kReset + "\x1b&l1Ca\r\n\x1b&l48Cbb\r\nccc\r\n\f");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_LT(pages[0].lines[1].row, pages[0].lines[0].row);
  pages::PageTextRoom room;
  std::string text;
  pages::append_page_text(pages[0], set_tables(), pages::TextForm::Utf8, room, text);
  std::vector<std::string> rows;
  for (std::size_t from = 0; from < text.size(); from = text.find('\n', from) + 1) {
    rows.push_back(text.substr(from, text.find('\n', from) - from));
  }
  // "bb" is a forty-eighth of an inch below "a": they share a row, "bb" over "a".
  EXPECT_EQ(rows, (std::vector<std::string>{"bb", "ccc"}));
  EXPECT_EQ(page_rows(pages[0], set_tables()), rows);
}

}  // namespace
}  // namespace tolvern::testing
