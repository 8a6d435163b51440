// Jobs in a PJL wrapper: the bytes the printer gets, and how the job ends on
// what a printer that is heard reports.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/status_numbers.h"
#include "support/program_harness.h"

namespace tolvern::testing {
namespace {

const std::string kUel = "\x1b%-12345X";

// A job's end as a printer reports it, as an HP LaserJet frames it.
std::string job_end(const std::string& name, int pages, const std::string& result) {
  return "@PJL USTATUS JOB\r\nEND\r\nNAME=\"" + name + "\"\r\nPAGES=" + std::to_string(pages) +
         "\r\nRESULT=" + result + "\r\n\f";
}
std::string page(int number) {
  return "@PJL USTATUS PAGE\r\n" + std::to_string(number) + "\r\n\f";
}

class PjlJobs : public ::testing::Test {
 protected:
  void SetUp() override { h_.files.files["in.txt"] = "one\ntwo\n"; }
  ProgramHarness h_;
};

// The wrapper, byte for byte: every PJL line ends with LF, no empty lines,
// nothing after the last UEL; the job itself is what it is without PJL.
TEST_F(PjlJobs, TheWrapperAroundTheJob) {
  ASSERT_EQ(h_.run({"--pjl", "in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h_.printed(), kUel +
                              "@PJL\n"
                              "@PJL JOB NAME=\"in.txt\" DISPLAY=\"in.txt\"\n"
                              "@PJL USTATUS JOB=ON\n"
                              "@PJL ENTER LANGUAGE=PCL\n" +
                              kDefaultJobStart + "one\r\ntwo\r\n" + kEndOfJob + kUel +
                              "@PJL EOJ NAME=\"in.txt\"\n" + kUel);
  EXPECT_EQ(h_.ports.log->hear_asked, std::vector<bool>{true});
  // A port that does not hear the printer gets the wrapper alone.
  EXPECT_EQ(h_.ports.log->listens, 0);
  EXPECT_TRUE(h_.console.reports.empty());
}

// A job given a title (-t, the CUPS job's title) goes by it on the printer,
// which echoes the name as it was sent.
TEST_F(PjlJobs, TheTitleNamesTheJob) {
  h_.ports.log->hears = true;
  h_.ports.log->answers = {job_end("Q3 'final' report", 1, "OK")};
  ASSERT_EQ(h_.run({"--pjl", "-t", "Q3 \"final\" report", "in.txt", "socket://printer"}), 0);
  EXPECT_NE(h_.printed().find("@PJL JOB NAME=\"Q3 'final' report\" DISPLAY=\"...final' report\"\n"),
            std::string::npos);
  EXPECT_NE(h_.printed().find("@PJL EOJ NAME=\"Q3 'final' report\"\n"), std::string::npos);
  EXPECT_EQ(h_.console.reports.back(),
            "tolvern: the printer printed 1 page of Q3 \"final\" report");
}

TEST_F(PjlJobs, VerboseAsksForEveryPageAndTheCounter) {
  h_.mode.verbose = true;
  ASSERT_EQ(h_.run({"--pjl", "in.txt", "out.pcl"}), 0);
  const std::string header = kUel +
                             "@PJL\n"
                             "@PJL JOB NAME=\"in.txt\" DISPLAY=\"in.txt\"\n"
                             "@PJL USTATUS JOB=ON\n"
                             "@PJL USTATUS PAGE=ON\n"
                             "@PJL INFO PAGECOUNT\n"
                             "@PJL ENTER LANGUAGE=PCL\n";
  EXPECT_EQ(h_.printed().substr(0, header.size() + kDefaultJobStart.size()),
            header + kDefaultJobStart);
}

TEST_F(PjlJobs, WithoutPjlNothingChanges) {
  ASSERT_EQ(h_.run({"in.txt", "out.pcl"}), 0);
  EXPECT_EQ(h_.printed(), kDefaultJobStart + "one\r\ntwo\r\n" + kEndOfJob);
  EXPECT_EQ(h_.ports.log->hear_asked, std::vector<bool>{false});
}

struct ReportCase {
  const char* name;
  std::vector<std::string> answers;  // what the printer says, one piece a listen
  bool closes;
  int status;
  std::vector<std::string> lines;  // on standard error
};

class PrinterReports : public PjlJobs, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(PrinterReports, EndTheJob) {
  h_.ports.log->hears = true;
  h_.ports.log->answers.assign(GetParam().answers.begin(), GetParam().answers.end());
  h_.ports.log->closes = GetParam().closes;
  EXPECT_EQ(h_.run({"--pjl", "in.txt", "socket://printer"}), GetParam().status);
  EXPECT_EQ(h_.console.reports, GetParam().lines);
  // The printer was heard once the whole job and its wrapper were sent, and
  // the port drained after that (or let go after an error).
  ASSERT_FALSE(h_.ports.log->listened_at.empty());
  EXPECT_TRUE(h_.printed().ends_with("@PJL EOJ NAME=\"in.txt\"\n" + kUel));
  EXPECT_EQ(h_.ports.log->listened_at.front(), h_.printed().size());
  EXPECT_EQ(h_.ports.log->finishes + h_.ports.log->cancels >= 1, true);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrinterReports,
    ::testing::Values(
        ReportCase{
            "Printed",
            {"@PJL USTATUS JOB\r\nSTART\r\nNAME=\"in.txt\"\r\n\f", page(1),
             job_end("in.txt", 1, "OK")},
            false,
            0,
            {"tolvern: WAITING FOR THE PRINTER", "tolvern: the printer printed 1 page of in.txt"}},
        // The report may come in any pieces.
        ReportCase{"InPieces",
                   {"@PJL USTA", "TUS JOB\r\nEND\r\nNAME=\"in", ".txt\"\r\nPAGES=12\r\n\f"},
                   false,
                   0,
                   {"tolvern: WAITING FOR THE PRINTER",
                    "tolvern: the printer printed 12 pages of in.txt"}},
        ReportCase{"CancelledAtThePanel",
                   {page(1), job_end("in.txt", 1, "USER_CANCELED")},
                   false,
                   3,
                   {"tolvern: WAITING FOR THE PRINTER",
                    "tolvern: in.txt was cancelled at the printer's panel (1 page printed)"}},
        // Another job's reports first: its end is not this job's.
        ReportCase{
            "AnotherJobFirst",
            {"@PJL USTATUS JOB\r\nSTART\r\nNAME=\"report.txt\"\r\n\f", page(7),
             job_end("report.txt", 7, "OK"), job_end("in.txt", 2, "OK")},
            false,
            0,
            {"tolvern: WAITING FOR THE PRINTER", "tolvern: the printer printed 2 pages of in.txt"}},
        ReportCase{"OtherResultIsAPrinterError",
                   {job_end("in.txt", 0, "RESOURCE_CANCELED")},
                   false,
                   1,
                   {"tolvern: WAITING FOR THE PRINTER",
                    "tolvern: the printer ended in.txt with RESULT=RESOURCE_CANCELED: cancelled "
                    "for want of something it needed, such as the paper asked for (0 pages "
                    "printed) (error 25 at 520)"}},
        ReportCase{"UnknownResult",
                   {job_end("in.txt", 1, "PAPER_JAM")},
                   false,
                   1,
                   {"tolvern: WAITING FOR THE PRINTER",
                    "tolvern: the printer ended in.txt with RESULT=PAPER_JAM (1 page printed) "
                    "(error 25 at 520)"}},
        // A printer that closes without the job's end: a warning, the job printed.
        ReportCase{"ClosedWithoutTheEnd",
                   {page(1)},
                   true,
                   0,
                   {"tolvern: WAITING FOR THE PRINTER",
                    "tolvern: warning: the printer did not report the end of in.txt before it "
                    "closed the connection (is PJL on at the printer?)"}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// A run whose mode gives a silent printer a status of its own (the Printer
// Application's) ends with it when the printer never reports the job's end,
// and as printed when it does.
TEST_F(PjlJobs, ASilentPrinterEndsTheJobAsTheModeSays) {
  h_.mode.silent_printer_status = exit_status::kRunError;
  h_.ports.log->hears = true;
  h_.ports.log->answers = {page(1)};
  h_.ports.log->closes = true;
  EXPECT_EQ(h_.run({"--pjl", "in.txt", "socket://printer"}), exit_status::kRunError);
  ASSERT_FALSE(h_.console.reports.empty());
  EXPECT_TRUE(h_.console.reports.back().starts_with(
      "tolvern: warning: the printer did not report the end of in.txt"));

  ProgramHarness heard;
  heard.files.files["in.txt"] = "one\ntwo\n";
  heard.mode.silent_printer_status = exit_status::kRunError;
  heard.ports.log->hears = true;
  heard.ports.log->answers = {job_end("in.txt", 1, "OK")};
  EXPECT_EQ(heard.run({"--pjl", "in.txt", "socket://printer"}), exit_status::kPrinted);
}

// With -v the pages are told as they come, and the page counter after the
// job is asked for once its end is in.
TEST_F(PjlJobs, VerboseTellsThePagesAndTheCounter) {
  h_.mode.verbose = true;
  h_.ports.log->hears = true;
  h_.ports.log->answers = {"@PJL INFO PAGECOUNT\r\n1200\r\n\f", page(1), page(2),
                           job_end("in.txt", 2, "OK"), "@PJL INFO PAGECOUNT\r\n1202\r\n\f"};
  ASSERT_EQ(h_.run({"--pjl", "in.txt", "socket://printer"}), 0);
  std::vector<std::string> told;
  for (const std::string& line : h_.console.reports) {
    if (!line.starts_with("tolvern: set-up") && !line.starts_with("tolvern: port")) {
      told.push_back(line);
    }
  }
  EXPECT_EQ(told, (std::vector<std::string>{
                      "tolvern: WAITING FOR THE PRINTER", "tolvern: the printer has printed page 1",
                      "tolvern: the printer has printed page 2",
                      "tolvern: the printer's page counter: 1200 before the job, 1202 after it",
                      "tolvern: the printer printed 2 pages of in.txt"}));
  const std::string query = kUel + "@PJL INFO PAGECOUNT\n" + kUel;
  EXPECT_TRUE(h_.printed().ends_with("@PJL EOJ NAME=\"in.txt\"\n" + kUel + query));
  EXPECT_EQ(h_.ports.log->finishes, 1);
}

// In the terminal the window says what the printer reports, and its last
// words stand there for 2 s.
TEST_F(PjlJobs, TheWindowShowsThePrintersWords) {
  h_.mode.batch = false;
  h_.ports.log->hears = true;
  h_.ports.log->answers = {page(1), job_end("in.txt", 3, "OK")};
  ASSERT_EQ(h_.run({"--pjl", "in.txt", "socket://printer"}), 0);
  std::vector<std::string> shown;
  for (const CellScreen& screen : h_.console.presented_screens) {
    const std::string line(row_text(screen, 4));
    if (shown.empty() || shown.back() != line) shown.push_back(line);
  }
  const auto has = [&](const std::string& words) {
    return std::any_of(shown.begin(), shown.end(),
                       [&](const std::string& line) { return line.find(words) != line.npos; });
  };
  EXPECT_TRUE(has("WAITING FOR THE PRINTER -- PAGE 1")) << ::testing::PrintToString(shown);
  EXPECT_TRUE(has("THE PRINTER PRINTED 3 PAGES OF IN.TXT")) << ::testing::PrintToString(shown);
  ASSERT_FALSE(h_.console.sleeps.empty());
  EXPECT_EQ(h_.console.sleeps.back(), std::chrono::milliseconds(2'000));
  EXPECT_TRUE(h_.console.reports.empty());
}

// Esc while the printer is heard ends the wait: the job is cancelled and
// the port let go.
TEST_F(PjlJobs, EscEndsTheWait) {
  h_.mode.batch = false;
  h_.ports.log->hears = true;
  h_.console.keys_while_stuck = {key::kEsc};
  EXPECT_EQ(h_.run({"--pjl", "in.txt", "socket://printer"}), 3);
  EXPECT_EQ(h_.ports.log->listens, 1);
  EXPECT_EQ(h_.ports.log->cancels, 1);
}

// A signal while the printer's report is awaited: the job's end is not sent
// a second time, even where a signal ends the page (the CUPS filter).
TEST_F(PjlJobs, ASignalInTheWaitSendsTheEndOnce) {
  h_.mode.ends_page_when_interrupted = true;
  h_.ports.log->hears = true;
  h_.ports.log->signal_at_listen = SIGTERM;
  EXPECT_EQ(h_.run({"--pjl", "in.txt", "socket://printer"}), 128 + SIGTERM);
  const std::string end = kEndOfJob + kUel + "@PJL EOJ NAME=\"in.txt\"\n" + kUel;
  EXPECT_TRUE(h_.printed().ends_with(end));
  EXPECT_EQ(h_.printed().find("EOJ"), h_.printed().rfind("EOJ"));
  EXPECT_EQ(h_.ports.log->cancels, 1);
}

// A job the user ended is not waited for; its PJL job is ended all the same.
TEST_F(PjlJobs, AJobEndedByEscIsNotWaitedFor) {
  h_.mode.batch = false;
  h_.files.files["in.txt"] = std::string(2000, 'x') + "\n" + "two\nthree\n";
  h_.ports.log->hears = true;
  h_.console.keys_while_printing = {key::kEsc};
  EXPECT_EQ(h_.run({"--pjl", "in.txt", "socket://printer"}), 3);
  EXPECT_EQ(h_.ports.log->listens, 0);
  EXPECT_TRUE(h_.printed().ends_with(kEndOfJob + kUel + "@PJL EOJ NAME=\"in.txt\"\n" + kUel));
}

}  // namespace
}  // namespace tolvern::testing
