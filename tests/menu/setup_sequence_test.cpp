/*
 * Checks the PCL string that opens a print job against settings given row by row. Each row fills a
 * fresh JobSettings, passes it to record_orientation_code and then to build_setup_sequence, and
 * compares the whole string, so the order and letter case of the commands count as much as their
 * values. One table covers paper, spacing, copies and sides, the next pitch and page margins, the
 * third headers and two-up sheets; the last test covers an empty orientation. Settings a row
 * leaves out keep the defaults of JobSettings, and the expected strings depend on those.
 */
#include "menu/setup_sequence.h"

#include <gtest/gtest.h>

namespace tolvern {
namespace {

// The pitch commands for 12 characters per inch: the font's pitch, then the motion index in 1/120
// inch, 120 / 12 = 10. Rows that set no pitch end in it too, so it also pins the default.
const std::string kPitch = "\x1b(s12H\x1b&k10H";

struct SequenceCase {
  std::string name;
  // Kept as text because copies and page size go out as typed: "007" copies give "007X". Empty
  // `sides` leaves the `s` command out, while "0" sends "0s".
  std::string lines_per_inch, page_size, orientation, paper_source, copies, sides;
  // Lower-case letters keep one sequence open and the capital X closes it, so copies must stay
  // last. The `c` value is 48 / lines per inch: 8 for 6 lines, 6 for 8.
  std::string combined;  // after ESC "&l", before the pitch
};

class SetupSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SetupSequence, BuiltFromTheSettings) {
  const SequenceCase& c = GetParam();
  JobSettings settings;
  settings.lines_per_inch = c.lines_per_inch;
  settings.page_size = c.page_size;
  settings.orientation = c.orientation;
  settings.paper_source = c.paper_source;
  settings.copies = c.copies;
  settings.sides = c.sides;
  // Must come before the build: the `o` value follows the code recorded here, while the page
  // length follows the orientation text itself.
  record_orientation_code(settings);
  EXPECT_EQ(build_setup_sequence(settings), "\x1b&l" + c.combined + kPitch);
}

// The page length `p` is worked out from the paper, not looked up by the menu's choices: A4 in
// landscape is 8.27 inch down, times 8 is 66.1, so 66p. Page size "02" goes out as typed but still
// finds letter's 66 lines. Sizes 80 and 91 have no length to work from and send 0p. Orientation is
// accepted in either case, as "l" and "p" show.
INSTANTIATE_TEST_SUITE_P(
    Settings, SetupSequence,
    ::testing::Values(
        SequenceCase{"Defaults", "6", "2", "P", "0", "1", "", "2a0o8c66p0h1X"},
        SequenceCase{"A4Landscape8Lpi3Copies", "8", "26", "l", "0", "3", "", "26a1o6c66p0h3X"},
        SequenceCase{"Letter8Lpi", "8", "2", "P", "0", "1", "", "2a0o6c88p0h1X"},
        SequenceCase{"ExecutiveUpperTray", "6", "1", "p", "1", "1", "", "1a0o8c63p1h1X"},
        SequenceCase{"ExecutiveLandscape8", "8", "1", "L", "2", "1", "", "1a1o6c58p2h1X"},
        SequenceCase{"LegalLandscapeIsLetterLandscape", "6", "3", "L", "0", "1", "",
                     "3a1o8c51p0h1X"},
        SequenceCase{"LegalLandscape8", "8", "3", "L", "0", "1", "", "3a1o6c68p0h1X"},
        SequenceCase{"LegalEnvelopeFeed", "6", "3", "P", "3", "1", "", "3a0o8c84p3h1X"},
        SequenceCase{"A4Portrait8", "8", "26", "P", "0", "1", "", "26a0o6c93p0h1X"},
        // The sizes beyond the menu's list, by the same rule: the side that
        // runs down the page times the lines per inch, the fraction dropped.
        SequenceCase{"Ledger8Lpi", "8", "6", "P", "0", "1", "", "6a0o6c136p0h1X"},
        SequenceCase{"LedgerLandscape", "6", "6", "L", "0", "1", "", "6a1o8c66p0h1X"},
        SequenceCase{"A3Landscape", "6", "27", "L", "0", "1", "", "27a1o8c70p0h1X"},
        SequenceCase{"A3Portrait8", "8", "27", "P", "0", "1", "", "27a0o6c132p0h1X"},
        SequenceCase{"A5LowerTray", "6", "25", "P", "4", "1", "", "25a0o8c49p4h1X"},
        SequenceCase{"A5Landscape8", "8", "25", "L", "0", "1", "", "25a1o6c46p0h1X"},
        SequenceCase{"JisB5Landscape8", "8", "45", "L", "0", "1", "", "45a1o6c57p0h1X"},
        SequenceCase{"JisB5Portrait", "6", "45", "P", "7", "1", "", "45a0o8c60p7h1X"},
        SequenceCase{"IsoB5Portrait8", "8", "100", "P", "0", "1", "", "100a0o6c78p0h1X"},
        SequenceCase{"IsoB5Landscape", "6", "100", "L", "0", "1", "", "100a1o8c41p0h1X"},
        SequenceCase{"MonarchHasNoLength", "6", "80", "P", "0", "1", "", "80a0o8c0p0h1X"},
        SequenceCase{"C5LandscapeHasNoLength", "8", "91", "L", "0", "1", "", "91a1o6c0p0h1X"},
        SequenceCase{"CopiesAsTyped", "6", "2", "P", "0", "007", "", "2a0o8c66p0h007X"},
        SequenceCase{"PageSizeWithLeadingZero", "6", "02", "P", "0", "1", "", "02a0o8c66p0h1X"},
        SequenceCase{"OneSidedBeforeCopies", "6", "2", "P", "0", "2", "0", "2a0o8c66p0h0s2X"},
        SequenceCase{"LongEdge", "6", "26", "P", "1", "1", "1", "26a0o8c70p1h1s1X"},
        SequenceCase{"ShortEdge", "6", "2", "L", "0", "1", "2", "2a1o8c51p0h2s1X"}),
    [](const ::testing::TestParamInfo<SequenceCase>& p) { return p.param.name; });

struct PitchCase {
  std::string name;
  // Whole hundredths of a character per inch: 1667 is 16.67, with a motion index of 120 / 16.67 =
  // 7.1986, kept to four decimals. Trailing zeros are dropped, so 1500 gives "15" and "8".
  int pitch_hundredths;
  // In the order left, right, top, bottom. An empty entry is not the same as 0: unset sends no
  // command for that side, while a right margin of 0 sends the last column of the logical page.
  JobSettings::PageMargins margins;
  std::string orientation, page_size;
  std::string sequence;  // the whole set-up sequence
};

class PitchAndMargins : public ::testing::TestWithParam<PitchCase> {};

// lp's cpi and page margins in points: the pitch and its motion index, the
// top margin and text length in lines, the left and right margins in
// columns of the logical page (1/4 inch in on letter portrait, 0.2 inch in
// landscape, 71 dots in on A4 portrait).
TEST_P(PitchAndMargins, GoOutInThePrintersUnits) {
  const PitchCase& c = GetParam();
  JobSettings settings;
  settings.pitch_hundredths = c.pitch_hundredths;
  settings.margins = c.margins;
  settings.orientation = c.orientation;
  settings.page_size = c.page_size;
  record_orientation_code(settings);
  EXPECT_EQ(build_setup_sequence(settings), c.sequence);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PitchAndMargins,
    ::testing::Values(
        PitchCase{"TenPitch", 1000, {}, "P", "2", "\x1b&l2a0o8c66p0h1X\x1b(s10H\x1b&k12H"},
        PitchCase{"SixteenPointSixSeven",
                  1667,
                  {},
                  "P",
                  "2",
                  "\x1b&l2a0o8c66p0h1X\x1b(s16.67H\x1b&k7.1986H"},
        PitchCase{"FifteenPitch", 1500, {}, "P", "2", "\x1b&l2a0o8c66p0h1X\x1b(s15H\x1b&k8H"},
        PitchCase{"LeftMarginOfAnInch",
                  1200,
                  {72, {}, {}, {}},
                  "P",
                  "2",
                  "\x1b&l2a0o8c66p0h1X" + kPitch + "\x1b&a9L"},
        PitchCase{"LeftMarginInsideTheUnprintableEdge",
                  1200,
                  {10, {}, {}, {}},
                  "P",
                  "2",
                  "\x1b&l2a0o8c66p0h1X" + kPitch + "\x1b&a0L"},
        PitchCase{"RightMarginOfAnInch",
                  1200,
                  {{}, 72, {}, {}},
                  "P",
                  "2",
                  "\x1b&l2a0o8c66p0h1X" + kPitch + "\x1b&a86M"},
        PitchCase{"RightMarginNeverLeftOfTheLeft",
                  1200,
                  {400, 400, {}, {}},
                  "P",
                  "2",
                  "\x1b&l2a0o8c66p0h1X" + kPitch + "\x1b&a64l64M"},
        PitchCase{"RightMarginZeroIsTheLogicalPage",
                  1000,
                  {{}, 0, {}, {}},
                  "P",
                  "2",
                  "\x1b&l2a0o8c66p0h1X\x1b(s10H\x1b&k12H\x1b&a79M"},
        PitchCase{
            "TopMarginOnly", 1200, {{}, {}, 72, {}}, "P", "2", "\x1b&l2a0o8c66p6e0h1X" + kPitch},
        PitchCase{"BottomMarginUnderTheHalfInchTop",
                  1200,
                  {{}, {}, {}, 72},
                  "P",
                  "2",
                  "\x1b&l2a0o8c66p57f0h1X" + kPitch},
        PitchCase{"TextLengthAtLeastALine",
                  1200,
                  {{}, {}, 700, 700},
                  "P",
                  "2",
                  "\x1b&l2a0o8c66p59e1f0h1X" + kPitch},
        PitchCase{"LandscapeLetterAllFour",
                  1200,
                  {36, 36, 36, 36},
                  "L",
                  "2",
                  "\x1b&l2a1o8c51p3e45f0h1X" + kPitch + "\x1b&a4l122M"},
        PitchCase{"A4PortraitLeftMargin",
                  1200,
                  {72, {}, {}, {}},
                  "P",
                  "26",
                  "\x1b&l26a0o8c70p0h1X" + kPitch + "\x1b&a10L"}),
    [](const ::testing::TestParamInfo<PitchCase>& p) { return p.param.name; });

struct ListingCase {
  std::string name;
  bool header;
  // Turns the sheet to landscape whatever `orientation` says: the row with "P" still expects 1o.
  bool two_up;
  std::string lines_per_inch, orientation, page_size;
  JobSettings::PageMargins margins;
  std::string sequence;
};

class ListingLayout : public ::testing::TestWithParam<ListingCase> {};

// A header moves the top of the text down by its two lines and shortens the
// text by them, so the text ends where it would (letter holds 60 lines at 6
// lines per inch and 80 at 8, under a half-inch top margin of 3 or 4 lines).
// Two-up: a landscape sheet, 2 lines above and below the halves' 66 lines
// (letter at 6) at a spacing of 8.5 inch / 70, 16.67 characters per inch,
// the left half's 80 columns four in from the edge.
TEST_P(ListingLayout, InTheSetupSequence) {
  const ListingCase& c = GetParam();
  JobSettings settings;
  settings.header = c.header;
  settings.two_up = c.two_up;
  settings.lines_per_inch = c.lines_per_inch;
  settings.orientation = c.orientation;
  settings.page_size = c.page_size;
  settings.margins = c.margins;
  record_orientation_code(settings);
  EXPECT_EQ(build_setup_sequence(settings), c.sequence);
}

// A header sends both `e` and `f` even when no margin is set. With a one-inch top margin, letter
// has 6 + 2 = 8 lines above the text and (11 - 1 - 0.5) * 6 - 2 = 55 lines of it. In two-up the
// line spacing is fractional so that the sheet holds every line: 70 * 5.8267 / 48 is 8.497 inch,
// just inside 8.5. The right margin is the left one plus 79, which leaves 80 columns: 4 and 83, or
// 7 and 86.
INSTANTIATE_TEST_SUITE_P(
    Settings, ListingLayout,
    ::testing::Values(
        ListingCase{"Header", true, false, "6", "P", "2", {}, "\x1b&l2a0o8c66p5e58f0h1X" + kPitch},
        ListingCase{
            "HeaderAtEight", true, false, "8", "P", "2", {}, "\x1b&l2a0o6c88p6e78f0h1X" + kPitch},
        ListingCase{"HeaderA4Landscape",
                    true,
                    false,
                    "6",
                    "L",
                    "26",
                    {},
                    "\x1b&l26a1o8c49p5e41f0h1X" + kPitch},
        ListingCase{"HeaderUnderAnInchTopMargin",
                    true,
                    false,
                    "6",
                    "P",
                    "2",
                    {{}, {}, 72, {}},
                    "\x1b&l2a0o8c66p8e55f0h1X" + kPitch},
        ListingCase{"TwoUp",
                    false,
                    true,
                    "6",
                    "P",
                    "2",
                    {},
                    "\x1b&l2a1o5.8267c70p2e66f0h1X\x1b(s16.67H\x1b&k7.1986H\x1b&a4l83M"},
        ListingCase{"TwoUpWithHeaders",
                    true,
                    true,
                    "6",
                    "L",
                    "2",
                    {},
                    "\x1b&l2a1o5.8267c70p4e64f0h1X\x1b(s16.67H\x1b&k7.1986H\x1b&a4l83M"},
        // 88 lines at 8 lines per inch: a smaller pitch, so the characters fit
        // the closer lines.
        ListingCase{"TwoUpAtEight",
                    false,
                    true,
                    "8",
                    "P",
                    "2",
                    {},
                    "\x1b&l2a1o4.4333c92p2e88f0h1X\x1b(s18.05H\x1b&k6.6482H\x1b&a7l86M"}),
    [](const ::testing::TestParamInfo<ListingCase>& p) { return p.param.name; });

TEST(SetupSequence, EmptyOrientationKeepsTheCodeAndCountsAsLandscape) {
  JobSettings settings;
  settings.orientation = "P";
  record_orientation_code(settings);
  settings.orientation = "";
  // The second call finds no orientation to translate and must leave the "0" from the first call
  // in place.
  record_orientation_code(settings);
  EXPECT_EQ(settings.orientation_code, "0");
  // The two sources differ here: the recorded code still says portrait, 0o, but the length is
  // counted across the short side, 8.5 * 6 = 51 lines.
  EXPECT_EQ(build_setup_sequence(settings), "\x1b&l2a0o8c51p0h1X" + kPitch);
}

}  // namespace
}  // namespace tolvern
