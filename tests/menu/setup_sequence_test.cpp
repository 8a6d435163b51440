#include "menu/setup_sequence.h"

#include <gtest/gtest.h>

namespace tolvern {
namespace {

struct SequenceCase {
  std::string lines_per_inch, page_size, orientation, paper_source, copies;
  std::string combined;  // after ESC "&k10H" ESC "&l"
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
  record_orientation_code(settings);
  EXPECT_EQ(build_setup_sequence(settings), "\x1b&k10H\x1b&l" + c.combined);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SetupSequence,
    ::testing::Values(SequenceCase{"6", "2", "P", "0", "1", "2a8c0o66p0h1X"},   // the defaults
                      SequenceCase{"8", "26", "l", "0", "3", "26a6c1o66p0h3X"},  // A4 landscape
                      SequenceCase{"8", "2", "P", "0", "1", "2a6c0o88p0h1X"},
                      SequenceCase{"6", "1", "p", "1", "1", "1a8c0o63p1h1X"},
                      SequenceCase{"8", "1", "L", "2", "1", "1a6c1o58p2h1X"},
                      SequenceCase{"6", "3", "L", "0", "1", "3a8c1o51p0h1X"},  // legal = letter
                      SequenceCase{"8", "3", "L", "0", "1", "3a6c1o68p0h1X"},
                      SequenceCase{"6", "3", "P", "3", "1", "3a8c0o84p3h1X"},
                      SequenceCase{"8", "26", "P", "0", "1", "26a6c0o93p0h1X"},
                      SequenceCase{"6", "80", "P", "0", "1", "80a8c0o0p0h1X"},
                      SequenceCase{"8", "91", "L", "0", "1", "91a6c1o0p0h1X"},
                      SequenceCase{"6", "2", "P", "0", "007", "2a8c0o66p0h007X"},  // as typed
                      SequenceCase{"6", "02", "P", "0", "1", "02a8c0o66p0h1X"}));  // read as 2

TEST(SetupSequence, EmptyOrientationKeepsTheCodeAndCountsAsLandscape) {
  JobSettings settings;
  settings.orientation = "P";
  record_orientation_code(settings);
  settings.orientation = "";
  record_orientation_code(settings);
  EXPECT_EQ(settings.orientation_code, "0");
  EXPECT_EQ(build_setup_sequence(settings), "\x1b&k10H\x1b&l2a8c0o51p0h1X");
}

}  // namespace
}  // namespace tolvern
