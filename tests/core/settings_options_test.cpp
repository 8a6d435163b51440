// The settings the command line gives, through the whole program: the bytes
// the printer gets after its reset.
#include <gtest/gtest.h>

#include "support/program_harness.h"

namespace tolvern::testing {
namespace {

struct OptionsCase {
  std::string name;
  std::vector<std::string> options;
  std::string setup;  // the set-up sequence the printer gets
};

class SettingsOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(SettingsOptions, GiveTheSetupSequence) {
  ProgramHarness h;
  h.files.files["in.txt"] = "hello\n";
  std::vector<std::string> words = GetParam().options;
  words.insert(words.end(), {"in.txt", "out.pcl"});
  ASSERT_EQ(h.run(words), 0);
  EXPECT_EQ(h.printed(),
            "\x1b*c0F\x1b"
            "E" +
                GetParam().setup + "hello\r\n" + kEndOfJob);
}

const std::string kPitch = "\x1b(s12H\x1b&k10H";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SettingsOptions,
    ::testing::Values(
        OptionsCase{"None", {}, "\x1b&l2a0o8c66p0h1X" + kPitch},
        OptionsCase{"A4Landscape8Lpi3Copies",
                    {"--paper", "a4", "--landscape", "--lpi", "8", "-n", "3"},
                    "\x1b&l26a1o6c66p0h3X" + kPitch},
        OptionsCase{"LpSpellings",
                    {"-o", "media=A4", "-o", "orientation-requested=4", "-o", "lpi=8", "-n", "3"},
                    "\x1b&l26a1o6c66p0h3X" + kPitch},
        OptionsCase{"LpLandscapeWord", {"-o", "landscape"}, "\x1b&l2a1o8c51p0h1X" + kPitch},
        OptionsCase{
            "LaterOrientationWins", {"--landscape", "--portrait"}, "\x1b&l2a0o8c66p0h1X" + kPitch},
        OptionsCase{
            "LegalPaperCode", {"--paper", "3", "--lpi", "8"}, "\x1b&l3a0o6c112p0h1X" + kPitch},
        OptionsCase{
            "ExecutiveByNameInCapitals", {"--paper", "EXECUTIVE"}, "\x1b&l1a0o8c63p0h1X" + kPitch},
        OptionsCase{"EnvelopeHasNoPageLength",
                    {"--paper", "com10", "--tray", "envelope"},
                    "\x1b&l81a0o8c0p3h1X" + kPitch},
        OptionsCase{"ManualTrayByNumber", {"--tray", "2"}, "\x1b&l2a0o8c66p2h1X" + kPitch},
        OptionsCase{
            "CopiesLeadingZerosDropped", {"--copies", "007"}, "\x1b&l2a0o8c66p0h7X" + kPitch},
        OptionsCase{"DuplexLongEdge",
                    {"--sides", "two-sided-long-edge", "-n", "2"},
                    "\x1b&l2a0o8c66p0h1s2X" + kPitch},
        OptionsCase{"LpSidesShortEdge",
                    {"-o", "sides=two-sided-short-edge landscape"},
                    "\x1b&l2a1o8c51p0h2s1X" + kPitch},
        OptionsCase{
            "OneSidedSentWhenAsked", {"--sides", "one-sided"}, "\x1b&l2a0o8c66p0h0s1X" + kPitch},
        OptionsCase{"TenPitch", {"--cpi", "10"}, "\x1b&l2a0o8c66p0h1X\x1b(s10H\x1b&k12H"},
        OptionsCase{"MarginsInPoints",
                    {"--page-left", "72", "--page-right=72", "--page-top", "72", "--page-bottom",
                     "72"},
                    "\x1b&l2a0o8c66p6e54f0h1X" + kPitch + "\x1b&a9l86M"}),
    [](const ::testing::TestParamInfo<OptionsCase>& p) { return p.param.name; });

// In a terminal the interactive start begins its fields with the options'
// values: Enter through them keeps them.
TEST(SettingsOptionsInTheMenu, FieldsBeginWithTheOptionsValues) {
  ProgramHarness h;
  h.mode.batch = false;
  h.files.files["in.txt"] = "hello\n";
  for (int i = 0; i < 5; ++i) h.console.keys.push_back(key::kEnter);
  for (const char c : std::string("in.txt\rout.pcl\r")) h.console.keys.push_back(c);
  ASSERT_EQ(h.run({"--paper", "a4", "--landscape", "--lpi", "8", "-n", "3"}), 0);
  EXPECT_EQ(h.printed(),
            "\x1b*c0F\x1b"
            "E\x1b&l26a1o6c66p0h3X" +
                kPitch + "hello\r\n" + kEndOfJob);
}

}  // namespace
}  // namespace tolvern::testing
