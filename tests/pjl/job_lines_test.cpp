/*
 * Turns file names into text that may stand inside a quoted PJL string, and frames a print job in
 * PJL lines. The name table runs each file through job_name and panel_text together, because the
 * two replace the same characters but shorten differently. The wrapper tests then compare whole
 * headers and trailers byte for byte, so a changed line order or line end shows.
 */
#include "pjl/job_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace tolvern::testing {
namespace {

// Nine bytes: ESC and the eight characters after it. The hex escape ends at "%", which is no hex
// digit.
const std::string kUel = "\x1b%-12345X";

struct NameCase {
  std::string file;
  std::string name;
  std::string panel;
};

class JobNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(JobNames, AreSafeInAPjlString) {
  EXPECT_EQ(pjl::job_name(GetParam().file), GetParam().name);
  EXPECT_EQ(pjl::panel_text(GetParam().file), GetParam().panel);
}

// The 98 characters of the long path come out as "...", 69 x's and the 8 of "/end.txt", 80 in all.
// The panel keeps 16: "..." and the last 13. A path ending in a slash has nothing after it to
// show, so the panel gets "dir/" whole.
INSTANTIATE_TEST_SUITE_P(
    Files, JobNames,
    ::testing::Values(NameCase{"letter.txt", "letter.txt", "letter.txt"},
                      NameCase{"docs/2024/letter.txt", "docs/2024/letter.txt", "letter.txt"},
                      // A quote would end the string early.
                      NameCase{"say \"hi\".txt", "say 'hi'.txt", "say 'hi'.txt"},
                      // A line end would end the PJL line, ESC would start a command.
                      NameCase{"a\nb\x1b%-12345X.txt", "a?b?%-12345X.txt", "a?b?%-12345X.txt"},
                      NameCase{std::string("tab\there\x7f", 9), "tab?here?", "tab?here?"},
                      // One "?" for each character beyond ASCII, one for each byte that is
                      // no UTF-8 at all.
                      NameCase{"Gr\xc3\xbc\xc3\x9f"
                               "e.txt",
                               "Gr??e.txt", "Gr??e.txt"},
                      NameCase{"\xe2\x82\xac\xf0\x9f\x96\xa8.txt", "??.txt", "??.txt"},
                      NameCase{"bad\xff\xc3.txt", "bad??.txt", "bad??.txt"},
                      // The panel shows the end of a long name; the printer keeps 80 characters.
                      NameCase{"quarterly-report-2024.txt", "quarterly-report-2024.txt",
                               "...port-2024.txt"},
                      NameCase{std::string(90, 'x') + "/end.txt",
                               "..." + std::string(69, 'x') + "/end.txt", "end.txt"},
                      NameCase{"dir/", "dir/", "dir/"}),
    [](const auto& case_info) {
      // GoogleTest takes only letters, digits and underscores here, so a raw file name with dots
      // or slashes cannot serve.
      return test_names::case_name(case_info.index, case_info.param.file);
    });

TEST(JobWrapper, HeaderAndTrailerAreHpFraming) {
  pjl::Wrapper wrapper{"letter.txt", "letter.txt"};
  EXPECT_EQ(pjl::job_header(wrapper), kUel +
                                          "@PJL\n"
                                          "@PJL JOB NAME=\"letter.txt\" DISPLAY=\"letter.txt\"\n"
                                          "@PJL USTATUS JOB=ON\n"
                                          "@PJL ENTER LANGUAGE=PCL\n");
  EXPECT_EQ(pjl::job_trailer(wrapper), kUel + "@PJL EOJ NAME=\"letter.txt\"\n" + kUel);
}

// The two flags add the PAGE and PAGECOUNT lines, ahead of ENTER LANGUAGE, since what follows that
// line is read as PCL.
TEST(JobWrapper, VerboseAsksForPagesAndTheCounter) {
  pjl::Wrapper wrapper{pjl::job_name("a/\"b\".txt"), pjl::panel_text("a/\"b\".txt"), true, true};
  EXPECT_EQ(pjl::job_header(wrapper), kUel +
                                          "@PJL\n"
                                          "@PJL JOB NAME=\"a/'b'.txt\" DISPLAY=\"'b'.txt\"\n"
                                          "@PJL USTATUS JOB=ON\n"
                                          "@PJL USTATUS PAGE=ON\n"
                                          "@PJL INFO PAGECOUNT\n"
                                          "@PJL ENTER LANGUAGE=PCL\n");
  EXPECT_EQ(pjl::job_trailer(wrapper), kUel + "@PJL EOJ NAME=\"a/'b'.txt\"\n" + kUel);
  EXPECT_EQ(pjl::page_count_query(), kUel + "@PJL INFO PAGECOUNT\n" + kUel);
}

}  // namespace
}  // namespace tolvern::testing
