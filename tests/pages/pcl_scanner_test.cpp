#include "pages/pcl_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tolvern::pages {
namespace {

// Each report as its kind, its offset and its bytes.
struct Recorder : PclHandler {
  std::vector<std::string> reports;
  void add(char kind, std::uint64_t offset, std::string_view bytes) {
    reports.push_back(std::string(1, kind) + std::to_string(offset) + ":" + std::string(bytes));
  }
  void text(std::string_view bytes, std::uint64_t offset) override { add('t', offset, bytes); }
  void control(char code, std::uint64_t offset) override { add('c', offset, {&code, 1}); }
  void escape(char code, std::uint64_t offset) override { add('e', offset, {&code, 1}); }
  std::uint64_t group(const PclGroup& group) override {
    add('g', group.offset, group.bytes);
    return 0;
  }
  void data(std::string_view bytes, std::uint64_t offset) override { add('d', offset, bytes); }
  void malformed(std::string_view bytes, std::uint64_t offset) override { add('m', offset, bytes); }
  void pjl(std::string_view line, std::uint64_t offset) override { add('p', offset, line); }
};

struct HeldCase {
  const char* name;
  std::string stream;
  std::vector<std::string> reports;  // whole text runs joined: fed byte by byte
};

class HeldPjlPrefix : public testing::TestWithParam<HeldCase> {};

// Fed one byte at a time, the scanner's offset is always the next byte's,
// also while it holds bytes that may begin "@PJL", and what it held is
// reported where it stood.
TEST_P(HeldPjlPrefix, OffsetCountsEveryByteFed) {
  const HeldCase& c = GetParam();
  Recorder recorder;
  PclScanner scanner(recorder);
  for (std::size_t i = 0; i < c.stream.size(); ++i) {
    scanner.feed(std::string_view(c.stream).substr(i, 1));
    EXPECT_EQ(scanner.offset(), i + 1) << "after byte " << i;
  }
  scanner.finish();
  EXPECT_EQ(scanner.offset(), c.stream.size());
  // Text comes a byte at a time here; the other reports whole.
  std::vector<std::string> joined;
  for (const std::string& report : recorder.reports) {
    if (report[0] == 't' && !joined.empty() && joined.back()[0] == 't') {
      joined.back() += report.substr(report.find(':') + 1);
    } else {
      joined.push_back(report);
    }
  }
  EXPECT_EQ(joined, c.reports);
}

const std::string kExit = "\x1b%-12345X";

INSTANTIATE_TEST_SUITE_P(
    Streams, HeldPjlPrefix,
    testing::Values(HeldCase{"PrefixAtTheEnd", kExit + "@PJ", {"g0:" + kExit, "t9:@PJ"}},
                    HeldCase{"PrefixThenText", kExit + "@Px", {"g0:" + kExit, "t9:@Px"}},
                    HeldCase{"PjlLineThenPcl",
                             kExit + "@PJL ENTER LANGUAGE=PCL\nab",
                             {"g0:" + kExit, "p9:@PJL ENTER LANGUAGE=PCL\n", "t33:ab"}},
                    HeldCase{"PjlLineThenHeldPrefixThenEscape",
                             kExit + "@PJL\n@" + "\x1b" + "E",
                             {"g0:" + kExit, "p9:@PJL\n", "t14:@", "e15:E"}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace tolvern::pages
