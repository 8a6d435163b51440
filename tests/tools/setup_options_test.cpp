#include "setup_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include "support/case_names.h"

namespace tolvern::setup {
namespace {

using Words = std::vector<std::string>;
using Text = std::optional<std::string>;

struct OptionsCase {
  Words words;
  Text font_path;
  Text port;
  bool show;
  Text binary;
};

class ParseSetupOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParseSetupOptions, TakesTheValuesAndTheBinary) {
  const SetupOptions options = parse_setup_options(GetParam().words);
  ASSERT_EQ(options.usage_error, std::nullopt);
  EXPECT_EQ(options.changes.font_path, GetParam().font_path);
  EXPECT_EQ(options.changes.port, GetParam().port);
  EXPECT_EQ(options.show, GetParam().show);
  EXPECT_EQ(options.binary, GetParam().binary);
  EXPECT_FALSE(options.help);
  EXPECT_FALSE(options.version);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ParseSetupOptions,
    ::testing::Values(
        // Nothing to change: show the values.
        OptionsCase{{}, {}, {}, true, {}},
        OptionsCase{{"bin/tolvern"}, {}, {}, true, "bin/tolvern"},
        OptionsCase{
            {"--font-path", "/f/", "--port", "COM2:", "COPY"}, "/f/", "COM2:", false, "COPY"},
        OptionsCase{{"--font-path=/f/", "--port=LPT2"}, "/f/", "LPT2", false, {}},
        OptionsCase{{"--port", "LPT2", "--show"}, {}, "LPT2", true, {}},
        // Options after the binary, and the empty font path.
        OptionsCase{{"COPY", "--font-path", ""}, "", {}, false, "COPY"},
        OptionsCase{{"--font-path="}, "", {}, false, {}},
        // A value that looks like an option is still the value.
        OptionsCase{{"--port", "--x"}, {}, "--x", false, {}},
        // The last of a repeated option counts.
        OptionsCase{{"--port", "LPT2", "--port", "LPT3"}, {}, "LPT3", false, {}},
        OptionsCase{{"--", "--show"}, {}, {}, true, "--show"},
        OptionsCase{{"-"}, {}, {}, true, "-"}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.words);
    });

struct UsageCase {
  Words words;
  std::string error;
};

class SetupUsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(SetupUsageErrors, AreReported) {
  EXPECT_EQ(parse_setup_options(GetParam().words).usage_error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SetupUsageErrors,
    ::testing::Values(UsageCase{{"--fontpath", "/f/"}, "unknown option '--fontpath'"},
                      UsageCase{{"-x"}, "unknown option '-x'"},
                      UsageCase{{"--port"}, "option '--port' needs a value"},
                      UsageCase{{"COPY", "--font-path"}, "option '--font-path' needs a value"},
                      UsageCase{{"--show=yes"}, "option '--show' takes no value"},
                      UsageCase{{"a", "b"}, "only one BINARY can be named"},
                      UsageCase{{"a", "--", "b"}, "only one BINARY can be named"}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.words);
    });

TEST(SetupOptionsFlags, HelpAndVersion) {
  EXPECT_TRUE(parse_setup_options(Words{"--help"}).help);
  EXPECT_TRUE(parse_setup_options(Words{"-h"}).help);
  EXPECT_TRUE(parse_setup_options(Words{"--version"}).version);
  EXPECT_FALSE(parse_setup_options(Words{"--show"}).help);
}

}  // namespace
}  // namespace tolvern::setup
