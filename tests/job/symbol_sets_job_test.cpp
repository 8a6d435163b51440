// Whole jobs of UTF-8 text: the bytes the printer gets in its symbol sets,
// with the text's own codes around them, and what the end of the job tells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/configuration.h"
#include "support/fake_console.h"
#include "support/program_harness.h"
#include "support/screen_text.h"

namespace tolvern::testing {
namespace {

const std::string kEsc = "\x1b";
const std::string kShiftIn = "\x0f";

struct SetsJob {
  const char* name;
  std::vector<std::string> options;
  std::string text;
  std::string printed;  // between the job start and the end of job
  std::vector<std::string> reports;
};

class SymbolSetsJob : public ::testing::TestWithParam<SetsJob> {};

// The options go in front of the two file names. The reports are compared as a whole, so an empty
// list in a row means that nothing may be told.
TEST_P(SymbolSetsJob, PrinterGetsTheSetsBytes) {
  ProgramHarness h;
  h.files.files["in.txt"] = GetParam().text;
  std::vector<std::string> words = GetParam().options;
  words.insert(words.end(), {"in.txt", "out.pcl"});
  EXPECT_EQ(h.run(words), 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + GetParam().printed + kEndOfJob);
  EXPECT_EQ(h.console.reports, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, SymbolSetsJob,
    ::testing::Values(
        // The printer's panel may hold another set than PC-8: the first
        // character converted selects it, after the shift-in.
        SetsJob{
            "LatinLetterInPc8", {}, "Caf\xC3\xA9\n", "Caf" + kShiftIn + kEsc + "(10U\x82\r\n", {}},
        // The converter's set change is the first ESC "(" of the text: the
        // shift-in goes before it, and before no later one.
        SetsJob{"EuroThenCyrillicShiftInOnce",
                {},
                "5 \xE2\x82\xAC\n\xD0\xAF\n",
                "5 " + kShiftIn + kEsc + "(19U\x80\r\n" + kEsc + "(9R\xDF\r\n",
                {}},
        SetsJob{"TextsOwnSetHoldsTheLetter",
                {},
                "\\S8Ucaf\xC3\xA9\n",
                kShiftIn + kEsc + "(8Ucaf\xC5\r\n",
                {}},
        SetsJob{"ResetCodeBringsBackPc8",
                {},
                "\xE2\x82\xAC\n\\Z \xC3\xA9\n",
                kShiftIn + kEsc + "(19U\x80\r\n" + kEsc + "E " + kEsc + "(10U\x82\r\n",
                {}},
        SetsJob{"BoxDrawingBackInPc8",
                {},
                "\xE2\x82\xAC \xE2\x94\x80\n",
                kShiftIn + kEsc + "(19U\x80 " + kEsc + "(10U\xC4\r\n",
                {}},
        SetsJob{"LiteralModeStillConverts",
                {},
                "\\Q\xC3\xA9\\B\n",
                kShiftIn + kEsc + "(10U\x82\\B\r\n",
                {}},
        // A stream that converts nothing names no set: ASCII and a code page
        // 437 file go out as they are.
        SetsJob{"AsciiNamesNoSet",
                {},
                "plain \\Bbold\\b text\n",
                "plain " + kShiftIn + kEsc + "(s3Bbold" + kEsc + "(s0B text\r\n",
                {}},
        SetsJob{"CodePage437FileByteForByte",
                {},
                "caf\x82 \x82t\x82 \xBA\xB3 \x9A\n",
                "caf\x82 \x82t\x82 \xBA\xB3 \x9A\r\n",
                {}},
        SetsJob{"RawModeByteForByte",
                {"--encoding", "raw"},
                "Caf\xC3\xA9 \xE2\x82\xAC\n",
                "Caf\xC3\xA9 \xE2\x82\xAC\r\n",
                {}},
        SetsJob{"InvalidByteKeptInAuto",
                {},
                "a\xFF"
                "b\n",
                "a\xFF"
                "b\r\n",
                {}},
        SetsJob{"InvalidByteInUtf8Mode",
                {"--encoding=utf-8"},
                "a\xFF"
                "b\n",
                "a?b\r\n",
                {"tolvern: 1 character printed as ? (1 byte not valid UTF-8)"}},
        SetsJob{"Pc8AloneUsesPlainForms",
                {"--symbol-sets", "PC-8"},
                "\xE2\x82\xAC\xE2\x80\x94\xC3\xA9\xC5\x91\n",
                "?-" + kShiftIn + kEsc + "(10U\x82o\r\n",
                {"tolvern: 1 character printed as ? (no symbol set holds U+20AC)"}},
        SetsJob{"NoSetHoldsTheCharacter",
                {},
                "\xE4\xB8\xAD\xE6\x96\x87\n",
                "??\r\n",
                {"tolvern: 2 characters printed as ? (no symbol set holds U+4E2D U+6587)"}},
        // The text comes in pieces of 255 bytes: the e-acute cut after its
        // first byte prints whole at the start of the second piece.
        SetsJob{"CharacterCutBetweenPieces",
                {},
                std::string(254, 'a') + "\xC3\xA9" + "z\n",
                std::string(254, 'a') + "\r\n" + kShiftIn + kEsc + "(10U\x82z\r\n",
                {}},
        // A text that ends inside a character: its bytes stand where it was,
        // on the last line, with or without a line end after them.
        SetsJob{"TextEndsInsideACharacterUtf8",
                {"--encoding", "utf-8"},
                "abc\ndef\xC3",
                "abc\r\ndef?\r\n",
                {"tolvern: 1 character printed as ? (1 byte not valid UTF-8)"}},
        SetsJob{"TextEndsInsideACharacterThenALineEndUtf8",
                {"--encoding", "utf-8"},
                "abc\ndef\xE2\x82\n",
                "abc\r\ndef??\r\n",
                {"tolvern: 2 characters printed as ? (2 bytes not valid UTF-8)"}},
        // A line with fixed codes alone, once the shift-in is done, goes
        // another way through the line's steps: the same there.
        SetsJob{"LineWithACodeEndsInsideACharacterUtf8",
                {"--encoding", "utf-8"},
                "x\\Bx\\b\nab\\Bc\xC3\nz\n",
                "x" + kShiftIn + kEsc + "(s3Bx" + kEsc + "(s0B\r\nab" + kEsc + "(s3Bc?\r\nz\r\n",
                {"tolvern: 1 character printed as ? (1 byte not valid UTF-8)"}},
        SetsJob{"TextEndsInsideACharacterAuto", {}, "abc\ndef\xC3", "abc\r\ndef\xC3\r\n", {}},
        SetsJob{"LineEndsInsideACharacterThenALineAuto",
                {},
                "def\xE2\x82\r\nghi\n",
                "def\xE2\x82\r\nghi\r\n",
                {}}),
    [](const auto& job) { return std::string(job.param.name); });

// A console that keeps the screen shown at each pause.
struct PauseRecorder : FakeConsole {
  std::vector<CellScreen> paused_screens;
  // Keeps a copy, since the window is closed later and the run's screen changes. The base call
  // stays so that the fake console still does its own part.
  void sleep(std::chrono::milliseconds d, const CellScreen& screen) override {
    FakeConsole::sleep(d, screen);
    paused_screens.push_back(screen);
  }
};

// The count is of characters printed, the list of different ones: U+4E2D comes twice in the text,
// so three are counted and two named.
TEST(SymbolSetsJob, TerminalShowsTheCountOnThePrintingWindowBeforeItCloses) {
  BasicProgramHarness<PauseRecorder> h;
  h.mode.batch = false;
  h.files.files["in.txt"] = "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\n";
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  ASSERT_FALSE(h.console.paused_screens.empty());
  // The printing window's one line is screen row 4, columns 26 to 53.
  const std::string shown = row_text(h.console.paused_screens.back(), 4).substr(25, 28);
  // Centred, with nothing of the line count left around it.
  const std::size_t first = shown.find_first_not_of(' ');
  const std::size_t last = shown.find_last_not_of(' ');
  // A blank line gives npos, which substr would answer with an exception, so the test stops here
  // first.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(shown.substr(first, last - first + 1), "3 CHARACTERS PRINTED AS ?") << shown;
  EXPECT_EQ(h.console.reports,
            std::vector<std::string>{"tolvern: 3 characters printed as ? (no symbol set holds "
                                     "U+4E2D U+6587)"});
  EXPECT_EQ(h.windows.open_count(), 0);
}

// The euro needs a second set, but nothing becomes ?, so there is neither a pause nor a report: a
// change of set alone is no reason to tell the user anything.
TEST(SymbolSetsJob, NothingToldWhenEveryCharacterHadASet) {
  BasicProgramHarness<PauseRecorder> h;
  h.mode.batch = false;
  h.files.files["in.txt"] = "Caf\xC3\xA9 \xE2\x82\xAC\n";
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_TRUE(h.console.paused_screens.empty());
  EXPECT_TRUE(h.console.reports.empty());
}

TEST(SymbolSetsJob, BadSettingsAreUsageErrors) {
  EXPECT_EQ(*parse_command_line(std::vector<std::string>{"--encoding", "latin1", "x"}).usage_error,
            "invalid value 'latin1' for --encoding (it takes auto, utf-8, raw)");
  const auto line = parse_command_line(std::vector<std::string>{"--symbol-sets", "PC-8,Klingon"});
  ASSERT_TRUE(line.usage_error.has_value());
  // With position 0, rfind asks whether the message starts with these words; what follows them is
  // left open. One unknown name refuses the whole list, which is quoted entire though PC-8 is
  // known.
  EXPECT_EQ(line.usage_error->rfind("invalid value 'PC-8,Klingon' for --symbol-sets", 0), 0u)
      << *line.usage_error;
}

// The keys of the configuration files, under the options.
struct ConfiguredCase {
  const char* name;
  std::string configuration;
  std::vector<std::string> options;
  std::string printed;
};

class ConfiguredSets : public ::testing::TestWithParam<ConfiguredCase> {};

// The configuration is read into the harness before the run, and the options are applied over it
// during the run. The reader gives back an error text on failure and nothing on success, hence
// ASSERT_FALSE.
TEST_P(ConfiguredSets, FilesThenOptions) {
  ProgramHarness h;
  h.files.files["in.txt"] = "\xE2\x82\xAC\xC3\xA9\n";
  ASSERT_FALSE(read_configuration_text(GetParam().configuration, "t", h.configuration));
  std::vector<std::string> words = GetParam().options;
  words.insert(words.end(), {"in.txt", "out.pcl"});
  ASSERT_EQ(h.run(words), 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + GetParam().printed + kEndOfJob);
}

INSTANTIATE_TEST_SUITE_P(Keys, ConfiguredSets,
                         ::testing::Values(
                             ConfiguredCase{
                                 "EncodingRaw", "encoding = raw\n", {}, "\xE2\x82\xAC\xC3\xA9\r\n"},
                             ConfiguredCase{"SymbolSetsPc8Alone",
                                            "symbol-sets = PC-8\n",
                                            {},
                                            "?" + kShiftIn + kEsc + "(10U\x82\r\n"},
                             ConfiguredCase{"SymbolSetsListWithBlanks",
                                            "symbol-sets = Roman-8, Windows Latin 1\n",
                                            {},
                                            "\x0f" + kEsc + "(19U\x80\xE9\r\n"},
                             ConfiguredCase{"OptionWinsOverTheFile",
                                            "encoding = raw\nsymbol-sets = PC-8\n",
                                            {"--encoding", "auto", "--symbol-sets", "19U"},
                                            "\x0f" + kEsc + "(19U\x80\xE9\r\n"}),
                         [](const auto& c) { return std::string(c.param.name); });

// The first line is valid, so the error must carry 2, the number of the line at fault. Here the
// message names the key, without the dashes of the option.
TEST(ConfiguredSets, ABadListInAFileIsRefusedWithItsLine) {
  Configuration configuration;
  const auto error =
      read_configuration_text("lpi = 8\nsymbol-sets = PC-8, Klingon\n", "t.conf", configuration);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->rfind("t.conf:2: invalid value 'PC-8, Klingon' for 'symbol-sets'", 0), 0u)
      << *error;
}

}  // namespace
}  // namespace tolvern::testing
