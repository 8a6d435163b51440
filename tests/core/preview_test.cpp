// --preview and --explain through the whole program: the job runs into the
// page model, nothing reaches a port; in a terminal the pager answers keys.
#include <gtest/gtest.h>

#include <deque>
#include <span>
#include <utility>

#include "support/program_harness.h"

namespace tolvern::testing {
namespace {

// Both ends are included and each line has its own line end, so numbered(61, 120) is exactly the
// 60 lines of a second page.
std::string numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST(BatchPreview, PagesAsTextAndTheSummary) {
  ProgramHarness h;
  // This makes 127 lines: two full pages of 60 and a third of 7. The last line has 5 + 120 = 125
  // characters, past the limit of 96.
  h.files.files["report.txt"] = numbered(1, 126) + "long " + std::string(120, 'x') + "\n";
  EXPECT_EQ(h.run({"--preview", "report.txt"}), 0);
  // Form feeds stand between pages, with none after the last. The long line keeps 96 characters:
  // the 5 of "long " and 91 of the x's.
  EXPECT_EQ(h.output.str(), numbered(1, 60) + "\f" + numbered(61, 120) + "\f" + numbered(121, 126) +
                                "long " + std::string(91, 'x') + "\n");
  // The summary goes to the console's reports and not into the output, which holds page text
  // alone.
  EXPECT_EQ(h.console.reports,
            std::vector<std::string>{"tolvern: 3 pages, 127 lines, 1 line cut at column 96"});
  EXPECT_EQ(h.ports.log->opens, 0);
}

TEST(BatchPreview, TakesTheSettings) {
  ProgramHarness h;
  h.files.files["report.txt"] = numbered(1, 100);
  // With 58 lines to a page, the 100 lines split into 58 and 42.
  EXPECT_EQ(h.run({"--lpi", "8", "--paper", "a4", "--landscape", "--preview", "report.txt"}), 0);
  // A4 landscape at 8 lines per inch holds 58 lines.
  EXPECT_EQ(h.console.reports,
            std::vector<std::string>{"tolvern: 2 pages, 100 lines, no line cut"});
}

TEST(BatchPreview, MissingFile) {
  ProgramHarness h;
  EXPECT_EQ(h.run({"--preview", "gone.txt"}), 1);
  EXPECT_EQ(h.console.reports, std::vector<std::string>{"tolvern: gone.txt DOES NOT EXIST"});
  EXPECT_EQ(h.output.str(), "");
  EXPECT_EQ(h.ports.log->opens, 0);
}

TEST(Explain, LinesOfTheStream) {
  ProgramHarness h;
  h.files.files["job.pcl"] = "\x1b&l26a3X\x1b(s3BHi\r\n";
  EXPECT_EQ(h.run({"--explain", "job.pcl"}), 0);
  // The first column is the byte offset. "ESC &l26a" takes bytes 0 to 5, so "3X", which continues
  // the same combined sequence, starts at 6 and gets a line of its own. The text "Hi" starts at
  // 13, and the CR LF pair at 15 is explained as one item.
  EXPECT_EQ(h.output.str(),
            "         0  ESC &l26a             page size: A4\n"
            "         6    3X                  copies: 3\n"
            "         8  ESC (s3B              bold on\n"
            "        13                        text, 2 characters: Hi\n"
            "        15  CR LF                 carriage return, line feed\n");
}

// The terminal: a whole-screen view that keeps what it was last shown.
class RecordingScreen final : public FullScreen {
 public:
  std::vector<FullScreenCell> cells;
  int columns = 0;
  int shows = 0;
  int leaves = 0;
  Size size() override { return {25, 80}; }
  void show(int, int width, std::span<const FullScreenCell> shown) override {
    // The cells are copied because a span owns nothing and the tests look at them after the call.
    cells.assign(shown.begin(), shown.end());
    columns = width;
    ++shows;
  }
  void leave() override { ++leaves; }
  // Cells lie row after row, so cell c of row r is at r * columns + c. The row must be within what
  // was last shown; before the first show, columns is 0 and the result is empty.
  std::string row(int r) const {
    std::string text;
    for (int c = 0; c < columns; ++c) {
      const char32_t g = cells[static_cast<std::size_t>(r * columns + c)].glyph;
      text += g < 128 ? static_cast<char>(g) : '?';
    }
    // For a blank row the search returns npos, and adding 1 wraps it to 0, which gives an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

// Keys for the pager, each pressed once the screen shows its text (the page
// count is made while the pager runs).
class TerminalConsole : public FakeConsole {
 public:
  RecordingScreen screen;
  // Each entry holds the text to wait for in the bottom row and the key to press once it is there.
  std::deque<std::pair<std::string, int>> pager_keys;
  FullScreen* full_screen() override { return &screen; }
  // Returns no key until the bottom row holds the awaited text, so the pager keeps running and
  // redrawing meanwhile. Text that never appears would leave the pager waiting for good. Once the
  // queue is empty, the base class answers.
  std::optional<int> poll_key() override {
    if (pager_keys.empty()) return FakeConsole::poll_key();
    const auto& [shown, key] = pager_keys.front();
    if (screen.cells.empty() || screen.row(24).find(shown) == std::string::npos)
      return std::nullopt;
    // The key is a reference into the front entry, so it is copied before pop_front destroys that
    // entry.
    const int k = key;
    pager_keys.pop_front();
    return k;
  }
};

TEST(TerminalPreview, PageDownThenQuit) {
  BasicProgramHarness<TerminalConsole> h;
  h.mode.batch = false;
  h.files.files["report.txt"] = numbered(1, 130);
  // The 130 lines make pages of 60, 60 and 10. Waiting for "of 3" holds the first key back until
  // the count is complete, and 'q' waits until page 2 is really on the screen.
  h.console.pager_keys = {{"page 1 of 3", key::kPageDown}, {"page 2 of 3 |", 'q'}};
  EXPECT_EQ(h.run({"--preview", "report.txt"}), 0);
  EXPECT_EQ(h.console.screen.row(0), "line 61");
  EXPECT_EQ(h.console.screen.row(24).substr(0, 13), "page 2 of 3 |");
  EXPECT_EQ(h.console.screen.leaves, 1);
  EXPECT_EQ(h.ports.log->opens, 0);
  EXPECT_EQ(h.output.str(), "");
}

// F2 in the file field previews the name typed there; Esc leaves the pager,
// and the field is edited on: Enter goes on to the port and the job.
TEST(TerminalPreview, F2FromTheMenuAndBack) {
  BasicProgramHarness<TerminalConsole> h;
  h.mode.batch = false;
  h.files.files["report.txt"] = numbered(1, 3);
  // Five Enters pass the menu's earlier fields and reach the file field.
  for (int i = 0; i < 5; ++i) h.console.keys.push_back(key::kEnter);
  for (const char c : std::string("report.txt")) h.console.keys.push_back(c);
  h.console.keys.push_back(key::kF2);
  // The pager takes its keys from a separate queue, so Esc cannot be consumed by the menu, whose
  // own keys are typed in the order they are pushed.
  h.console.pager_keys = {{"page 1 of 1", key::kEsc}};
  h.console.keys.push_back(key::kEnter);
  for (const char c : std::string("out.pcl")) h.console.keys.push_back(c);
  h.console.keys.push_back(key::kEnter);
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(h.console.screen.row(0), "line 1");
  EXPECT_EQ(h.console.screen.leaves, 1);
  // The single open belongs to the job sent after the preview; the preview itself adds none.
  EXPECT_EQ(h.ports.log->opens, 1);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"out.pcl"});
  // The job is the same as without a preview: the default start, each line ended by CR LF, then
  // the end of the job.
  EXPECT_EQ(h.printed(), kDefaultJobStart + "line 1\r\nline 2\r\nline 3\r\n" + kEndOfJob);
}

struct UsageCase {
  const char* name;
  std::vector<std::string> words;
  std::string error;
};

class ShowingUsage : public ::testing::TestWithParam<UsageCase> {};

// Only the command line is parsed here, so the refusal comes before any file or port is involved.
TEST_P(ShowingUsage, Refused) {
  const std::vector<std::string>& words = GetParam().words;
  const CommandLine line = parse_command_line(words);
  ASSERT_TRUE(line.usage_error);
  EXPECT_EQ(*line.usage_error, GetParam().error);
}

// A port is refused with --preview whether it is the second word or the value of --output, even
// when that option comes first; the message quotes the port given.
INSTANTIATE_TEST_SUITE_P(
    Words, ShowingUsage,
    ::testing::Values(UsageCase{"PreviewWithoutFile", {"--preview"}, "--preview needs FILE"},
                      UsageCase{"ExplainWithoutFile", {"--explain"}, "--explain needs FILE"},
                      UsageCase{"PreviewWithPort",
                                {"--preview", "a.txt", "out.pcl"},
                                "--preview sends nothing to a port: 'out.pcl'"},
                      UsageCase{"PreviewWithOutput",
                                {"--output", "x.pcl", "--preview", "a.txt"},
                                "--preview sends nothing to a port: 'x.pcl'"},
                      UsageCase{"Both",
                                {"--preview", "--explain", "a.txt"},
                                "--preview and --explain go one at a time"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace tolvern::testing
