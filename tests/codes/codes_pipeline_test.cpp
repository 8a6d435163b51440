// The formatting codes as the printer gets them: every line goes through the
// text line value of the print loop (directives, translation, the literal
// backslashes put back, the shift-in byte).

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codes/code_state.h"
#include "job/text_line.h"

namespace tolvern {
namespace {

const std::string E = "\x1b";
const std::string kShiftIn = "\x0f";

// A job's lines through the one text line value, its state read and set
// through the value.
struct Job {
  TextLine text_line;

  codes::CodeState& codes() { return text_line.state().codes; }
  bool& shift_in_done() { return text_line.state().shift_in_done; }

  std::string print(std::string line) {
    const LineOutcome outcome = text_line.take(line, [] { return false; });
    EXPECT_NE(outcome, LineOutcome::Cancelled);
    return line;
  }
};

struct PrintRow {
  std::string line;
  std::string printed;
};

// Rows start after the first ESC "(" of the run, so no shift-in byte shows;
// the shift-in has tests of its own below.
void expect_printed(const std::vector<PrintRow>& rows, int literal_mode = 0) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    Job job;
    job.codes().literal_mode = literal_mode;
    job.shift_in_done() = true;
    EXPECT_EQ(job.print(row.line), row.printed);
  }
}

TEST(CodesPipeline, CodesWithoutArgument) {
  expect_printed({
      {"\\Bbold\\b", E + "(s3B" + "bold" + E + "(s0B"},
      {"plain \\Bbold\\b plain", "plain " + E + "(s3Bbold" + E + "(s0B plain"},
      {"\\B100\\b \\X", E + "(s3B100" + E + "(s0B \\X"},
      {"\\U", E + "&d3D"},
      {"\\u", E + "&d@"},
      {"\\I", E + "(s1S"},
      {"\\i", E + "(s0S"},
      {"\\W", E + "&s0C"},
      {"\\w", E + "&s1C"},
      {"\\E&l1O", E + "&l1O"},
      {"\\e", E},
      {"\\P", E + "(s1P"},
      {"\\p", E + "(s0P"},
      {"\\Z", E + "E"},
      {"\\zx", E + "Ex"},
  });
}

TEST(CodesPipeline, FontSelectionTakesExactlyOneCharacter) {
  expect_printed({
      {"\\F0", E + "(3@"},
      {"\\F3", E + "(3X"},
      {"\\f5", E + "(5X"},
      {"\\F12", E + "(1X2"},
      {"\\F", E + "(X"},
      {"\\F \\B", E + "( X" + E + "(s3B"},
      // The copied character is searched again: this backslash starts no code.
      {"\\F\\Bx", E + "(\\XBx"},
      // Found first as the form-feed directive.
      {"\\FF", "\f  "},
  });
}

TEST(CodesPipeline, HeightTakesTheDecimalForm) {
  expect_printed({
      {"\\H12 Title", E + "(s12V Title"},
      {"\\H10.5x", E + "(s10.5Vx"},
      {"\\h7", E + "(s7V"},
      {"\\H12pt", E + "(s12Vpt"},
      {"\\H0.5", E + "(s.5V5"},
      {"\\H012", E + "(s12V2"},
      {"\\H", E + "(s0V"},
      {"\\Hx", E + "(s0V"},
      {"\\Hxy", E + "(s0Vy"},
      {"\\H12Dear", E + "(s0V2Dear"},
      {"\\H12e", E + "(s0V2e"},
      {"\\H1e2", E + "(s100V"},
      {"\\H 12", E + "(s12V2"},
      {"\\H&H10", E + "(s16V10"},
      {"\\H-12", E + "(s-12V"},
      {"\\H-0.5x", E + "(s-.5V5x"},
      {"\\H-.5x", E + "(s-.5Vx"},
      {"\\H1e20x", E + "(s100000000000000000000V"},
      {"\\H12\\b", E + "(s12V" + E + "(s0B"},
  });
}

TEST(CodesPipeline, MarginsTakeASecondLetterAndTheDecimalForm) {
  expect_printed({
      {"\\ML10", E + "&a10L"},
      {"\\ml10", E + "&a10L"},
      {"\\MT3", E + "&l3E"},
      {"\\Mt-2", E + "&l-2E"},
      {"\\MR20", E + "&a20R"},
      {"\\mr.5", E + "&a.5R"},
      {"\\ML", E + "&a0L"},
      {"\\MLx", E + "&a0L"},
      {"\\ML010", E + "&a10L0"},
      {"\\MX5", "\\MX5"},
      {"\\M", "\\M"},
      {"\\M5", "\\M5"},
      {"\\MX\\B", "\\MX" + E + "(s3B"},
  });
}

TEST(CodesPipeline, SymbolSetTakesTwoOrThreeCharacters) {
  expect_printed({
      {"\\S8U", E + "(8U"},
      {"\\S10U", E + "(10U"},
      {"\\s0N text", E + "(0N text"},
      {"\\S8u", E + "(8u"},
      {"\\S8uX", E + "(8uX"},
      {"\\S10", E + "(10"},
      // The copied characters are searched again.
      {"\\S\\B", E + "(" + E + "(s3B"},
  });
}

TEST(CodesPipeline, TypefaceAndFontDeleteTakeTheWholeForm) {
  expect_printed({
      {"\\T2.5", E + "(s2T.5"},
      {"\\T3.5", E + "(s4T.5"},
      {"\\T-3", E + "(s-3T"},
      {"\\t4101", E + "(s4101T"},
      {"\\T", E + "(s0T"},
      {"\\Tx", E + "(s0T"},
      {"\\T32767", E + "(s32767T"},
      {"\\T-32768", E + "(s-32768T"},
      {"\\T-32768.5", E + "(s-32768T.5"},
      {"\\D2", E + "*c2d2F"},
      {"\\d-1", E + "*c-1d2F"},
  });
}

TEST(CodesPipeline, FontDeleteLowersTheFontCount) {
  Job job;
  job.codes().font_count = 1;
  job.print("\\D2");
  EXPECT_EQ(job.codes().font_count, 0);
  job.print("\\D1 \\d3");
  EXPECT_EQ(job.codes().font_count, -2);
}

// The directives go first and change the line's length ("\SP" grows); the
// codes after them must still be found where they moved to.
TEST(CodesPipeline, DirectivesThenCodesOnOneLine) {
  expect_printed({
      {"\\SP\\B", E + "&l1L" + E + "(s3B"},
      {"\\sp\\FF\\ex", E + "&l1L\f  " + E + "x"},
      {"a\\Bb\\SPc\\bd", "a" + E + "(s3Bb" + E + "&l1Lc" + E + "(s0Bd"},
      {"\\LF\\H12\\SP\\X", "\n  " + E + "(s12V" + E + "&l1L\\X"},
      // Only the first of each is a directive; the others are codes S and F.
      {"\\SP\\SP\\FF\\FF", E + "&l1L" + E + "(P\f  " + E + "(FX"},
      {"\\FFx\\LF\\SP\\Q\\B", "\f  x\n  " + E + "&l1L\\B"},
  });
}

TEST(CodesPipeline, CutAndUnrecognisedCodes) {
  expect_printed({
      {"abc\\Rdef", "abc"},
      {"\\Rabc", ""},
      {"\\r", ""},
      {"\\B\\R\\b", E + "(s3B"},
      {"abc\\", "abc\\"},
      {"\\", "\\"},
      {"\\\\B", "\\" + E + "(s3B"},
      {"\\X \\G \\1 \\", "\\X \\G \\1 \\"},
      {"a/b\\Xc/", "a/b\\Xc/"},
      {"a/b \\B/", "a/b " + E + "(s3B/"},
      {"", ""},
  });
}

TEST(CodesPipeline, LiteralModePrintsEveryOtherCode) {
  Job job;
  job.shift_in_done() = true;
  EXPECT_EQ(job.print("\\Q\\B\\Q"), "\\B");
  EXPECT_EQ(job.codes().literal_mode, 0);
  EXPECT_EQ(job.print("\\q"), "");
  EXPECT_EQ(job.codes().literal_mode, 1);
  // Lasts into the next lines: no directive, no code but Q.
  EXPECT_EQ(job.print("\\B \\FF \\SP \\S8"), "\\B \\FF \\SP \\S8");
  EXPECT_EQ(job.print("\\LOAD\\"), "\\LOAD\\");
  EXPECT_EQ(job.print("\\B\\Q\\B"), "\\B" + E + "(s3B");
  EXPECT_EQ(job.codes().literal_mode, 0);
}

TEST(CodesPipeline, ShiftInStandsBeforeTheFirstPrimaryFontDesignationOfTheRun) {
  Job job;
  EXPECT_EQ(job.print("\\U under"), E + "&d3D under");
  EXPECT_EQ(job.print("x\\Bbold\\b"), "x" + kShiftIn + E + "(s3Bbold" + E + "(s0B");
  EXPECT_EQ(job.print("\\Bbold"), E + "(s3Bbold");
}

TEST(CodesPipeline, LiteralBackslashesKeepTheirPlaceAroundTheShiftIn) {
  const std::vector<PrintRow> rows = {
      {"\\B\\X", kShiftIn + E + "(s3B\\X"},
      {"\\X\\B", "\\X" + kShiftIn + E + "(s3B"},
      {"a\\X\\Bb\\Y\\", "a\\X" + kShiftIn + E + "(s3Bb\\Y\\"},
      {"\\E(8U\\", kShiftIn + E + "(8U\\"},
      // A byte 15 typed in the text is no shift-in; one still goes before ESC "(".
      {"a\x0f\\B", "a" + kShiftIn + kShiftIn + E + "(s3B"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    Job job;
    EXPECT_EQ(job.print(row.line), row.printed);
  }
}

struct ErrorRow {
  std::string line;
  int number;
};

TEST(CodesPipeline, BadArgumentsRaiseTheirErrorNumbers) {
  const std::vector<ErrorRow> rows = {
      {"\\S8", 5},     {"\\S", 5},         {"text \\s", 5},   {"\\B\\S8", 5},
      {"\\T40000", 6}, {"\\D-40000", 6},   {"\\T32767.5", 6}, {"\\T32768", 6},
      {"\\D32768", 6}, {"\\T-32768.6", 6}, {"\\T1e300", 6},   {"\\T&HFFFF", 6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    Job job;
    try {
      job.print(row.line);
      ADD_FAILURE() << "no error";
    } catch (const codes::CodeError& error) {
      EXPECT_EQ(error.number, row.number);
    }
  }
}

// The demonstration file claims to use every code: it must print without an
// error, leave literal mode off, and its output must hold every escape of the
// code table.
TEST(CodesPipeline, DemonstrationFilePrintsEveryCode) {
  std::ifstream file(std::string(TOLVERN_SOURCE_DIR) + "/examples/codes-demo.txt",
                     std::ios::binary);
  ASSERT_TRUE(file.is_open());

  Job job;
  job.codes().font_count = 1;
  std::string printed;
  std::string line;
  while (std::getline(file, line)) {
    ASSERT_EQ(line.find('\r'), std::string::npos) << "lines end with LF alone";
    printed += job.print(line) + "\r\n";
  }
  EXPECT_EQ(job.codes().literal_mode, 0);
  EXPECT_EQ(job.codes().font_count, 0);
  EXPECT_NE(printed.find("\\X"), std::string::npos);
  const std::vector<std::string> escapes = {
      "(s3B",  "(s0B", "&d3D", "&d@",   "(s1S",    "(s0S", "&s0C",   "&s1C",
      "&d0D",  "(3@",  "(1X",  "(s12V", "(s10.5V", "(s1P", "(s0P",   "&a10L",
      "&a40R", "&l3E", "(8U",  "(10U",  "(s4101T", "E",    "*c1d2F",
  };
  for (const auto& escape : escapes) {
    EXPECT_NE(printed.find(E + escape), std::string::npos) << escape;
  }
  EXPECT_EQ(printed.find("Like this"), std::string::npos) << "the cut text was printed";
  EXPECT_NE(printed.find("\\B starts bold"), std::string::npos) << "literal mode shown";
}

}  // namespace
}  // namespace tolvern
