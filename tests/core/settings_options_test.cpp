// The settings the command line gives, through the whole program: the bytes
// the printer gets after its reset.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/configuration.h"
#include "pages/paper.h"
#include "settings/page_ranges.h"
#include "settings/setting_rules.h"
#include "support/program_harness.h"

namespace tolvern::testing {
namespace {

// One command line, without its file names, and the printer bytes it must lead to. The setup holds
// one combined escape sequence, whose parameters end in small letters up to the capital that
// closes it, then the pitch and, where asked for, the side margins.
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
  // The literal is cut in two before E because a \x escape takes in each hex digit that follows,
  // and E is one. The input's lone \n comes out as \r\n.
  EXPECT_EQ(h.printed(),
            "\x1b*c0F\x1b"
            "E" +
                GetParam().setup + "hello\r\n" + kEndOfJob);
}

// Twelve characters per inch, given twice: as the font's pitch, and as the column step in 1/120
// inch, 120 / 12 = 10. The TenPitch row has 10 and 12 instead.
const std::string kPitch = "\x1b(s12H\x1b&k10H";

// In the &l sequence a is the paper code, o the orientation, c the line step in 1/48 inch, p the
// page length in lines, h the source, s the sides and X the copies. Eight lines per inch give 48 /
// 8 = 6c. The page length drops a part line: JIS B5 on its side is 182 mm high, 42.99 lines at 6
// per inch, so 42p. MarginsInPoints turns 72 points into 6 lines, leaving 66 - 6 - 6 = 54f;
// across, an inch is 12 columns, less 3 for the quarter inch where printing begins, hence 9l.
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
        OptionsCase{
            "MarginsInPoints",
            {"--page-left", "72", "--page-right=72", "--page-top", "72", "--page-bottom", "72"},
            "\x1b&l2a0o8c66p6e54f0h1X" + kPitch + "\x1b&a9l86M"},
        // Every paper source by its word, the numbers too, and lp's spellings.
        OptionsCase{"CurrentSource", {"--tray", "current"}, "\x1b&l2a0o8c66p0h1X" + kPitch},
        OptionsCase{"UpperIsTheMainTray", {"--tray", "upper"}, "\x1b&l2a0o8c66p1h1X" + kPitch},
        OptionsCase{"ManualFeed", {"--tray", "manual"}, "\x1b&l2a0o8c66p2h1X" + kPitch},
        OptionsCase{"LowerTray", {"--tray", "lower"}, "\x1b&l2a0o8c66p4h1X" + kPitch},
        OptionsCase{"LargeCapacity", {"--tray", "Large-Capacity"}, "\x1b&l2a0o8c66p5h1X" + kPitch},
        OptionsCase{
            "EnvelopeFeeder", {"--tray", "envelope-feeder"}, "\x1b&l2a0o8c66p6h1X" + kPitch},
        OptionsCase{"AutoSelect", {"--tray", "auto"}, "\x1b&l2a0o8c66p7h1X" + kPitch},
        OptionsCase{"SourceSevenByNumber", {"--tray", "7"}, "\x1b&l2a0o8c66p7h1X" + kPitch},
        OptionsCase{"LpInputSlotLower", {"-o", "InputSlot=Lower"}, "\x1b&l2a0o8c66p4h1X" + kPitch},
        OptionsCase{"LpInputSlotLargeCapacity",
                    {"-o", "InputSlot=LargeCapacity"},
                    "\x1b&l2a0o8c66p5h1X" + kPitch},
        OptionsCase{"LpInputSlotEnvelopeFeeder",
                    {"-o", "InputSlot=EnvelopeFeeder"},
                    "\x1b&l2a0o8c66p6h1X" + kPitch},
        OptionsCase{"LpMediaSource", {"-o", "media-source=lower"}, "\x1b&l2a0o8c66p4h1X" + kPitch},
        // The sizes past the menu's list, by word, code, IPP name and a PPD's name.
        OptionsCase{"A3", {"--paper", "a3"}, "\x1b&l27a0o8c99p0h1X" + kPitch},
        OptionsCase{"A5ByCode", {"--paper", "25"}, "\x1b&l25a0o8c49p0h1X" + kPitch},
        OptionsCase{"IsoB5", {"--paper", "b5", "--lpi", "8"}, "\x1b&l100a0o6c78p0h1X" + kPitch},
        OptionsCase{"JisB5Landscape",
                    {"--paper", "JIS-B5", "--landscape"},
                    "\x1b&l45a1o8c42p0h1X" + kPitch},
        OptionsCase{"Ledger", {"--paper", "ledger"}, "\x1b&l6a0o8c102p0h1X" + kPitch},
        OptionsCase{
            "LpMediaIppName", {"-o", "media=iso_a3_297x420mm"}, "\x1b&l27a0o8c99p0h1X" + kPitch},
        OptionsCase{"LpMediaIppNameJisB5",
                    {"-o", "media=jis_b5_182x257mm"},
                    "\x1b&l45a0o8c60p0h1X" + kPitch},
        OptionsCase{"LpMediaIppNameLedger",
                    {"-o", "media=na_ledger_11x17in"},
                    "\x1b&l6a0o8c102p0h1X" + kPitch},
        OptionsCase{
            "PpdTabloidIsLedger", {"-o", "PageSize=Tabloid"}, "\x1b&l6a0o8c102p0h1X" + kPitch},
        OptionsCase{"PpdB5IsJisB5", {"-o", "PageSize=B5"}, "\x1b&l45a0o8c60p0h1X" + kPitch},
        OptionsCase{"PpdIsoB5", {"-o", "PageSize=ISOB5"}, "\x1b&l100a0o8c59p0h1X" + kPitch}),
    [](const ::testing::TestParamInfo<OptionsCase>& p) { return p.param.name; });

// Sizes and sources the menu does not list stay when the fields are only
// passed through with Enter, a three-digit code too.
TEST(SettingsOptionsInTheMenu, SizesAndSourcesPastTheMenusListsStay) {
  struct Case {
    std::vector<std::string> options;
    std::string setup;
  };
  const Case cases[] = {
      {{"--paper", "a3"}, "\x1b&l27a0o8c99p0h1X"},
      {{"--paper", "b5", "--tray", "lower"}, "\x1b&l100a0o8c59p4h1X"},
      {{"--paper", "ledger", "--tray", "auto"}, "\x1b&l6a0o8c102p7h1X"},
      {{"--paper", "jis-b5"}, "\x1b&l45a0o8c60p0h1X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    ProgramHarness h;
    // Outside batch mode the run goes through the menu and takes the keys queued below.
    h.mode.batch = false;
    h.files.files["in.txt"] = "hello\n";
    // Five Enters leave the setting fields as they are; the typed names that follow each end with
    // their own Enter, \r.
    for (int i = 0; i < 5; ++i) h.console.keys.push_back(key::kEnter);
    for (const char ch : std::string("in.txt\rout.pcl\r")) h.console.keys.push_back(ch);
    ASSERT_EQ(h.run(c.options), 0);
    EXPECT_EQ(h.printed(),
              "\x1b*c0F\x1b"
              "E" +
                  c.setup + kPitch + "hello\r\n" + kEndOfJob);
    // The right bytes do not show whether the menu objected on the way, so the sounds are searched
    // for a beep.
    EXPECT_TRUE(std::ranges::find(h.console.sounds, Sound::Beep) == h.console.sounds.end());
  }
}

// The configuration file takes the options' words for the new sizes and
// sources alike.
TEST(SettingsFromTheConfiguration, SizesAndSourcesByWord) {
  struct Case {
    std::string text;
    std::string setup;
  };
  // The rows mix words, a number, a capital and an IPP name. A3 is 420 mm long, 132.3 lines at 8
  // per inch, so 132p with a step of 6c.
  const Case cases[] = {
      {"paper = jis-b5\ntray = large-capacity\n", "\x1b&l45a0o8c60p5h1X"},
      {"paper = A3\ntray = 4\nlpi = 8\n", "\x1b&l27a0o6c132p4h1X"},
      {"paper = iso_b5_176x250mm\ntray = envelope-feeder\n", "\x1b&l100a0o8c59p6h1X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramHarness h;
    // The settings come in through the harness's configuration alone: the run below is given
    // nothing but its two names.
    ASSERT_FALSE(read_configuration_text(c.text, "tolvern.conf", h.configuration));
    h.files.files["in.txt"] = "hello\n";
    ASSERT_EQ(h.run({"in.txt", "out.pcl"}), 0);
    EXPECT_EQ(h.printed(),
              "\x1b*c0F\x1b"
              "E" +
                  c.setup + kPitch + "hello\r\n" + kEndOfJob);
  }
}

// Every paper and paper source is taken by its word, and the word is named
// where a wrong value is refused.
TEST(SettingsWords, EveryPaperAndSourceIsTakenAndNamed) {
  const SettingRule& paper = *find_job_setting("paper");
  // Walks the program's own table, so a paper added there is checked here without a new row.
  for (const pages::Paper& p : pages::papers()) {
    SCOPED_TRACE(p.word);
    for (const std::string_view word : {p.word, p.pwg}) {
      // Fresh settings for each word keep the value set by the first from passing for the
      // second's.
      JobSettings settings;
      ASSERT_TRUE(paper.apply(settings, word));
      EXPECT_EQ(settings.page_size, std::to_string(p.code));
    }
    // The comma belongs to the search: it keeps a word from being found as the mere start of a
    // longer one, as envelope in envelope-feeder. It also means that a word added at the end of
    // the text needs a comma after it.
    EXPECT_NE(paper.takes.find(std::string(p.word) + ","), std::string_view::npos);
    // The blank in front keeps 6 from being found inside 26.
    EXPECT_NE(paper.takes.find(" " + std::to_string(p.code)), std::string_view::npos);
    EXPECT_TRUE(is_page_size_code(std::to_string(p.code)));
  }
  const SettingRule& tray = *find_job_setting("tray");
  for (const pages::PaperSource& s : pages::paper_sources()) {
    SCOPED_TRACE(s.word);
    JobSettings settings;
    ASSERT_TRUE(tray.apply(settings, s.word));
    EXPECT_EQ(settings.paper_source, std::to_string(s.code));
    EXPECT_NE(tray.takes.find(std::string(s.word) + ","), std::string_view::npos);
  }
  // The check is on the code's exact spelling: 26 is a4's code, yet neither a leading zero nor the
  // word passes.
  EXPECT_FALSE(is_page_size_code("026"));
  EXPECT_FALSE(is_page_size_code("a4"));
}

// In a terminal the interactive start begins its fields with the options'
// values: Enter through them keeps them.
TEST(SettingsOptionsInTheMenu, FieldsBeginWithTheOptionsValues) {
  // The options differ from a plain run's setup, 26, 1, 6 and 3 against 2, 0, 8 and 1, so a field
  // that began with its default would show in the bytes.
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

// lp's page lists: what they let through, and how they are said again.
struct RangesCase {
  const char* name;
  std::string text;
  std::vector<int> pages;  // of 1 to 12, those that reach paper
  std::string said;
};

class PageRangeWords : public ::testing::TestWithParam<RangesCase> {};

TEST_P(PageRangeWords, LetThroughTheirPages) {
  const auto ranges = parse_page_ranges(GetParam().text);
  ASSERT_TRUE(ranges);
  std::vector<int> through;
  // Twelve pages give an open range such as 10- an end to compare: 10, 11, 12.
  for (int page = 1; page <= 12; ++page) {
    if (ranges->includes(page)) through.push_back(page);
  }
  EXPECT_EQ(through, GetParam().pages);
  // text() writes a list in a regular form but does not merge it: "-2" becomes 1-2, blanks go, and
  // 3-5,4 stays as it is.
  EXPECT_EQ(ranges->text(), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PageRangeWords,
    ::testing::Values(RangesCase{"One", "7", {7}, "7"},
                      RangesCase{"Range", "2-4", {2, 3, 4}, "2-4"},
                      RangesCase{"ToTheEnd", "10-", {10, 11, 12}, "10-"},
                      RangesCase{"FromTheStart", "-2", {1, 2}, "1-2"},
                      RangesCase{"List", "1-3,7,10-", {1, 2, 3, 7, 10, 11, 12}, "1-3,7,10-"},
                      RangesCase{"BlanksAroundItems", " 2 , 5-6 ", {2, 5, 6}, "2,5-6"},
                      RangesCase{"Overlapping", "3-5,4", {3, 4, 5}, "3-5,4"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// A list is refused whole if one item is bad. Pages start at 1, a range may not run backwards, and
// an empty item counts as bad, at the end too. The ten-digit number is refused although it would
// fit a 32-bit int.
TEST(PageRangeWords, RefuseWhatIsNoList) {
  for (const std::string text :
       {"", "0", "3-1", "-", "a", "1,,2", "1-2-3", "2x", "1,", " ", "1234567890"}) {
    // The quotes let the empty text and the single blank be told apart in a failure.
    EXPECT_FALSE(parse_page_ranges(text)) << "'" << text << "'";
  }
}

}  // namespace
}  // namespace tolvern::testing
