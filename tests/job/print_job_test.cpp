// Whole jobs through the program with an in-memory printer: the exact bytes
// the printer receives, and what the screen and standard error show.
#include <gtest/gtest.h>

#include "support/program_harness.h"
#include "support/screen_text.h"

namespace tolvern::testing {
namespace {

// One text and the bytes it must become. Only the middle of the stream is written here; the test
// puts the job start and the end of job around it, so an empty text with an empty result still
// expects both of those.
struct JobCase {
  const char* name;
  std::string text;
  std::string printed;  // between the job start and the end of job
};

class WholeJob : public ::testing::TestWithParam<JobCase> {};

// Compares the whole stream rather than searching in it, so a stray or missing byte anywhere fails
// the case. The single finish shows that the port was closed in the normal way, once.
TEST_P(WholeJob, PrinterGetsExactBytes) {
  ProgramHarness h;
  h.files.files["in.txt"] = GetParam().text;
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + GetParam().printed + kEndOfJob);
  EXPECT_EQ(h.ports.log->finishes, 1);
}

const std::string kEsc = "\x1b";

// A replaced code keeps its width: the three characters \FF become a form feed and two blanks. The
// 300-byte line goes out as pieces of 255 and 45, each with its own CR LF, while a line of exactly
// 255 gains no empty line from its own line end. The Ctrl-Z literal is split in two because the c
// after \x1a would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, WholeJob,
    ::testing::Values(JobCase{"EmptyFile", "", ""},
                      JobCase{"CrLf", "abc\r\ndef\r\n", "abc\r\ndef\r\n"},
                      JobCase{"Lf", "abc\ndef\n", "abc\r\ndef\r\n"},
                      JobCase{"Cr", "abc\rdef\r", "abc\r\ndef\r\n"},
                      JobCase{"NoFinalLineEnd", "abc\r\ndef", "abc\r\ndef\r\n"},
                      JobCase{"EmptyLinesKept", "\n\nx\n", "\r\n\r\nx\r\n"},
                      JobCase{"CrLfLfIsLineAndEmptyLine", "a\r\n\nb", "a\r\n\r\nb\r\n"},
                      JobCase{"CtrlZEndsTheFile",
                              "a\r\nb\x1a"
                              "c\r\nd\r\n",
                              "a\r\nb\r\n"},
                      JobCase{"FormFeedLowerCase", "\\ff\n", "\f  \r\n"},
                      JobCase{"FormFeedInLine", "abc\\FFdef\n", "abc\f  def\r\n"},
                      JobCase{"LineFeed", "x\\LFy\n", "x\n  y\r\n"},
                      JobCase{"PerforationSkipAtEnd", "page\\SP\n", "page" + kEsc + "&l1L\r\n"},
                      // The second one is code F selecting font "f".
                      JobCase{"OnlyFirstFormFeed", "\\FF\\ff\n", "\f  \x0f" + kEsc + "(fX\r\n"},
                      JobCase{"TextBytesUnchanged", std::string("\xE9\x80\xFF\x01\n", 5),
                              std::string("\xE9\x80\xFF\x01\r\n", 6)},
                      JobCase{"ShiftInBeforeFirstFontDesignationOnly",
                              kEsc + "(8U x\n" + kEsc + "(0N\n",
                              "\x0f" + kEsc + "(8U x\r\n" + kEsc + "(0N\r\n"},
                      JobCase{"LongLineCutInto255BytePieces", std::string(300, 'a') + "\n",
                              std::string(255, 'a') + "\r\n" + std::string(45, 'a') + "\r\n"},
                      JobCase{"Line255WithItsEndIsOnePiece", std::string(255, 'b') + "\r\nc",
                              std::string(255, 'b') + "\r\nc\r\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// A plain TEST may share the name WholeJob with the fixture, since the table's tests are
// registered as Lines/WholeJob.
TEST(WholeJob, SameBytesWhateverTheLineEnds) {
  const std::vector<std::string> endings = {"\r\n", "\n", "\r"};
  std::vector<std::string> results;
  for (const auto& end : endings) {
    ProgramHarness h;
    // The doubled line end makes an empty line. With CR LF this is four bytes that must count as
    // two line ends, not three or four.
    h.files.files["in.txt"] = "one" + end + "\\FFtwo" + end + end + "three" + end;
    EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
    results.push_back(h.printed());
  }
  // The runs are compared with each other, not with fixed bytes; matching both others to the CR LF
  // run makes all three equal.
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
}

TEST(JobStart, PortIsCompletedAndShownUpperCase) {
  ProgramHarness h;
  h.files.files["letter.txt"] = "x\n";
  h.ports.log->fail_after = 0;  // stop at the first write so the menu is still drawn
  EXPECT_EQ(h.run({"letter.txt", "lpt2"}), 1);
  ASSERT_EQ(h.ports.log->names.size(), 1u);
  // The port gets the added colon but keeps its lower case; the upper case is for the screen
  // alone.
  EXPECT_EQ(h.ports.log->names[0], "lpt2:");
  // The screen shown before the port is opened has both lines redrawn.
  ASSERT_FALSE(h.console.presented_screens.empty());
  // The first screen shown dates from before the port was opened, while h.row reads the screen as
  // the run left it. The file line must be right in both.
  const CellScreen& shown = h.console.presented_screens.front();
  EXPECT_EQ(h.row(19).substr(13, 30), "      File To Print:LETTER.TXT");
  EXPECT_EQ(testing::row_text(shown, 19).substr(13, 30), "      File To Print:LETTER.TXT");
  EXPECT_EQ(testing::row_text(shown, 20).substr(13, 25), "       Printer Port:LPT2:");
}

// No port word is given, so the default is opened, colon included. An empty text still opens the
// port and counts as printed.
TEST(JobStart, EmptyPortTakesTheDefaultPort) {
  ProgramHarness h;
  h.files.files["in.txt"] = "";
  EXPECT_EQ(h.run({"in.txt"}), 0);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"LPT1:"});
}

TEST(JobStart, PortThatIsTheTextFileIsRefusedBeforeAnythingOpens) {
  ProgramHarness h;
  h.files.files["in.txt"] = "keep me\n";
  // The two names differ as strings, so the refusal has to come from the file system's answer that
  // they are one file, not from comparing names.
  h.files.same_as_port = "in.txt";
  EXPECT_EQ(h.run({"in.txt", "./in.txt"}), 1);
  // Refusing after the open would be too late, as opening a file for output can already empty it.
  EXPECT_EQ(h.ports.log->opens, 0);
  EXPECT_EQ(h.console.reports,
            (std::vector<std::string>{
                "tolvern: ./in.txt: cannot print into the text file being printed (error 70 at "
                "310)"}));
}

TEST(JobStart, MissingFileInBatchModeOpensNoPort) {
  ProgramHarness h;
  EXPECT_EQ(h.run({"Missing.txt", "out.pcl"}), 1);
  EXPECT_EQ(h.ports.log->opens, 0);
  // The name is reported as typed, in its own case, and without an error number: this is found
  // before any open is tried.
  EXPECT_EQ(h.console.reports, std::vector<std::string>{"tolvern: Missing.txt DOES NOT EXIST"});
}

// Esc is a cancel, not a failure: the exit status is 3 instead of 1 and the end of job is still
// sent after the last whole line.
TEST(PrintLoop, EscEndsTheJobWithoutTheCurrentLine) {
  ProgramHarness h;
  h.mode.batch = false;
  // The x is used up by the check before "one" and changes nothing; Esc is then met before "two",
  // so neither "two" nor "three" is sent.
  h.files.files["in.txt"] = "one\ntwo\nthree\n";
  // The key check comes once before each line's codes: the second line sees Esc.
  h.console.keys_while_printing = {'x', key::kEsc};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 3);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "one\r\n" + kEndOfJob);
}

// The harness runs in batch mode unless a test turns it off. The waiting Esc would end a terminal
// run before its first line.
TEST(PrintLoop, BatchModeReadsNoKey) {
  ProgramHarness h;
  h.files.files["in.txt"] = "one\ntwo\n";
  h.console.keys_while_printing = {key::kEsc};
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "one\r\ntwo\r\n" + kEndOfJob);
}

TEST(PrintLoop, EndOfJobClosesEveryWindow) {
  ProgramHarness h;
  h.files.files["in.txt"] = "one\n";
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.windows.open_count(), 0);
  EXPECT_EQ(h.row(6).substr(0, 1), "\xBA");  // the title frame is back
}

// A port failure by number, with the words looked for in the error window and the complete line
// expected on standard error.
struct ErrorCase {
  const char* name;
  int number;
  std::string window_text;
  std::string report;
};

class PrinterFailure : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PrinterFailure, EndsInTheErrorTrap) {
  ProgramHarness h;
  h.files.files["report.txt"] = "one\ntwo\nthree\n";
  // "one" with its CR LF takes 5 bytes, so 6 bytes past the job start lies within "two".
  h.ports.log->fail_after = kDefaultJobStart.size() + 6;  // during the second line
  h.ports.log->failure_number = GetParam().number;
  EXPECT_EQ(h.run({"report.txt", "out.pcl"}), 1);
  // The error window sits on row 20 to 22 over the printing window, which
  // shows the line it was printing; no form feed follows.
  EXPECT_NE(h.row(21).find(GetParam().window_text), std::string::npos) << h.row(21);
  EXPECT_NE(h.row(4).find("PRINTING LINE # 2"), std::string::npos) << h.row(4);
  EXPECT_EQ(h.printed().find('\f'), std::string::npos);
  // After a failure the port is cancelled, so that nothing more is sent to a printer already in
  // trouble.
  EXPECT_EQ(h.ports.log->cancels, 1);
  EXPECT_EQ(h.console.reports, std::vector<std::string>{GetParam().report});
}

// The window and the report can differ: number 24 has no words for the window, which stays 78
// blanks, yet the report still gives the number and its meaning.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PrinterFailure,
    ::testing::Values(
        ErrorCase{"OutOfPaper", 27, "PRINTER ERROR -- PLEASE TRY AGAIN",
                  "tolvern: PRINTER ERROR -- PLEASE TRY AGAIN (error 27, out of paper, at 420)"},
        ErrorCase{"DeviceTimeoutLeavesTheWindowEmpty", 24, std::string(78, ' '),
                  "tolvern: (error 24, device timeout, at 420)"},
        // The write failed on the port: the message names the port.
        ErrorCase{"PathNotFoundNamesThePort", 76, "out.pcl NOT FOUND",
                  "tolvern: out.pcl NOT FOUND (error 76, path not found, at 420)"},
        ErrorCase{"DiskFullGetsTheGeneralMessage", 61, "ERROR # 61 AT 420",
                  "tolvern: ERROR # 61 AT 420 (error 61, disk full, at 420)"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct CodeErrorCase {
  const char* name;
  std::string line;
  std::string window_text;
};

class FormattingCodeFailure : public ::testing::TestWithParam<CodeErrorCase> {};

// The bad line stands between two good ones. "before" arrives, but not even the plain "text "
// ahead of \S8 does, so a line's codes must be worked out before any of its bytes are sent. No end
// of job follows either.
TEST_P(FormattingCodeFailure, EndsTheRunWithNothingOfTheLineSent) {
  ProgramHarness h;
  h.files.files["codes.txt"] = "before\n" + GetParam().line + "\nafter\n";
  EXPECT_EQ(h.run({"codes.txt", "out.pcl"}), 1);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "before\r\n");
  EXPECT_NE(h.row(21).find(GetParam().window_text), std::string::npos) << h.row(21);
}

// 40000 is above 32767 and -32769 is one below -32768, so both fall outside a signed 16-bit number
// and give error 6; a code cut short gives error 5.
INSTANTIATE_TEST_SUITE_P(
    Codes, FormattingCodeFailure,
    ::testing::Values(CodeErrorCase{"SymbolSetCutShort", "text \\S8", "ERROR # 5 AT 410"},
                      CodeErrorCase{"TypefaceTooLarge", "\\T40000", "ERROR # 6 AT 410"},
                      CodeErrorCase{"FontDeletionTooSmall", "\\D-32769", "ERROR # 6 AT 410"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(ErrorTrap, FailingOpenNamesThePortAndLocation) {
  ProgramHarness h;
  h.files.files["letter.txt"] = "x\n";
  // The same number 76 as in the write failures, but raised by the open, so the location is 310
  // instead of 420.
  h.ports.fail_open = 76;
  EXPECT_EQ(h.run({"letter.txt", "nodir/out.pcl"}), 1);
  EXPECT_EQ(h.console.reports,
            std::vector<std::string>{
                "tolvern: nodir/out.pcl NOT FOUND (error 76, path not found, at 310)"});
  EXPECT_NE(h.row(21).find("nodir/out.pcl NOT FOUND"), std::string::npos) << h.row(21);
}

TEST(ErrorTrap, FailingTextFileOpenNamesTheTextFileAndOpensNoPort) {
  ProgramHarness h;
  // This file exists but cannot be opened, so it passes the existence check that stops a missing
  // file and fails at the open, with error 53 at 330. The text file is opened first, which is why
  // the port stays untouched.
  h.files.unreadable["letter.txt"] = "x\n";
  EXPECT_EQ(h.run({"letter.txt", "out.pcl"}), 1);
  EXPECT_EQ(h.ports.log->opens, 0);
  EXPECT_EQ(
      h.console.reports,
      std::vector<std::string>{"tolvern: letter.txt NOT FOUND (error 53, file not found, at 330)"});
}

TEST(ErrorTrap, DrainFailureAtEndOfJobStillReachesTheTrap) {
  ProgramHarness h;
  h.files.files["in.txt"] = "x\n";
  // Every write succeeds and only the finish fails; the run must still end with status 1, or lost
  // output would pass for a printed job.
  h.ports.log->fail_finish = 57;
  EXPECT_EQ(h.run({"in.txt", "out.pcl"}), 1);
  EXPECT_EQ(h.console.reports,
            std::vector<std::string>{
                "tolvern: PRINTER ERROR -- PLEASE TRY AGAIN (error 57, device I/O error, at 510)"});
  // The windows were still open when it failed; the error window is on top.
  EXPECT_EQ(h.windows.open_count(), 3);
}

// One line: what failed first, as the system said it (its control bytes
// shown), the error number and location at its end.
TEST(ErrorTrap, WhatTheSystemSaidIsTheLine) {
  ProgramHarness h;
  h.files.files["in.txt"] = "x\n";
  // Failing at the very first write puts the error in the job start, at 320, not among the text
  // lines at 420.
  h.ports.log->fail_after = 0;
  h.ports.log->failure_number = 57;
  // The detail takes the place of the usual words and of the error's name in the report. Its
  // escape byte must come out as the four characters \x1B, or the terminal would obey it and clear
  // the screen.
  h.ports.log->failure_detail = "/dev/usb/lp0: cannot write: Input/output error\x1b[2J";
  EXPECT_EQ(h.run({"in.txt", "LPT1"}), 1);
  EXPECT_EQ(h.console.reports,
            (std::vector<std::string>{
                "tolvern: /dev/usb/lp0: cannot write: Input/output error\\x1B[2J (error 57 at "
                "320)"}));
  // The window keeps its words.
  EXPECT_NE(h.row(21).find("PRINTER ERROR -- PLEASE TRY AGAIN"), std::string::npos) << h.row(21);
}

// Error 53 names the port here and the text file when that one fails to open: the step that failed
// decides the name, not the number.
TEST(ErrorTrap, ControlBytesInTheNameAreShownEscaped) {
  ProgramHarness h;
  h.ports.fail_open = 53;
  h.files.files["in.txt"] = "";
  EXPECT_EQ(h.run({"in.txt", std::string("a\x1b[2Jb")}), 1);
  EXPECT_EQ(
      h.console.reports,
      std::vector<std::string>{"tolvern: a\\x1B[2Jb NOT FOUND (error 53, file not found, at 310)"});
}

}  // namespace
}  // namespace tolvern::testing
