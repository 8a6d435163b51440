// The IPP attributes of a job as the settings of the run, and the run's
// settings as the printer's IPP defaults.
#include "printer_app/ipp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "settings/setting_rules.h"
#include "support/case_names.h"

namespace tolvern::printer_app {
namespace {

using Words = std::vector<std::pair<std::string, std::string>>;

// Turns the words into plain pairs so that one EXPECT_EQ compares the whole list, order included,
// and prints both sides when they differ.
Words pairs(const std::vector<SettingWord>& words) {
  Words result;
  for (const SettingWord& word : words) result.emplace_back(word.name, word.value);
  return result;
}

// An empty `refused` marks a job that must be taken, and `words` must then match exactly.
// Otherwise the job must be refused and `words` is not looked at.
struct JobCase {
  std::string name;
  // The cases fill this by position: media, media source, orientation, copies, sides, vendor pairs
  // and, where a case gives them, page ranges. A new field in the middle would shift the values in
  // each case.
  IppJob job;
  Words words;          // when taken
  std::string refused;  // a piece of the refusal, when refused
};

class JobWordsFromIpp : public ::testing::TestWithParam<JobCase> {};

TEST_P(JobWordsFromIpp, AreTheSettingsTheRunTakes) {
  const JobWords result = job_setting_words(GetParam().job);
  if (GetParam().refused.empty()) {
    // The refusal is read only when this assertion fails, which is exactly when there is one to
    // read.
    ASSERT_FALSE(result.refused) << *result.refused;
    EXPECT_EQ(pairs(result.words), GetParam().words);
    // Every word is one its setting takes, as the command line checks them.
    JobSettings settings;
    // The words go one after another into the same settings, as a run would take them, so a word
    // that is spelled as expected but that its setting rejects still fails here.
    for (const SettingWord& word : result.words) {
      EXPECT_TRUE(find_job_setting(word.name)->apply(settings, word.value)) << word.name;
    }
  } else {
    // Must be an ASSERT: the next line reads the refusal, and there is none when the job was taken
    // by mistake.
    ASSERT_TRUE(result.refused);
    EXPECT_NE(result.refused->find(GetParam().refused), std::string::npos) << *result.refused;
  }
}

// Orientations 3 and 6 give portrait, 4 and 5 landscape, and 7 gives no word at all. An empty
// media, source or sides gives no word either, while copies are written even when 1. Paper, tray,
// orientation and copies come first, and the vendor values come last in the order the job has
// them. An unknown vendor name such as `colour` is left out, but a known name with a bad value,
// such as lpi 7, refuses the job. `number-up` changes its name: 2 becomes `two-up` on, 1 becomes
// `two-up` off, and 4 is refused.
INSTANTIATE_TEST_SUITE_P(
    Jobs, JobWordsFromIpp,
    ::testing::Values(
        JobCase{"A4LandscapeTwoCopiesLongEdge",
                {"iso_a4_210x297mm", "manual", 4, 2, "two-sided-long-edge", {{"lpi", "8"}}},
                {{"paper", "a4"},
                 {"tray", "manual"},
                 {"orientation", "landscape"},
                 {"copies", "2"},
                 {"sides", "two-sided-long-edge"},
                 {"lpi", "8"}},
                ""},
        JobCase{"A3FromTheLowerTray",
                {"iso_a3_297x420mm", "lower", 3, 1, "", {}},
                {{"paper", "a3"}, {"tray", "lower"}, {"orientation", "portrait"}, {"copies", "1"}},
                ""},
        JobCase{"ReverseOrientationsPrintAsTheirPlainForms",
                {"na_legal_8.5x14in", "", 5, 1, "", {}},
                {{"paper", "legal"}, {"orientation", "landscape"}, {"copies", "1"}},
                ""},
        JobCase{"ReversePortrait",
                {"", "", 6, 1, "", {}},
                {{"orientation", "portrait"}, {"copies", "1"}},
                ""},
        JobCase{"NoOrientationLeavesTheConfiguration",
                {"na_number-10_4.125x9.5in", "envelope", 7, 1, "", {}},
                {{"paper", "com10"}, {"tray", "envelope"}, {"copies", "1"}},
                ""},
        JobCase{"PapplsAutoSourceLeavesTheConfiguration",
                {"", "auto", 3, 1, "", {}},
                {{"orientation", "portrait"}, {"copies", "1"}},
                ""},
        JobCase{"VendorValuesInOrderUnknownAndEmptyLeftOut",
                {"",
                 "",
                 7,
                 3,
                 "",
                 {{"encoding", "raw"}, {"colour", "red"}, {"symbol-sets", ""}, {"lpi", "6"}}},
                {{"copies", "3"}, {"encoding", "raw"}, {"lpi", "6"}},
                ""},
        JobCase{"PjlOn", {"", "", 7, 1, "", {{"pjl", "on"}}}, {{"copies", "1"}, {"pjl", "on"}}, ""},
        JobCase{"PjlNotTaken", {"", "", 7, 1, "", {{"pjl", "maybe"}}}, {}, "pjl 'maybe'"},
        JobCase{"SymbolSetList",
                {"", "", 7, 1, "", {{"symbol-sets", "PC-8,ISO-Latin-1"}}},
                {{"copies", "1"}, {"symbol-sets", "PC-8,ISO-Latin-1"}},
                ""},
        JobCase{"OfferedPitch",
                {"", "", 7, 1, "", {{"cpi", "16.67"}}},
                {{"copies", "1"}, {"cpi", "16.67"}},
                ""},
        JobCase{"PitchTheMenuDoesNotOfferButTheSettingTakes",
                {"", "", 7, 1, "", {{"cpi", "13.5"}}},
                {{"copies", "1"}, {"cpi", "13.5"}},
                ""},
        JobCase{"PitchNotTaken", {"", "", 7, 1, "", {{"cpi", "0"}}}, {}, "cpi '0'"},
        JobCase{"PitchTooFine", {"", "", 7, 1, "", {{"cpi", "12.345"}}}, {}, "cpi '12.345'"},
        JobCase{"ListingSwitches",
                {"", "", 7, 1, "", {{"header", "on"}, {"line-numbers", "on"}, {"wrap", "off"}}},
                {{"copies", "1"}, {"header", "on"}, {"line-numbers", "on"}, {"wrap", "off"}},
                ""},
        JobCase{"TwoUp",
                {"", "", 7, 1, "", {{"number-up", "2"}}},
                {{"copies", "1"}, {"two-up", "on"}},
                ""},
        JobCase{"OneUp",
                {"", "", 7, 1, "", {{"number-up", "1"}}},
                {{"copies", "1"}, {"two-up", "off"}},
                ""},
        JobCase{"FourUpNotTaken",
                {"", "", 7, 1, "", {{"number-up", "4"}}},
                {},
                "number-up '4' is not supported (number-up takes 1, 2)"},
        JobCase{"HeaderNotTaken", {"", "", 7, 1, "", {{"header", "maybe"}}}, {}, "header 'maybe'"},
        JobCase{"PageRangesBeforeTheVendorValues",
                {"", "", 7, 1, "", {{"wrap", "on"}}, "2-3,7-"},
                {{"copies", "1"}, {"pages", "2-3,7-"}, {"wrap", "on"}},
                ""},
        JobCase{"PageBeyondWhatThePagesSettingReads",
                {"", "", 7, 1, "", {}, "1000000000-"},
                {},
                "page-ranges '1000000000-'"},
        JobCase{"UnknownMedia", {"iso_a0_841x1189mm", "", 3, 1, "", {}}, {}, "iso_a0_841x1189mm"},
        JobCase{"UnknownSource", {"", "tray-9", 3, 1, "", {}}, {}, "media-source 'tray-9'"},
        JobCase{"TooManyCopies", {"", "", 3, 1000, "", {}}, {}, "copies '1000'"},
        JobCase{"LinesPerInchNotTaken", {"", "", 3, 1, "", {{"lpi", "7"}}}, {}, "lpi '7'"},
        JobCase{"EncodingNotTaken", {"", "", 3, 1, "", {{"encoding", "ebcdic"}}}, {}, "ebcdic"},
        JobCase{"SymbolSetNotKnown",
                {"", "", 3, 1, "", {{"symbol-sets", "Klingon"}}},
                {},
                "symbol-sets 'Klingon'"}),
    [](const auto& param_info) {
      // gtest needs a unique name of letters, digits and underscores for each case, so the label
      // goes through the shared helper together with its index.
      return test_names::case_name(param_info.index, param_info.param.name);
    });

// The names offered in media-supported and media-source-supported are each a
// word of their setting, and no two stand for the same paper or tray.
TEST(OfferedNames, AreDistinctWordsOfTheirSettings) {
  // Holds the page sizes reached so far. `insert` reports false for one already there, which means
  // that two media names lead to the same paper.
  std::set<std::string> sizes;
  for (const PaperName& paper : paper_names()) {
    // Fresh settings for each paper, so that a size left by the one before cannot pass for this
    // one's.
    JobSettings settings;
    ASSERT_TRUE(find_job_setting("paper")->apply(settings, paper.paper)) << paper.paper;
    EXPECT_TRUE(sizes.insert(settings.page_size).second) << paper.media;
    // The two ways to a size must agree: the setting's own word for the paper, and the IPP media
    // name looked up directly.
    EXPECT_EQ(page_size_code(paper.media), settings.page_size);
  }
  std::set<std::string> trays;
  // Unlike papers, which pair an IPP name with a setting word, the sources are handed to the tray
  // setting as they are, so a new source must also be a word of that setting.
  for (std::string_view source : source_names()) {
    JobSettings settings;
    ASSERT_TRUE(find_job_setting("tray")->apply(settings, source)) << source;
    EXPECT_TRUE(trays.insert(settings.paper_source).second) << source;
  }
  // A well-formed media name for a size that is not known gives no code, not the nearest size.
  EXPECT_EQ(page_size_code("custom_10x10in_10x10in"), std::nullopt);
}

// What a configuration file sets becomes the printer's default, and a job
// that asks for the default prints with the configuration's settings.
struct DefaultsCase {
  std::string name;
  // Setting names and values, applied in this order. An empty list stands for the built-in
  // settings.
  std::vector<std::pair<std::string, std::string>> configuration;
  std::string media;
  std::string source;
  // The IPP number, 3 for portrait and 4 for landscape, as in the job cases above.
  int orientation;
  std::string sides;
};

class PrinterDefaultsFromSettings : public ::testing::TestWithParam<DefaultsCase> {};

// Goes full circle: configuration words, settings, printer defaults, a job made of those defaults,
// job words, and settings again. For example, paper `a4` becomes the default `iso_a4_210x297mm`,
// which a job turns back into `a4`, and so into the same page size.
TEST_P(PrinterDefaultsFromSettings, ComeBackAsTheSameSettings) {
  JobSettings configured;
  for (const auto& [name, value] : GetParam().configuration) {
    ASSERT_TRUE(find_job_setting(name)->apply(configured, value)) << name;
  }
  const PrinterDefaults defaults = printer_defaults(configured);
  // The defaults are also checked against fixed names, because the circle alone would not notice a
  // mistake made the same way in both directions.
  EXPECT_EQ(defaults.media, GetParam().media);
  EXPECT_EQ(defaults.media_source, GetParam().source);
  EXPECT_EQ(defaults.orientation, GetParam().orientation);
  EXPECT_EQ(defaults.sides, GetParam().sides);

  // Copies are 1 because the defaults used here bring no number of copies, and copies are not
  // compared below. Page ranges are left out, so the job asks for no selection of pages.
  IppJob job{defaults.media, defaults.media_source, defaults.orientation, 1,
             defaults.sides, defaults.vendor};
  const JobWords words = job_setting_words(job);
  ASSERT_FALSE(words.refused) << *words.refused;
  // Starts from the built-in settings, not from `configured`. A configured value that gets lost on
  // the way therefore shows up as a difference below.
  JobSettings printed;
  for (const SettingWord& word : words.words)
    find_job_setting(word.name)->apply(printed, word.value);
  // Settings are compared rather than words, since a value may come back under another spelling:
  // paper `90` returns by way of `iso_dl_110x220mm`, and a switch set with `yes` need not return
  // as `yes`. A setting that gains a printer default needs its own line here.
  EXPECT_EQ(printed.page_size, configured.page_size);
  EXPECT_EQ(printed.paper_source, configured.paper_source);
  EXPECT_EQ(printed.orientation, configured.orientation);
  EXPECT_EQ(printed.lines_per_inch, configured.lines_per_inch);
  EXPECT_EQ(printed.pitch_hundredths, configured.pitch_hundredths);
  EXPECT_EQ(printed.encoding, configured.encoding);
  EXPECT_EQ(printed.symbol_sets, configured.symbol_sets);
  EXPECT_EQ(printed.pjl, configured.pjl);
  EXPECT_EQ(printed.header, configured.header);
  EXPECT_EQ(printed.line_numbers, configured.line_numbers);
  EXPECT_EQ(printed.two_up, configured.two_up);
  EXPECT_EQ(printed.wrap, configured.wrap);
  // With no sides configured the field is empty, yet the default still says `one-sided`, so the
  // job may bring back "0". Both mean one side and are made equal before comparing.
  EXPECT_EQ(printed.sides.empty() ? "0" : printed.sides,
            configured.sides.empty() ? "0" : configured.sides);
}

// The first case sets nothing and fixes the built-in defaults, with `current` as the source when
// no tray is configured. The last two use other spellings: tray `3` is offered as `envelope`, and
// switches are set with `yes` and `true`. Pitch 10.5 is not on the menu and still has to survive
// the circle.
INSTANTIATE_TEST_SUITE_P(
    Configurations, PrinterDefaultsFromSettings,
    ::testing::Values(DefaultsCase{"BuiltIn", {}, "na_letter_8.5x11in", "current", 3, "one-sided"},
                      DefaultsCase{"A4LandscapeManualShortEdge",
                                   {{"paper", "a4"},
                                    {"orientation", "landscape"},
                                    {"tray", "manual"},
                                    {"sides", "two-sided-short-edge"},
                                    {"lpi", "8"},
                                    {"cpi", "16.67"},
                                    {"encoding", "utf-8"},
                                    {"symbol-sets", "Roman-8"},
                                    {"pjl", "on"},
                                    {"header", "on"},
                                    {"line-numbers", "on"},
                                    {"two-up", "on"},
                                    {"wrap", "on"}},
                                   "iso_a4_210x297mm",
                                   "manual",
                                   4,
                                   "two-sided-short-edge"},
                      DefaultsCase{"LedgerFromTheEnvelopeFeeder",
                                   {{"paper", "ledger"},
                                    {"tray", "envelope-feeder"},
                                    {"line-numbers", "yes"},
                                    {"wrap", "true"}},
                                   "na_ledger_11x17in",
                                   "envelope-feeder",
                                   3,
                                   "one-sided"},
                      DefaultsCase{
                          "PaperByCodeAndAPitchOfTenths",
                          {{"paper", "90"}, {"tray", "3"}, {"sides", "one-sided"}, {"cpi", "10.5"}},
                          "iso_dl_110x220mm",
                          "envelope",
                          3,
                          "one-sided"}),
    [](const auto& param_info) {
      return test_names::case_name(param_info.index, param_info.param.name);
    });

// IPP's page ranges as the words of the pages setting, which takes them.
struct RangesCase {
  std::string name;
  // Both ends of a range are included, so {4, 4} is page 4 alone.
  std::vector<IppRange> ranges;
  std::string words;
};

class PageRangesFromIpp : public ::testing::TestWithParam<RangesCase> {};

// The setting must not only take the words but also write them back unchanged through `text()`, so
// the two spellings of a range cannot drift apart.
TEST_P(PageRangesFromIpp, AreThePagesSettingsWords) {
  const std::string words = page_ranges_words(GetParam().ranges);
  EXPECT_EQ(words, GetParam().words);
  JobSettings settings;
  // No ranges give an empty text, which stands for no selection, so there is nothing to hand to
  // the setting.
  if (!words.empty()) {
    ASSERT_TRUE(find_job_setting("pages")->apply(settings, words)) << words;
    EXPECT_EQ(settings.pages.text(), words);
  }
}

// An upper end of 2147483647, the largest 32-bit integer, or of 999999999 is written as an open
// range, so {5, 999999999} becomes `5-`. One page less, 999999998, is still written out. Several
// ranges are joined by commas without spaces.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PageRangesFromIpp,
    ::testing::Values(RangesCase{"None", {}, ""}, RangesCase{"OnePage", {{4, 4}}, "4"},
                      RangesCase{"FromTo", {{2, 3}}, "2-3"},
                      RangesCase{"ToTheEndAsClientsSayIt", {{5, 2147483647}}, "5-"},
                      RangesCase{"ToTheLastPageNamed", {{5, 999999999}}, "5-"},
                      RangesCase{"JustBelowIt", {{5, 999999998}}, "5-999999998"},
                      RangesCase{"Several", {{1, 3}, {7, 7}, {10, 2147483647}}, "1-3,7,10-"}),
    [](const auto& param_info) {
      return test_names::case_name(param_info.index, param_info.param.name);
    });

// NAME-supported holds the printer's default, and the default is the word
// of the configured value: a pitch the menu has no choice for joins it.
struct OfferedCase {
  std::string name;
  std::string configured_pitch;  // empty: the built-in pitch
  // The shortest spelling of the pitch, not the configured text: `10.00` becomes `10`.
  std::string pitch_default;
  // The expected list in order: the five fixed choices, then the configured pitch if it is not
  // among them.
  std::vector<std::string> pitches;
};

class OfferedPitches : public ::testing::TestWithParam<OfferedCase> {};

TEST_P(OfferedPitches, HoldThePrintersDefault) {
  JobSettings configured;
  if (!GetParam().configured_pitch.empty()) {
    ASSERT_TRUE(find_job_setting("cpi")->apply(configured, GetParam().configured_pitch));
  }
  const PrinterDefaults defaults = printer_defaults(configured);
  // The vendor defaults are a list of pairs, not a map, so the search compares the first half of
  // each pair.
  const auto pitch = std::ranges::find(defaults.vendor, std::string("cpi"),
                                       &std::pair<std::string, std::string>::first);
  ASSERT_NE(pitch, defaults.vendor.end());
  EXPECT_EQ(pitch->second, GetParam().pitch_default);
  // This call and the one in the next line must see the same sequence, or comparing against its
  // end means nothing.
  const auto vendor = std::ranges::find(vendor_attributes(), "cpi", &VendorAttribute::name);
  ASSERT_NE(vendor, vendor_attributes().end());
  EXPECT_EQ(offered_values(*vendor, defaults), GetParam().pitches);
  // Every value offered is one the setting takes.
  for (const std::string& value : GetParam().pitches) {
    // Overwrites `configured`, which does no harm here because the defaults were already taken
    // from it.
    EXPECT_TRUE(find_job_setting("cpi")->apply(configured, value)) << value;
  }
}

// `10.00` equals the choice `10` and adds nothing, whereas 13.5 matches none of the five and is
// added. An added pitch goes at the end and is not sorted in: 1 and 9.05 both follow 20. The zero
// in 9.05 has to stay, since 9.5 would be another pitch.
INSTANTIATE_TEST_SUITE_P(
    Pitches, OfferedPitches,
    ::testing::Values(
        OfferedCase{"BuiltIn", "", "12", {"10", "12", "15", "16.67", "20"}},
        OfferedCase{"Compressed", "16.67", "16.67", {"10", "12", "15", "16.67", "20"}},
        OfferedCase{"WrittenWithZeros", "10.00", "10", {"10", "12", "15", "16.67", "20"}},
        OfferedCase{"Tenths", "13.5", "13.5", {"10", "12", "15", "16.67", "20", "13.5"}},
        OfferedCase{"Hundredths", "9.05", "9.05", {"10", "12", "15", "16.67", "20", "9.05"}},
        OfferedCase{"Widest", "1", "1", {"10", "12", "15", "16.67", "20", "1"}}),
    [](const auto& param_info) {
      return test_names::case_name(param_info.index, param_info.param.name);
    });

}  // namespace
}  // namespace tolvern::printer_app
