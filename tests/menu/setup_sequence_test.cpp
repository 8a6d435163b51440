/*
 * Checks the printer set-up string built from the job settings, one table row per combination. The
 * orientation code has to be recorded from the typed orientation before the string is built,
 * because the two steps are separate calls that share the JobSettings object. The pitch commands
 * close the string in each case.
 */
#include "menu/setup_sequence.h"

#include <gtest/gtest.h>

namespace tolvern {
namespace {

const std::string kPitch = "\x1b(s12H\x1b&k10H";

// The settings are text, as typed, and reach the string unchanged: copies "007" gives 007X. Empty
// sides leave out the "s" part; otherwise it stands just before the copies.
struct SequenceCase {
  std::string name;
  std::string lines_per_inch, page_size, orientation, paper_source, copies, sides;
  std::string combined;  // after ESC "&l", before the pitch
};

class SetupSequence : public ::testing::TestWithParam<SequenceCase> {};

// The number before "p" is the paper's length in lines: letter is 11 inches, so 66 at 6 lines per
// inch and 88 at 8, and 51 in landscape, where 8.5 inches count. Sizes 80 and 91 give 0.
TEST_P(SetupSequence, BuiltFromTheSettings) {
  const SequenceCase& c = GetParam();
  JobSettings settings;
  settings.lines_per_inch = c.lines_per_inch;
  settings.page_size = c.page_size;
  settings.orientation = c.orientation;
  settings.paper_source = c.paper_source;
  settings.copies = c.copies;
  settings.sides = c.sides;
  record_orientation_code(settings);
  EXPECT_EQ(build_setup_sequence(settings), "\x1b&l" + c.combined + kPitch);
}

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
        SequenceCase{"MonarchHasNoLength", "6", "80", "P", "0", "1", "", "80a0o8c0p0h1X"},
        SequenceCase{"C5LandscapeHasNoLength", "8", "91", "L", "0", "1", "", "91a1o6c0p0h1X"},
        SequenceCase{"CopiesAsTyped", "6", "2", "P", "0", "007", "", "2a0o8c66p0h007X"},
        SequenceCase{"PageSizeWithLeadingZero", "6", "02", "P", "0", "1", "", "02a0o8c66p0h1X"},
        SequenceCase{"OneSidedBeforeCopies", "6", "2", "P", "0", "2", "0", "2a0o8c66p0h0s2X"},
        SequenceCase{"LongEdge", "6", "26", "P", "1", "1", "1", "26a0o8c70p1h1s1X"},
        SequenceCase{"ShortEdge", "6", "2", "L", "0", "1", "2", "2a1o8c51p0h2s1X"}),
    [](const ::testing::TestParamInfo<SequenceCase>& p) { return p.param.name; });

// The two parts of the string read different fields: "0o" comes from the code recorded for "P",
// while the length of 51 lines comes from the empty orientation.
TEST(SetupSequence, EmptyOrientationKeepsTheCodeAndCountsAsLandscape) {
  JobSettings settings;
  settings.orientation = "P";
  record_orientation_code(settings);
  settings.orientation = "";
  record_orientation_code(settings);
  EXPECT_EQ(settings.orientation_code, "0");
  EXPECT_EQ(build_setup_sequence(settings), "\x1b&l2a0o8c51p0h1X" + kPitch);
}

}  // namespace
}  // namespace tolvern
