#include "core/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/config_records.h"

namespace tolvern {
namespace {

struct SplitCase {
  std::vector<std::string> words;
  std::string file;
  std::string port;
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, FileIsTheFirstWordAndPortTheRest) {
  const CommandLine line = parse_command_line(GetParam().words);
  EXPECT_FALSE(line.usage_error);
  EXPECT_EQ(line.file_to_print, GetParam().file);
  EXPECT_EQ(line.printer_port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineSplit,
    ::testing::Values(SplitCase{{}, "", ""},                                  // menu edited
                      SplitCase{{"letter.txt", "lpt2"}, "letter.txt", "lpt2"},  // case kept
                      SplitCase{{"report.doc"}, "report.doc", ""},
                      SplitCase{{"x"}, "", ""},  // a single one-character word is ignored
                      SplitCase{{"ab"}, "ab", ""},
                      SplitCase{{"-"}, "-", ""},  // standard input
                      SplitCase{{"file.txt", "lpt2", "extra"}, "file.txt", "lpt2 extra"},
                      SplitCase{{"my file.txt", "out put.pcl"}, "my file.txt", "out put.pcl"},
                      SplitCase{{"--batch", "a.txt", "--quiet"}, "a.txt", "--quiet"},
                      SplitCase{{"--", "--batch"}, "--batch", ""},
                      SplitCase{{"a", "b"}, "a", "b"}));

TEST(CommandLine, OptionsBeforeTheFile) {
  const std::vector<std::string> words = {"--batch", "--quiet", "in.txt", "out.pcl"};
  const CommandLine line = parse_command_line(words);
  EXPECT_TRUE(line.batch);
  EXPECT_TRUE(line.quiet);
  EXPECT_FALSE(line.help);
}

TEST(CommandLine, UnknownOptionIsAUsageError) {
  const std::vector<std::string> words = {"--colour", "in.txt"};
  EXPECT_TRUE(parse_command_line(words).usage_error);
}

struct FontPathCase {
  std::string area;
  std::optional<std::string> font_path;
};

class FontPathRecord : public ::testing::TestWithParam<FontPathCase> {};

TEST_P(FontPathRecord, ValueAreaIsCutAtTheFirstBlank) {
  std::string area = GetParam().area;
  area.resize(kFontPathArea, area.size() < kFontPathArea ? ' ' : area.back());
  EXPECT_EQ(font_path_from(std::string(kFontPathMarker) + area), GetParam().font_path);
}

INSTANTIATE_TEST_SUITE_P(Areas, FontPathRecord,
                         ::testing::Values(FontPathCase{"", ""},
                                           FontPathCase{"/usr/share/fonts/", "/usr/share/fonts/"},
                                           FontPathCase{"C:\\MY FONTS\\", "C:\\MY"},
                                           FontPathCase{std::string(64, 'x'), std::nullopt}));

TEST(ConfigRecords, AsDeliveredTheyGiveAnEmptyFontPathAndLpt1) {
  const ConfigRecords records = read_config_records();
  EXPECT_EQ(records.font_path_record, std::string(kFontPathMarker) + std::string(64, ' '));
  EXPECT_EQ(font_path_from(records.font_path_record), "");
  EXPECT_EQ(default_port_from(records.port_record), "LPT1:");
}

TEST(ConfigRecords, DefaultPortKeepsItsBlanks) {
  EXPECT_EQ(default_port_from(std::string(kPortMarker) + "LPT2 "), "LPT2 ");
  EXPECT_EQ(default_port_from(std::string(kPortMarker) + "COM1:"), "COM1:");
}

}  // namespace
}  // namespace tolvern
