// The file and port lines the job start writes into the menu: each one its
// name alone, fitted between the menu's frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_harness.h"
#include "support/screen_text.h"

namespace tolvern::testing {
namespace {

constexpr char kFrame = '\xB3';  // the menu's single vertical line
constexpr int kFileRow = 19;
constexpr int kPortRow = 20;

struct LinesCase {
  const char* name;
  std::string file, port;
  std::string file_line, port_line;  // the 53 interior cells of each row
};

std::string padded(std::string text) {
  text.resize(53, ' ');
  return text;
}

std::vector<LinesCase> lines_cases() {
  const std::string long_file = "reports/" + std::string(60, 'x') + "/end.txt";
  return {
      {"ShortPortLeavesNoTailOfTheDefault", "in.txt", "qq", padded("      File To Print:IN.TXT"),
       padded("       Printer Port:QQ")},
      {"PortNameCompletedWithItsColon", "in.txt", "lpt2", padded("      File To Print:IN.TXT"),
       padded("       Printer Port:LPT2:")},
      {"LongNamesShortenedFromTheLeft", long_file, "socket://printer.example.com:9100/queue",
       "      File To Print:..." + std::string(22, 'X') + "/END.TXT",
       "       Printer Port:...PRINTER.EXAMPLE.COM:9100/QUEUE"},
  };
}

class JobStartLines : public ::testing::TestWithParam<LinesCase> {};

// The first screen shown with both lines written: the one the job start
// shows before the port opens.
std::optional<CellScreen> screen_with_port_line(const std::vector<CellScreen>& screens) {
  for (const CellScreen& screen : screens) {
    if (row_text(screen, kPortRow).find("Printer Port:") == std::string::npos) continue;
    if (row_text(screen, kFileRow).find("File To Print:") != std::string::npos) return screen;
  }
  return std::nullopt;
}

TEST_P(JobStartLines, ShowTheNameAloneBetweenTheFrame) {
  const LinesCase& c = GetParam();
  ProgramHarness h;
  h.mode.batch = false;
  h.files.files[c.file] = "hello\n";
  ASSERT_EQ(h.run({c.file, c.port}), 0);
  const std::optional<CellScreen> screen = screen_with_port_line(h.console.presented_screens);
  ASSERT_TRUE(screen.has_value());
  for (const auto& [row, expected] : {std::pair{kFileRow, c.file_line}, {kPortRow, c.port_line}}) {
    const std::string text = row_text(*screen, row);
    EXPECT_EQ(text.substr(13, 53), expected) << "row " << row;
    EXPECT_EQ(text[12], kFrame) << "row " << row;
    EXPECT_EQ(text[66], kFrame) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, JobStartLines, ::testing::ValuesIn(lines_cases()),
                         [](const ::testing::TestParamInfo<LinesCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tolvern::testing
