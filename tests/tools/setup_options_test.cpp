/*
 * Checks how a list of command words is turned into setup options: accepted command lines, refused
 * ones with their exact message, the choice of configuration file, and then the help text, the
 * flags and the step from options to record changes. The first three groups are tables: a struct
 * pairs the input words with the expected result, and one parameterised body runs for each row. A
 * new row therefore needs no new test code.
 */
#include "setup_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/configuration.h"
#include "support/case_names.h"

namespace tolvern::setup {
namespace {

using Words = std::vector<std::string>;
using Text = std::optional<std::string>;

// The rows fill these fields by position. A `{}` in the last place means that no binary is named.
struct OptionsCase {
  Words words;
  // A list of pairs rather than a map, so the order of the options and any repeated key are part
  // of what is compared.
  ConfigValues values;
  // Expected true when `--show` is given, and also when the words set no value at all.
  bool show;
  Text binary;
};

class ParseSetupOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParseSetupOptions, TakesTheValuesAndTheBinary) {
  const SetupOptions options = parse_setup_options(GetParam().words);
  // Stops the test at a usage error, so that the fields of a refused command line are not compared
  // and do not bury the message.
  ASSERT_EQ(options.usage_error, std::nullopt);
  EXPECT_EQ(options.values, GetParam().values);
  EXPECT_EQ(options.show, GetParam().show);
  EXPECT_EQ(options.binary, GetParam().binary);
  EXPECT_FALSE(options.help);
  EXPECT_FALSE(options.version);
}

// Keys are expected without their dashes, and both spellings give the same pair: `--font-path=/f/`
// and `--font-path /f/` become {"font-path", "/f/"}. Naming a binary is not a change by itself, so
// `--binary bin/tolvern` alone expects show to be true, while adding `--port COM2:` turns it
// false. The case of a value is kept, as `A4` shows.
INSTANTIATE_TEST_SUITE_P(
    Words, ParseSetupOptions,
    ::testing::Values(
        // Nothing to change: show the values.
        OptionsCase{{}, {}, true, {}},
        OptionsCase{{"--binary", "bin/tolvern"}, {}, true, "bin/tolvern"},
        OptionsCase{{"--font-path", "/f/", "--port", "COM2:", "--binary", "COPY"},
                    {{"font-path", "/f/"}, {"port", "COM2:"}},
                    false,
                    "COPY"},
        OptionsCase{{"--font-path=/f/", "--port=LPT2"},
                    {{"font-path", "/f/"}, {"port", "LPT2"}},
                    false,
                    {}},
        OptionsCase{{"--port", "LPT2", "--show"}, {{"port", "LPT2"}}, true, {}},
        // Every key of the configuration file.
        OptionsCase{{"--copies", "2", "--orientation", "landscape", "--paper=A4", "--lpi", "8",
                     "--tray", "manual", "--sides", "one-sided"},
                    {{"copies", "2"},
                     {"orientation", "landscape"},
                     {"paper", "A4"},
                     {"lpi", "8"},
                     {"tray", "manual"},
                     {"sides", "one-sided"}},
                    false,
                    {}},
        // The empty font path, for the binary and for the file.
        OptionsCase{{"--binary=COPY", "--font-path", ""}, {{"font-path", ""}}, false, "COPY"},
        OptionsCase{{"--font-path="}, {{"font-path", ""}}, false, {}},
        // A value that looks like an option is still the value.
        OptionsCase{{"--port", "--x"}, {{"port", "--x"}}, false, {}},
        // The blanks around a file's value are none of it, as tolvern reads
        // the file; a record keeps its bytes as they are.
        OptionsCase{
            {"--port", "  LPT2 ", "--paper=\ta4"}, {{"port", "LPT2"}, {"paper", "a4"}}, false, {}},
        OptionsCase{{"--binary", "COPY", "--port", " LP2"}, {{"port", " LP2"}}, false, "COPY"},
        // Repeated: both kept in order, the last one wins when written.
        OptionsCase{
            {"--port", "LPT2", "--port", "LPT3"}, {{"port", "LPT2"}, {"port", "LPT3"}}, false, {}}),
    [](const auto& param_info) {
      // GoogleTest needs names that are unique in the suite and hold only letters, digits and
      // underscores, which words such as `--font-path=/f/` do not meet. The index and the words
      // are both passed on for building the name.
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.words);
    });

// The error is the complete message, not a part of it, so a change to the wording or to a list of
// accepted values has to be made here as well.
struct UsageCase {
  Words words;
  std::string error;
};

class SetupUsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(SetupUsageErrors, AreReported) {
  // usage_error is an optional, and an empty one never equals a string, so a row also fails when
  // its command line is accepted.
  EXPECT_EQ(parse_setup_options(GetParam().words).usage_error, GetParam().error);
}

// The rows cover malformed words, values that are not accepted and options that contradict each
// other. Three blanks for `--port` are reported as `''`, because the blanks are stripped before
// the value is judged. `--paper a4` is a good value, yet it is refused once `--binary` is present.
// `--user --lpi 8 --system` shows that the two file options clash even when they are not adjacent.
INSTANTIATE_TEST_SUITE_P(
    Words, SetupUsageErrors,
    ::testing::Values(
        UsageCase{{"--fontpath", "/f/"}, "unknown option '--fontpath'"},
        UsageCase{{"-x"}, "unknown option '-x'"},
        UsageCase{{"--port"}, "option '--port' needs a value"},
        UsageCase{{"--binary"}, "option '--binary' needs a value"},
        UsageCase{{"--binary", "COPY", "--font-path"}, "option '--font-path' needs a value"},
        UsageCase{{"--show=yes"}, "option '--show' takes no value"},
        UsageCase{{"COPY"}, "'COPY' is no option (name a binary with --binary FILE)"},
        UsageCase{{"--paper", "b4"},
                  "--paper: invalid value 'b4' for 'paper' (it takes letter, legal, executive, "
                  "ledger, a4, a3, a5, b5, jis-b5, monarch, com10, dl, c5, an IPP name such as "
                  "iso_a4_210x297mm, or a code 2, 3, 1, 6, 26, 27, 25, 100, 45, 80, 81, 90, 91)"},
        UsageCase{{"--lpi", "7"}, "--lpi: invalid value '7' for 'lpi' (it takes 6, 8)"},
        UsageCase{{"--port="}, "--port: invalid value '' for 'port' (it takes a port name)"},
        // Control characters would go into the file and to the terminal that shows it.
        UsageCase{{"--port", "q\x1b[31m"}, "--port: the value must not hold control characters"},
        UsageCase{{"--font-path=/f\x7f/"},
                  "--font-path: the value must not hold control characters"},
        UsageCase{{"--port", "   "}, "--port: invalid value '' for 'port' (it takes a port name)"},
        UsageCase{{"--binary", "COPY", "--paper", "a4"},
                  "--paper is no record of the binary: with --binary only --port and --font-path"},
        UsageCase{{"--user", "--lpi", "8", "--system"},
                  "--user and --system name two files; give one of them"},
        UsageCase{{"--user=yes"}, "option '--user' takes no value"},
        UsageCase{{"--system", "--binary", "COPY", "--port", "LPT2"},
                  "--system chooses a configuration file; --binary rewrites a binary instead"}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.words);
    });

struct ChoiceCase {
  Words words;
  ConfigChoice file;
};

class SetupFileChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SetupFileChoice, UserOrSystem) {
  const SetupOptions options = parse_setup_options(GetParam().words);
  // The message is streamed only when the assertion fails, which means usage_error holds a value,
  // so the dereference never meets an empty optional.
  ASSERT_EQ(options.usage_error, std::nullopt) << *options.usage_error;
  EXPECT_EQ(options.file, GetParam().file);
}

// ByUser is the result when neither option is given; config_file_to_write then decides by whether
// the caller is root. The option may stand before or after the values, and a repeated `--system`
// is no conflict.
INSTANTIATE_TEST_SUITE_P(
    Words, SetupFileChoice,
    ::testing::Values(ChoiceCase{{"--lpi", "8"}, ConfigChoice::ByUser},
                      ChoiceCase{{"--user", "--lpi", "8"}, ConfigChoice::User},
                      ChoiceCase{{"--lpi", "8", "--system"}, ConfigChoice::System},
                      ChoiceCase{{"--system", "--system", "--show"}, ConfigChoice::System}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.words);
    });

// The help lists every key the tool takes, from the tables that read them,
// within the width of a terminal.
TEST(SetupHelp, ListsEveryKey) {
  const std::string help = setup_help_text();
  for (const std::string_view key : config_key_names()) {
    // The newline and two blanks in front tie the match to the start of a help line, and the blank
    // behind it ends the key, so a longer option that begins with the same letters does not count.
    EXPECT_NE(help.find("\n  --" + std::string(key) + " "), std::string::npos) << key;
  }
  std::size_t from = 0;
  while (from < help.size()) {
    const std::size_t end = help.find('\n', from);
    // `end` is the index of the newline, so the difference is the line's length without it: 79
    // characters pass and 80 fail.
    EXPECT_LE(end - from, 79U) << help.substr(from, end - from);
    from = end + 1;
  }
}

TEST(SetupOptionsFlags, HelpAndVersion) {
  EXPECT_TRUE(parse_setup_options(Words{"--help"}).help);
  EXPECT_TRUE(parse_setup_options(Words{"-h"}).help);
  EXPECT_TRUE(parse_setup_options(Words{"--version"}).version);
  // The counterexample: a word other than the help options must leave the flag off.
  EXPECT_FALSE(parse_setup_options(Words{"--show"}).help);
}

// The parser keeps both ports, LPT2 and then NUL, with the font path between them. record_changes
// has one place for each record, so NUL replaces LPT2 and the font path is unaffected.
TEST(SetupOptionsRecords, TheLastValueOfARecordCounts) {
  const Words words = {"--binary", "COPY", "--port", "LPT2", "--font-path", "/f/", "--port", "NUL"};
  const RecordChanges changes = record_changes(parse_setup_options(words));
  EXPECT_EQ(changes.port, "NUL");
  EXPECT_EQ(changes.font_path, "/f/");
}

}  // namespace
}  // namespace tolvern::setup
