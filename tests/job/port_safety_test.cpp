// Whole jobs where the port could destroy a file: the text file (as standard
// input too), a file that is no print stream; --output and "-" as the port;
// names in every script reaching the system as given and the screen as cells.
#include <gtest/gtest.h>

#include <clocale>

#include "base/status_numbers.h"
#include "platform/file_system_posix.h"
#include "platform/temp_dir.h"
#include "support/program_harness.h"
#include "support/screen_text.h"

namespace tolvern::testing {
namespace {

// The one line of a port that is the text file: the port named first.
std::vector<std::string> refused_as_the_text_file(const std::string& port) {
  return {"tolvern: " + port + ": cannot print into the text file being printed (error 70 at 310)"};
}

TEST(PortSafety, StandardInputThatIsThePortIsRefusedBeforeThePortOpens) {
  ProgramHarness h;
  h.files.files["-"] = "keep me\n";
  h.files.same_as_port = "-";
  EXPECT_EQ(h.run({"-", "in.txt"}), exit_status::kRunError);
  EXPECT_EQ(h.ports.log->opens, 0);
  EXPECT_EQ(h.console.reports, refused_as_the_text_file("in.txt"));
}

TEST(PortSafety, OutputThatIsTheTextFileIsRefused) {
  ProgramHarness h;
  h.files.files["in.txt"] = "keep me\n";
  h.files.same_as_port = "in.txt";
  EXPECT_EQ(h.run({"--output", "in.txt", "in.txt"}), exit_status::kRunError);
  EXPECT_EQ(h.ports.log->opens, 0);
  EXPECT_EQ(h.console.reports, refused_as_the_text_file("in.txt"));
}

// The files of this machine, so a wildcard matches as it does for the user.
using DiskHarness = BasicProgramHarness<FakeConsole, SystemFileSystem>;

// "in.tx?" counts as existing (it matches in.txt) but opens no file: the
// failure comes before the port, which is in.txt itself, is opened.
TEST(PortSafety, AWildcardThatMatchesThePortOpensNothing) {
  TempDir dir;
  dir.write_file("in.txt", "keep me\n");
  DiskHarness h;
  EXPECT_EQ(h.run({dir / "in.tx?", dir / "in.txt"}), exit_status::kRunError);
  EXPECT_EQ(h.ports.log->opens, 0);
  ASSERT_FALSE(h.console.reports.empty());
  EXPECT_EQ(h.console.reports[0], "tolvern: " + (dir / "in.tx?") +
                                      ": cannot open: No such file or directory (error 53 at 330)");
  EXPECT_EQ(read_file(dir / "in.txt"), "keep me\n");
}

// A file whose name holds the wildcard itself opens; that is the file
// compared with the port.
TEST(PortSafety, TheFileAWildcardNameOpenedIsComparedWithThePort) {
  TempDir dir;
  dir.write_file("in.tx?", "literal\n");
  dir.write_file("in.txt", "keep me\n");
  DiskHarness h;
  EXPECT_EQ(h.run({dir / "in.tx?", dir / "in.tx?"}), exit_status::kRunError);
  EXPECT_EQ(h.ports.log->opens, 0);
  EXPECT_EQ(h.console.reports, refused_as_the_text_file(dir / "in.tx?"));
  DiskHarness other;
  EXPECT_EQ(other.run({dir / "in.tx?", dir / "in.txt"}), exit_status::kPrinted);
  EXPECT_EQ(other.ports.log->names, std::vector<std::string>{dir / "in.txt"});
}

class NotAPrintFile : public ::testing::TestWithParam<bool> {};

// The refusal is told in its own words, with no error number, in the error
// window as on standard error.
TEST_P(NotAPrintFile, IsLeftAsItIsWithItsOwnWords) {
  ProgramHarness h;
  h.mode.batch = GetParam();
  h.files.files["a.txt"] = "a\n";
  h.ports.fail_open = error_number::kNotAPrintFile;
  EXPECT_EQ(h.run({"a.txt", "b.txt"}), exit_status::kRunError);
  const std::string words =
      "b.txt is not a print file; it is left as it is (use --output to replace it)";
  EXPECT_EQ(h.console.reports, std::vector<std::string>{"tolvern: " + words});
  EXPECT_NE(h.row(21).find(words), std::string::npos) << h.row(21);
  EXPECT_EQ(h.printed(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, NotAPrintFile, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "Batch" : "Terminal"; });

// Edited in the menu, the refusal does not go back to the port field: the
// words need the error window.
TEST(PortSafety, NotAPrintFileTypedInTheMenuEndsInTheErrorTrap) {
  ProgramHarness h;
  h.mode.batch = false;
  h.files.files["a.txt"] = "a\n";
  h.ports.failing_names["b.txt"] = error_number::kNotAPrintFile;
  h.console.keys = {key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, 'a',
                    '.',         't',         'x',         't',         key::kEnter, 'b',
                    '.',         't',         'x',         't',         key::kEnter};
  EXPECT_EQ(h.run({}), exit_status::kRunError);
  EXPECT_EQ(h.console.reports,
            std::vector<std::string>{"tolvern: b.txt is not a print file; it is left as it is "
                                     "(use --output to replace it)"});
}

struct OutputCase {
  const char* name;
  std::vector<std::string> words;
  std::string port;
  bool output_file;
};

class OutputNames : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputNames, ReachThePortAsGiven) {
  ProgramHarness h;
  h.files.files["in.txt"] = "x\n";
  EXPECT_EQ(h.run(GetParam().words), exit_status::kPrinted);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{GetParam().port});
  EXPECT_EQ(h.ports.log->output_files, std::vector<bool>{GetParam().output_file});
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputNames,
    ::testing::Values(
        OutputCase{"OutputOption", {"--output", "b.txt", "in.txt"}, "b.txt", true},
        OutputCase{"OutputAfterTheFile", {"in.txt", "--output", "b.txt"}, "b.txt", true},
        // No colon is added to an output file: it is a plain path.
        OutputCase{"OutputNamedLikeADevice", {"--output", "lpt2", "in.txt"}, "lpt2", true},
        OutputCase{"PortWord", {"in.txt", "b.txt"}, "b.txt", false},
        OutputCase{"PortDeviceName", {"in.txt", "lpt2"}, "lpt2:", false},
        OutputCase{"DashPort", {"in.txt", "-"}, "-", false},
        OutputCase{"DashOutput", {"--output", "-", "in.txt"}, "-", true}),
    [](const auto& row) { return std::string(row.param.name); });

// Text that comes in two parts, as from a pipe whose writer pauses between
// them: the source waits before the second part.
class PausingFileSystem : public MemoryFileSystem {
 public:
  std::unique_ptr<ByteSource> open_read(std::string_view) override {
    return std::make_unique<PausingSource>();
  }

 private:
  class PausingSource : public ByteSource {
   public:
    std::size_t read(std::span<char> buffer) override {
      const std::string_view parts[] = {"first\n", "second\n"};
      if (part_ == 2) return 0;
      if (part_ == 1 && before_wait_) before_wait_();
      const std::string_view part = parts[part_++];
      part.copy(buffer.data(), part.size());
      return part.size();
    }
    void set_before_wait(std::function<void()> action) override {
      before_wait_ = std::move(action);
    }

   private:
    int part_ = 0;
    std::function<void()> before_wait_;
  };
};

// While the text waits, the printer has everything up to the last line read.
TEST(SlowText, ThePrinterHasTheFirstLineBeforeTheTextWaits) {
  BasicProgramHarness<FakeConsole, PausingFileSystem> h;
  EXPECT_EQ(h.run({"-", "out.pcl"}), exit_status::kPrinted);
  const std::size_t after_first_line = kDefaultJobStart.size() + std::string("first\r\n").size();
  ASSERT_FALSE(h.ports.log->flushed_at.empty());
  EXPECT_EQ(h.ports.log->flushed_at.front(), after_first_line);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "first\r\nsecond\r\n" + kEndOfJob);
}

// Runs a test in a UTF-8 locale (and back in the C locale after it).
class InUtf8Locale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
  ProgramHarness h;
};

const std::string kStandIn = "\xFE";

struct NameCase {
  const char* name;
  std::string file;
  std::string port;
  std::string file_line;  // what the screen shows after "File To Print:"
  std::string port_line;
};

class NamesInEveryScript : public InUtf8Locale, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamesInEveryScript, ReachTheSystemAsGivenAndTheScreenAsCells) {
  const NameCase& c = GetParam();
  h.files.files[c.file] = "x\n";
  EXPECT_EQ(h.run({c.file, c.port}), exit_status::kPrinted);
  // The file was found under its own bytes, and the port opened under its own.
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{c.port});
  ASSERT_FALSE(h.console.presented_screens.empty());
  const CellScreen& shown = h.console.presented_screens.front();
  EXPECT_EQ(row_text(shown, 19).substr(13, 20 + c.file_line.size()),
            "      File To Print:" + c.file_line);
  EXPECT_EQ(row_text(shown, 20).substr(13, 20 + c.port_line.size()),
            "       Printer Port:" + c.port_line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NamesInEveryScript,
    ::testing::Values(
        NameCase{"Euro", "\xe2\x82\xac 5.txt", "out.pcl", kStandIn + " 5.TXT", "OUT.PCL"},
        NameCase{"Cjk", "\xe6\x97\xa5\xe6\x9c\xac.txt", "out.pcl", kStandIn + kStandIn + ".TXT",
                 "OUT.PCL"},
        NameCase{"Cyrillic", "in.txt", "\xd0\xbe\xd1\x82.pcl", "IN.TXT",
                 kStandIn + kStandIn + ".PCL"},
        NameCase{"LetterWithACell", "caf\xc3\xa9.txt", "out.pcl", "CAF\x82.TXT", "OUT.PCL"},
        NameCase{"NotUtf8", "lat\xe9.txt", "x\xff.pcl", "LAT" + kStandIn + ".TXT",
                 "X" + kStandIn + ".PCL"}),
    [](const auto& row) { return std::string(row.param.name); });

// A name typed in a field is what was typed: é (cell 130) goes out as UTF-8.
TEST_F(InUtf8Locale, ANameTypedInTheMenuIsSentAsUtf8) {
  h.mode.batch = false;
  h.files.files["caf\xc3\xa9.txt"] = "x\n";
  h.console.keys = {key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, 'c',
                    'a',         'f',         0x82,        '.',         't',         'x',
                    't',         key::kEnter, 'o',         0x82,        key::kEnter};
  EXPECT_EQ(h.run({}), exit_status::kPrinted);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"o\xc3\xa9"});
}

// A name from the command line shown with stand-ins and left as it is in
// the field keeps its bytes.
TEST_F(InUtf8Locale, ANameLeftAsItIsInTheFieldKeepsItsBytes) {
  h.mode.batch = false;
  h.files.files["in.txt"] = "x\n";
  const std::string port = "\xd0\xbe\xd1\x82\xe2\x82\xac.pcl";
  // The direct start finds no file; the file is typed, the port left.
  h.console.keys = {'i', 'n', '.', 't', 'x', 't', key::kEnter, key::kEnter};
  EXPECT_EQ(h.run({"gone.txt", port}), exit_status::kPrinted);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{port});
}

}  // namespace
}  // namespace tolvern::testing
