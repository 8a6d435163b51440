/*
 * Checks how the words of a command line become one CommandLine value, and how the two
 * configuration records become a font path and a default port. The parser tests hand a list of
 * words to parse_command_line and read the fields of the value it returns; bad input comes back as
 * text in usage_error. Most cases stand in tables: a row struct, a parameterised fixture, one test
 * body and an instantiation that gives every row a name. The last tests build records from a
 * marker and a value, and also read the records as delivered. The process environment is the one
 * state a test changes here, and that test removes its variable again.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <utility>
#include <vector>

#include "core/config_records.h"
#include "core/lp_options.h"
#include "support/case_names.h"

namespace tolvern {
namespace {

// One command line and the two names expected from it. The words start with the first argument,
// without the program's name, so {"report.doc"} already makes report.doc the file.
struct SplitCase {
  std::vector<std::string> words;
  std::string file;
  // Every name after the first, joined by one blank: "file.txt", "lpt2", "extra" gives "lpt2
  // extra". A queue given with -d arrives here as well, with "cups:" put before it.
  std::string port;
};

// Holds no state. Each table has a fixture class of its own because GoogleTest ties the rows of an
// instantiation to the suite name, and the row types differ.
class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

// First and rest are counted among the names, after the options and their values have been taken
// out. In "a.txt out.pcl -n 2" the 2 belongs to -n, so the port stays "out.pcl".
TEST_P(CommandLineSplit, FileIsTheFirstWordAndPortTheRest) {
  const CommandLine line = parse_command_line(GetParam().words);
  // EXPECT is enough here because nothing below depends on usage_error being empty; the file and
  // port are still compared and reported when this fails.
  EXPECT_FALSE(line.usage_error);
  EXPECT_EQ(line.file_to_print, GetParam().file);
  EXPECT_EQ(line.printer_port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineSplit,
    ::testing::Values(SplitCase{{}, "", ""},                                    // menu edited
                      SplitCase{{"letter.txt", "lpt2"}, "letter.txt", "lpt2"},  // case kept
                      SplitCase{{"report.doc"}, "report.doc", ""},
                      SplitCase{{"x"}, "", ""},  // a single one-character word is ignored
                      SplitCase{{"ab"}, "ab", ""}, SplitCase{{"-"}, "-", ""},  // standard input
                      SplitCase{{"file.txt", "lpt2", "extra"}, "file.txt", "lpt2 extra"},
                      SplitCase{{"my file.txt", "out put.pcl"}, "my file.txt", "out put.pcl"},
                      SplitCase{{"--", "--batch"}, "--batch", ""},
                      SplitCase{{"--", "a.txt", "--quiet"}, "a.txt", "--quiet"},
                      SplitCase{{"--landscape", "-", "-"}, "-", "-"},
                      SplitCase{{"a", "b"}, "a", "b"},
                      // Options stand anywhere; a word after "--" is a name.
                      SplitCase{{"a.txt", "--landscape"}, "a.txt", ""},
                      SplitCase{{"a.txt", "--batch", "out.pcl"}, "a.txt", "out.pcl"},
                      SplitCase{{"a.txt", "out.pcl", "-n", "2"}, "a.txt", "out.pcl"},
                      SplitCase{{"a.txt", "--", "-x.pcl"}, "a.txt", "-x.pcl"},
                      SplitCase{{"--", "-x.txt"}, "-x.txt", ""},
                      SplitCase{{"x", "--batch"}, "", ""},
                      // -d is a CUPS queue, as lp takes it.
                      SplitCase{{"-d", "Office", "a.txt"}, "a.txt", "cups:Office"},
                      SplitCase{{"a.txt", "-dOffice/duplex"}, "a.txt", "cups:Office/duplex"}),
    [](const auto& param_info) {
      // The rows have no name of their own, so one is made from the index and the words.
      // GoogleTest needs a distinct name for each row, made of letters, digits and underscores,
      // and a word such as "--" offers none of these.
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.words);
    });

// The two names are found in their order although flags stand before, between and after them. The
// check on help shows that a flag nobody gave stays off.
TEST(CommandLine, OptionsBeforeBetweenAndAfterTheNames) {
  const std::vector<std::string> words = {"--batch", "in.txt", "--quiet", "out.pcl", "-v"};
  const CommandLine line = parse_command_line(words);
  EXPECT_TRUE(line.batch);
  EXPECT_TRUE(line.quiet);
  EXPECT_TRUE(line.verbose);
  EXPECT_FALSE(line.help);
  EXPECT_EQ(line.file_to_print, "in.txt");
  EXPECT_EQ(line.printer_port, "out.pcl");
}

// A POSIXLY_CORRECT environment does not stop the options at the first name.
TEST(CommandLine, OptionsAfterTheFileWhateverPosixlyCorrectSays) {
  ::setenv("POSIXLY_CORRECT", "1", 1);
  // The option stands between the two names on purpose. A parser that stopped at in.txt would take
  // the remaining words as names, which would give the port "--landscape out.pcl" and no settings.
  const std::vector<std::string> words = {"in.txt", "--landscape", "out.pcl"};
  // Must run while the variable is set, so it stands between setenv and unsetenv.
  const CommandLine line = parse_command_line(words);
  ::unsetenv("POSIXLY_CORRECT");
  // Comes after unsetenv because a failing ASSERT returns from the test at once, and the variable
  // would then stay set for later tests in the same process. The message is streamed only on
  // failure, so usage_error is dereferenced only when it holds text.
  ASSERT_FALSE(line.usage_error) << *line.usage_error;
  EXPECT_EQ(line.printer_port, "out.pcl");
  // An ASSERT, since the next line indexes the first element and must not run on an empty list.
  ASSERT_EQ(line.settings.size(), 1U);
  EXPECT_EQ(line.settings[0].value, "landscape");
}

// The title may hold blanks, as it is one word of the list. Without -t it tests false instead of
// being an empty text, so code that uses the title has to check for it first.
TEST(CommandLine, TitleIsTheJobsName) {
  const std::vector<std::string> words = {"-t", "Quarterly report", "in.txt", "cups:Office"};
  EXPECT_EQ(parse_command_line(words).title, "Quarterly report");
  EXPECT_FALSE(parse_command_line(std::vector<std::string>{"in.txt"}).title);
}

// One command line and the settings expected from it. The name becomes part of the GoogleTest
// name, so it must be unique within the table and hold letters, digits or underscores only.
struct SettingsCase {
  std::string name;
  std::vector<std::string> words;
  // Name and value as text, numbers included. A setting given twice appears twice: "--landscape
  // --portrait" gives two orientation entries.
  std::vector<std::pair<std::string, std::string>> settings;  // in order
  // Rows that print in.txt leave this out; a row with another file adds it as the last member, as
  // StandardInput does with "-".
  std::string file = "in.txt";
};

class CommandLineSettings : public ::testing::TestWithParam<SettingsCase> {};

// Runs every row through the same checks. Own options and lp's -o words must end in the same list
// of settings, so a row does not say which spelling a setting came from.
TEST_P(CommandLineSettings, OptionsBecomeCheckedSettingWords) {
  const CommandLine line = parse_command_line(GetParam().words);
  ASSERT_FALSE(line.usage_error) << *line.usage_error;
  std::vector<std::pair<std::string, std::string>> got;
  // Copied into plain pairs so that the whole list can be compared at once. Order, length and
  // repeated names all count in that comparison.
  for (const SettingWord& word : line.settings) got.emplace_back(word.name, word.value);
  EXPECT_EQ(got, GetParam().settings);
  EXPECT_EQ(line.file_to_print, GetParam().file);
  // None of these rows gives --output, and the -o in many of them takes lp options, so no output
  // file may come out of it.
  EXPECT_FALSE(line.output);
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Some values are translated and others pass as typed, and code that reads the settings has to
// accept both. orientation-requested=4 becomes "landscape", PageSize=Env10 becomes "com10" and
// number-up=1 becomes two-up "off", but InputSlot=Manual keeps its capital and wrap=true stays
// "true" where --wrap gives "on". Blanks inside one -o word separate options. Commas inside media
// separate items, and each is sorted by its value: "a4,manual" gives paper then tray,
// "Envelope,Com10" gives tray then paper. Repeated settings are not merged, so the last one wins
// only if the list is applied in order.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineSettings,
    ::testing::Values(
        SettingsCase{"CopiesShort", {"-n", "3", "in.txt"}, Pairs{{"copies", "3"}}},
        SettingsCase{"CopiesLongWithEquals", {"--copies=999", "in.txt"}, Pairs{{"copies", "999"}}},
        SettingsCase{"Landscape", {"--landscape", "in.txt"}, Pairs{{"orientation", "landscape"}}},
        SettingsCase{"LastOrientationWins",
                     {"--landscape", "--portrait", "in.txt"},
                     Pairs{{"orientation", "landscape"}, {"orientation", "portrait"}}},
        SettingsCase{
            "LpLandscape", {"-o", "landscape", "in.txt"}, Pairs{{"orientation", "landscape"}}},
        SettingsCase{"LpOrientationRequested",
                     {"-oorientation-requested=4", "in.txt"},
                     Pairs{{"orientation", "landscape"}}},
        SettingsCase{"LpOrientationPortrait",
                     {"-o", "orientation-requested=3", "in.txt"},
                     Pairs{{"orientation", "portrait"}}},
        SettingsCase{"PaperName", {"--paper", "A4", "in.txt"}, Pairs{{"paper", "A4"}}},
        SettingsCase{"PaperCode", {"--paper", "81", "in.txt"}, Pairs{{"paper", "81"}}},
        SettingsCase{"LpMedia", {"-o", "media=legal", "in.txt"}, Pairs{{"paper", "legal"}}},
        SettingsCase{"Lpi", {"--lpi", "8", "in.txt"}, Pairs{{"lpi", "8"}}},
        SettingsCase{"LpLpi", {"-o", "lpi=8", "in.txt"}, Pairs{{"lpi", "8"}}},
        SettingsCase{"TrayWord", {"--tray", "manual", "in.txt"}, Pairs{{"tray", "manual"}}},
        SettingsCase{"TrayDigit", {"--tray", "3", "in.txt"}, Pairs{{"tray", "3"}}},
        SettingsCase{"Sides",
                     {"--sides", "two-sided-long-edge", "in.txt"},
                     Pairs{{"sides", "two-sided-long-edge"}}},
        SettingsCase{"SeveralLpOptionsInOneWord",
                     {"-o", "media=a4 landscape sides=one-sided", "in.txt"},
                     Pairs{{"paper", "a4"}, {"orientation", "landscape"}, {"sides", "one-sided"}}},
        // The spellings of a PPD queue's options, as a CUPS filter gets them.
        SettingsCase{"PpdPageSize", {"-o", "PageSize=A4", "in.txt"}, Pairs{{"paper", "A4"}}},
        SettingsCase{"PpdEnvelope", {"-o", "PageSize=Env10", "in.txt"}, Pairs{{"paper", "com10"}}},
        SettingsCase{
            "PpdInputSlot", {"-o", "InputSlot=Manual", "in.txt"}, Pairs{{"tray", "Manual"}}},
        SettingsCase{
            "PpdDuplexNone", {"-o", "Duplex=None", "in.txt"}, Pairs{{"sides", "one-sided"}}},
        SettingsCase{"PpdDuplexTumble",
                     {"-o", "Duplex=DuplexTumble", "in.txt"},
                     Pairs{{"sides", "two-sided-short-edge"}}},
        SettingsCase{"StandardInput", {"--lpi", "8", "-"}, Pairs{{"lpi", "8"}}, "-"},
        SettingsCase{"Pjl",
                     {"--pjl", "--pjl-timeout", "20", "--no-pjl", "in.txt"},
                     Pairs{{"pjl", "on"}, {"pjl-timeout", "20"}, {"pjl", "off"}}},
        SettingsCase{"AfterTheFile",
                     {"in.txt", "--paper", "a4", "-n", "2"},
                     Pairs{{"paper", "a4"}, {"copies", "2"}}},
        // lp's common options, each onto its setting.
        SettingsCase{"LpCopies", {"-o", "copies=3", "in.txt"}, Pairs{{"copies", "3"}}},
        SettingsCase{"LpMediaSizeAndSource",
                     {"-o", "media=a4,manual", "in.txt"},
                     Pairs{{"paper", "a4"}, {"tray", "manual"}}},
        SettingsCase{"LpMediaSourceFirst",
                     {"-o", "media=Envelope,Com10", "in.txt"},
                     Pairs{{"tray", "Envelope"}, {"paper", "Com10"}}},
        SettingsCase{"LpInputSlot", {"-o", "InputSlot=upper", "in.txt"}, Pairs{{"tray", "upper"}}},
        SettingsCase{"LpCpi", {"-o", "cpi=16.67", "in.txt"}, Pairs{{"cpi", "16.67"}}},
        SettingsCase{"LpPageMargins",
                     {"-o", "page-left=72 page-right=36", "-o", "page-top=18", "-o",
                      "page-bottom=0", "in.txt"},
                     Pairs{{"page-left", "72"},
                           {"page-right", "36"},
                           {"page-top", "18"},
                           {"page-bottom", "0"}}},
        SettingsCase{"LongCpiAndMargin",
                     {"--cpi=10", "--page-left", "90", "in.txt"},
                     Pairs{{"cpi", "10"}, {"page-left", "90"}}},
        // An option meaningless for text takes nothing from the job.
        SettingsCase{"LpFitToPageIgnored",
                     {"-o", "fit-to-page landscape", "in.txt"},
                     Pairs{{"orientation", "landscape"}}},
        // The listings, by their own options and lp's spellings.
        SettingsCase{
            "Listings",
            {"--header", "--line-numbers", "--pages", "1-3,7,10-", "--two-up", "--wrap", "in.txt"},
            Pairs{{"header", "on"},
                  {"line-numbers", "on"},
                  {"pages", "1-3,7,10-"},
                  {"two-up", "on"},
                  {"wrap", "on"}}},
        SettingsCase{"LpListings",
                     {"-o", "prettyprint page-ranges=2-4 number-up=2 wrap=true", "in.txt"},
                     Pairs{{"header", "on"}, {"pages", "2-4"}, {"two-up", "on"}, {"wrap", "true"}}},
        SettingsCase{"LpListingsOff",
                     {"-o", "prettyprint=false number-up=1 wrap=false", "in.txt"},
                     Pairs{{"header", "false"}, {"two-up", "off"}, {"wrap", "false"}}},
        SettingsCase{"LpPageList", {"-P", "3,5-", "in.txt"}, Pairs{{"pages", "3,5-"}}}),
    [](const ::testing::TestParamInfo<SettingsCase>& p) { return p.param.name; });

// What the error of an unknown -o word lists.
constexpr std::string_view kLpOptionsTaken =
    "landscape, portrait, orientation-requested=3|4, media=SIZE[,SOURCE], media-source=SOURCE, "
    "InputSlot=SOURCE, copies=N, sides=SIDES, cpi=N, lpi=6|8, page-left=POINTS, page-right=POINTS, "
    "page-top=POINTS, page-bottom=POINTS, PageSize=SIZE, Duplex=None|DuplexNoTumble|DuplexTumble, "
    "prettyprint[=true|false], page-ranges=LIST, number-up=1|2, wrap=true|false";

// One faulty command line and the complete message it must produce. The name follows the same
// GoogleTest rules as in the settings table.
struct ErrorCase {
  std::string name;
  std::vector<std::string> words;
  // Compared character for character. A new paper size, tray or limit in a message therefore has
  // to be entered in every row that quotes that list.
  std::string message;
};

class CommandLineErrors : public ::testing::TestWithParam<ErrorCase> {};

// Parsing reports a fault through the returned value, so no exception is expected here.
TEST_P(CommandLineErrors, NameTheOptionAndWhatItTakes) {
  const CommandLine line = parse_command_line(GetParam().words);
  // Has to be an ASSERT: the next line dereferences usage_error, which is not allowed while it is
  // empty.
  ASSERT_TRUE(line.usage_error);
  EXPECT_EQ(*line.usage_error, GetParam().message);
}

// Limits are tried from both sides where it matters: 999 copies pass in the settings table and
// 1000 fail here. An option that needs a value takes the next word whatever it looks like, so
// "--paper --landscape" complains about the value '--landscape'. Messages for -n speak of
// --copies, while those for -P keep the short form. Each pair among -d, --output and PORT is
// refused, with the same wording whichever comes first. kLpOptionsTaken is turned into a
// std::string because a string_view cannot be appended with + to a literal.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineErrors,
    ::testing::Values(
        ErrorCase{"UnknownLong", {"--colour", "in.txt"}, "unknown option '--colour'"},
        ErrorCase{"UnknownShort", {"-x", "in.txt"}, "unknown option '-x'"},
        ErrorCase{"MissingValue", {"--paper"}, "option '--paper' needs a value"},
        ErrorCase{"MissingShortValue", {"-n"}, "option '--copies' needs a value"},
        ErrorCase{
            "ValueForAFlag", {"--landscape=yes", "in.txt"}, "option '--landscape' takes no value"},
        ErrorCase{"ZeroCopies",
                  {"-n", "0", "in.txt"},
                  "invalid value '0' for --copies (it takes a number from 1 to 999)"},
        ErrorCase{"TooManyCopies",
                  {"--copies", "1000", "in.txt"},
                  "invalid value '1000' for --copies (it takes a number from 1 to 999)"},
        ErrorCase{"CopiesNotANumber",
                  {"-n", "2x", "in.txt"},
                  "invalid value '2x' for --copies (it takes a number from 1 to 999)"},
        ErrorCase{"UnknownPaper",
                  {"--paper", "b4", "in.txt"},
                  "invalid value 'b4' for --paper (it takes letter, legal, executive, ledger, "
                  "a4, a3, a5, b5, jis-b5, monarch, com10, dl, c5, an IPP name such as "
                  "iso_a4_210x297mm, or a code 2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, 90, 91)"},
        ErrorCase{"PaperCodeNotInTheList",
                  {"--paper", "4", "in.txt"},
                  "invalid value '4' for --paper (it takes letter, legal, executive, ledger, "
                  "a4, a3, a5, b5, jis-b5, monarch, com10, dl, c5, an IPP name such as "
                  "iso_a4_210x297mm, or a code 2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, 90, 91)"},
        ErrorCase{
            "BadLpi", {"--lpi", "7", "in.txt"}, "invalid value '7' for --lpi (it takes 6, 8)"},
        ErrorCase{"RangeBackwards",
                  {"--pages", "5-2", "in.txt"},
                  "invalid value '5-2' for --pages (it takes page numbers and ranges separated "
                  "by commas, such as 1-3,7,10-)"},
        ErrorCase{"PageZero",
                  {"-P", "0-3", "in.txt"},
                  "invalid value '0-3' for -P (it takes page numbers and ranges separated by "
                  "commas, such as 1-3,7,10-)"},
        ErrorCase{"LpRangesNotAList",
                  {"-o", "page-ranges=all", "in.txt"},
                  "invalid value 'all' for -o page-ranges (it takes page numbers and ranges "
                  "separated by commas, such as 1-3,7,10-)"},
        ErrorCase{"LpNumberUpFour",
                  {"-o", "number-up=4", "in.txt"},
                  "invalid value '4' for -o number-up (it takes 1, or 2 for two pages side by "
                  "side on a landscape sheet)"},
        ErrorCase{
            "LpWrapBare", {"-o", "wrap", "in.txt"}, "-o wrap needs a value (wrap=true|false)"},
        ErrorCase{
            "HeaderTakesNoValue", {"--header=yes", "in.txt"}, "option '--header' takes no value"},
        ErrorCase{"BadTray",
                  {"--tray", "8", "in.txt"},
                  "invalid value '8' for --tray (it takes current, upper, manual, envelope, "
                  "lower, large-capacity, envelope-feeder, auto, or 0 to 7)"},
        ErrorCase{"BadSides",
                  {"--sides", "duplex", "in.txt"},
                  "invalid value 'duplex' for --sides (it takes one-sided, two-sided-long-edge, "
                  "two-sided-short-edge)"},
        ErrorCase{"BadLpMedia",
                  {"-o", "media=b4", "in.txt"},
                  "invalid value 'b4' for -o media "
                  "(it takes a paper size: letter, legal, executive, ledger, a4, a3, a5, b5, "
                  "jis-b5, monarch, com10, dl, c5, an IPP name such as iso_a4_210x297mm, or a code "
                  "2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, 90, 91; or a paper source: current, "
                  "upper, manual, envelope, lower, large-capacity, envelope-feeder, auto, or 0 to "
                  "7)"},
        ErrorCase{"LpMediaWithAnEmptyItem",
                  {"-o", "media=a4,", "in.txt"},
                  "invalid value '' for -o media "
                  "(it takes a paper size: letter, legal, executive, ledger, a4, a3, a5, b5, "
                  "jis-b5, monarch, com10, dl, c5, an IPP name such as iso_a4_210x297mm, or a code "
                  "2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, 90, 91; or a paper source: current, "
                  "upper, manual, envelope, lower, large-capacity, envelope-feeder, auto, or 0 to "
                  "7)"},
        ErrorCase{"LpCpiOutOfRange",
                  {"-o", "cpi=120", "in.txt"},
                  "invalid value '120' for -o cpi (it takes a number of characters per inch "
                  "from 1 to 99.99, such as 10, 12 or 16.67)"},
        ErrorCase{"LpMarginInInches",
                  {"-o", "page-left=1in", "in.txt"},
                  "invalid value '1in' for -o page-left (it takes a whole number of points "
                  "(1/72 inch) from 0 to 1440)"},
        ErrorCase{"LpCopiesZero",
                  {"-o", "copies=0", "in.txt"},
                  "invalid value '0' for -o copies (it takes a number from 1 to 999)"},
        ErrorCase{"LpBareWordWithAValue",
                  {"-o", "landscape=yes", "in.txt"},
                  "-o landscape takes no value"},
        ErrorCase{"LpOptionWithoutItsValue",
                  {"-o", "media", "in.txt"},
                  "-o media needs a value (media=SIZE[,SOURCE])"},
        ErrorCase{"BadOrientationRequested",
                  {"-o", "orientation-requested=5", "in.txt"},
                  "invalid value '5' for -o orientation-requested (it takes 3 for portrait, 4 "
                  "for landscape)"},
        // A typo never becomes a file: -o takes lp's options alone.
        ErrorCase{"UnknownLpOption",
                  {"-o", "landscpe", "in.txt"},
                  "unknown lp option 'landscpe' (-o takes " + std::string(kLpOptionsTaken) + ")"},
        ErrorCase{"OutputFileAfterDashO",
                  {"-o", "out.pcl", "in.txt"},
                  "unknown lp option 'out.pcl' (-o takes " + std::string(kLpOptionsTaken) + ")"},
        ErrorCase{"UnknownPpdChoice",
                  {"-o", "Duplex=Sometimes", "in.txt"},
                  "invalid value 'Sometimes' for -o Duplex (it takes one-sided, "
                  "two-sided-long-edge, two-sided-short-edge)"},
        ErrorCase{"ValueLooksLikeAnOption",
                  {"--paper", "--landscape", "in.txt"},
                  "invalid value '--landscape' for --paper (it takes letter, legal, executive, "
                  "ledger, a4, a3, a5, b5, jis-b5, monarch, com10, dl, c5, an IPP name such as "
                  "iso_a4_210x297mm, or a code 2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, 90, 91)"},
        ErrorCase{"UnknownOptionAfterFile",
                  {"in.txt", "out.pcl", "--landscpe"},
                  "unknown option '--landscpe'"},
        // An empty name would have left the job to the default port.
        ErrorCase{"EmptyOutput",
                  {"--output", "", "in.txt"},
                  "invalid value '' for --output (it takes a file name, or - for standard "
                  "output)"},
        ErrorCase{"EmptyOutputAfterEquals",
                  {"--output=", "in.txt"},
                  "invalid value '' for --output (it takes a file name, or - for standard "
                  "output)"},
        ErrorCase{
            "EmptyDashO",
            {"-o", "", "in.txt"},
            "invalid value '' for -o (it takes lp options: " + std::string(kLpOptionsTaken) + ")"},
        ErrorCase{"EmptyDestination",
                  {"-d", "", "in.txt"},
                  "invalid value '' for -d (it takes the name of a CUPS queue)"},
        ErrorCase{"DestinationAndPort",
                  {"-d", "Office", "in.txt", "out.pcl"},
                  "-d and PORT both name where to print; give one of them"},
        ErrorCase{"DestinationAndOutput",
                  {"in.txt", "--output", "a.pcl", "-d", "Office"},
                  "-d and --output both name where to print; give one of them"},
        // The socket URI's options are checked before anything is opened.
        ErrorCase{"SocketTimeoutThatIsNoNumber",
                  {"in.txt", "socket://p?contimeout=abc"},
                  "socket://p?contimeout=abc: invalid value 'abc' for contimeout (it takes a "
                  "number of seconds, 1 or more)"},
        ErrorCase{"SocketWaitThatIsNeitherTrueNorFalse",
                  {"in.txt", "SOCKET://p:9100?waiteof=maybe"},
                  "socket://p:9100?waiteof=maybe: invalid value 'maybe' for waiteof (it takes "
                  "true or false)"},
        ErrorCase{"PjlTakesNoValue", {"--pjl=yes", "in.txt"}, "option '--pjl' takes no value"},
        ErrorCase{"PjlTimeoutZero",
                  {"--pjl-timeout", "0", "in.txt"},
                  "invalid value '0' for --pjl-timeout (it takes a number of seconds from 1 to "
                  "86400)"},
        ErrorCase{"PjlTimeoutOverADay",
                  {"--pjl-timeout", "86401", "in.txt"},
                  "invalid value '86401' for --pjl-timeout (it takes a number of seconds from 1 "
                  "to 86400)"},
        ErrorCase{"OutputAndPort",
                  {"--output", "a.pcl", "in.txt", "b.pcl"},
                  "--output and PORT both name where to print; give one of them"}),
    [](const ::testing::TestParamInfo<ErrorCase>& p) { return p.param.name; });

// One -o argument and the notices expected from it. An empty list means that the option must be
// taken without any remark.
struct NoticeCase {
  std::string name;
  // The whole argument after -o as a single word; it may hold several options separated by blanks,
  // as "mirror ppi=300" does.
  std::string dash_o;
  std::vector<std::string> notices;
};

class LpNotices : public ::testing::TestWithParam<NoticeCase> {};

// lp options that mean nothing for text on a PCL printer are taken, each
// with one line that says so.
TEST_P(LpNotices, SayWhatIsIgnored) {
  // The argument goes in as one element, the way a shell passes it when it is quoted, so splitting
  // it at the blanks is left to the parser.
  const std::vector<std::string> words = {"-o", GetParam().dash_o, "in.txt"};
  const CommandLine line = parse_command_line(words);
  // An ignored option is not a usage error: the job goes on and only a notice is left behind.
  ASSERT_FALSE(line.usage_error) << *line.usage_error;
  // Compares the full list, so a missing notice, an extra one or a changed order fails.
  EXPECT_EQ(line.notices, GetParam().notices);
}

// A notice names the option without its value, so "scaling=50" is reported as "-o scaling". The
// landscape next to it is a real setting and adds no notice. Two ignored options give two notices
// in the order they were typed.
INSTANTIATE_TEST_SUITE_P(
    Options, LpNotices,
    ::testing::Values(
        NoticeCase{"FitToPage",
                   "fit-to-page",
                   {"-o fit-to-page means nothing for text on a PCL printer: ignored"}},
        NoticeCase{"ScalingWithAValue",
                   "scaling=50 landscape",
                   {"-o scaling means nothing for text on a PCL printer: ignored"}},
        NoticeCase{"Two",
                   "mirror ppi=300",
                   {"-o mirror means nothing for text on a PCL printer: ignored",
                    "-o ppi means nothing for text on a PCL printer: ignored"}},
        NoticeCase{"NoneForTakenOptions", "landscape media=a4", {}}),
    [](const ::testing::TestParamInfo<NoticeCase>& p) { return p.param.name; });

// The long option names a file, whereas "-o out.pcl" is refused in the error table as an unknown
// lp option. The two must not be treated as short and long forms of one option.
TEST(CommandLine, OutputOptionIsKept) {
  const std::vector<std::string> words = {"--output", "job.pcl", "in.txt"};
  EXPECT_EQ(parse_command_line(words).output, "job.pcl");
}

// One value area of a font path record and the path expected from it.
struct FontPathCase {
  // Only the text that matters; the test body fills the rest of the area with blanks.
  std::string area;
  // Empty text and no value are different results: an area of blanks gives an empty path, an area
  // without a single blank gives std::nullopt.
  std::optional<std::string> font_path;
};

class FontPathRecord : public ::testing::TestWithParam<FontPathCase> {};

// Builds a complete record, marker first and then an area of fixed length, because font_path_from
// is given the marker together with the value.
TEST_P(FontPathRecord, ValueAreaIsCutAtTheFirstBlank) {
  std::string area = GetParam().area;
  // Shorter values are padded with blanks up to kFontPathArea. The test on the size also keeps
  // back() from being called on the empty row, where it would be undefined; for a value that
  // already fills the area resize adds nothing, so the fill character has no effect.
  area.resize(kFontPathArea, area.size() < kFontPathArea ? ' ' : area.back());
  EXPECT_EQ(font_path_from(std::string(kFontPathMarker) + area), GetParam().font_path);
}

// "C:\MY FONTS\" is cut to "C:\MY", since a blank ends the path even inside a folder name. The
// empty row becomes all blanks and is cut at its first position. The 64 x's fill the area and
// leave no blank to cut at.
INSTANTIATE_TEST_SUITE_P(Areas, FontPathRecord,
                         ::testing::Values(FontPathCase{"", ""},
                                           FontPathCase{"/usr/share/fonts/", "/usr/share/fonts/"},
                                           FontPathCase{"C:\\MY FONTS\\", "C:\\MY"},
                                           FontPathCase{std::string(64, 'x'), std::nullopt}),
                         [](const auto& param_info) {
                           // The index keeps the names apart and gives the row with the empty area
                           // something to be named by.
                           return ::tolvern::test_names::case_name(param_info.index,
                                                                   param_info.param.area);
                         });

// Fixes the layout of the delivered records: the font path record is its marker followed directly
// by 64 blanks, which reads as an empty path and not as a missing one. The port is read through
// default_port_from, so its marker must not show in the result.
TEST(ConfigRecords, AsDeliveredTheyGiveAnEmptyFontPathAndLpt1) {
  const ConfigRecords records = read_config_records();
  EXPECT_EQ(records.font_path_record, std::string(kFontPathMarker) + std::string(64, ' '));
  EXPECT_EQ(font_path_from(records.font_path_record), "");
  EXPECT_EQ(default_port_from(records.port_record), "LPT1:");
}

// Unlike the font path, the port is not cut at a blank. "LPT2 " comes back with all five
// characters, the last one a blank where "COM1:" has its colon, so code that compares port names
// has to allow for it.
TEST(ConfigRecords, DefaultPortKeepsItsBlanks) {
  EXPECT_EQ(default_port_from(std::string(kPortMarker) + "LPT2 "), "LPT2 ");
  EXPECT_EQ(default_port_from(std::string(kPortMarker) + "COM1:"), "COM1:");
}

}  // namespace
}  // namespace tolvern
