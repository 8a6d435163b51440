/*
 * Follows one named job through a sequence of printer reports and tells its end, pages and result.
 * Each table row feeds its reports in order to a fresh JobWatch and then reads the outcome. Order
 * matters: page reports carry no job name, so whose page it is follows from the job starts and
 * ends before it.
 */
#include "pjl/job_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvern::testing {
namespace {

using Kind = pjl::Report::Kind;

// Leaving out pages or result stands for a printer that sends no such line; the watch must then
// fill the gap itself.
pjl::Report job(Kind kind, std::string name, std::optional<std::int64_t> pages = {},
                std::string result = {}) {
  pjl::Report report;
  report.kind = kind;
  report.name = std::move(name);
  report.pages = pages;
  report.result = std::move(result);
  return report;
}

pjl::Report numbered(Kind kind, std::int64_t number) {
  pjl::Report report;
  report.kind = kind;
  report.number = number;
  return report;
}

// The pages field stays empty until the job has ended, while last_page follows the page reports as
// they come; a job still printing can have the second without the first.
struct WatchCase {
  const char* name;
  std::vector<pjl::Report> reports;
  bool ended;
  std::optional<std::int64_t> pages;  // at the end
  std::string result;
  std::optional<std::int64_t> last_page;
};

class Watches : public ::testing::TestWithParam<WatchCase> {};

TEST_P(Watches, FollowThisJobAlone) {
  pjl::JobWatch watch("letter.txt");
  for (const pjl::Report& report : GetParam().reports) watch.take(report);
  EXPECT_EQ(watch.ended(), GetParam().ended);
  EXPECT_EQ(watch.pages(), GetParam().pages);
  EXPECT_EQ(watch.result(), GetParam().result);
  EXPECT_EQ(watch.last_page(), GetParam().last_page);
}

// In AnotherJobBetween, page 1 counts, page 9 falls to "other", and page 2 counts again after that
// job's end, with no second start for letter.txt. NoPagesTakesTheLastPage counts page 4 though no
// start was seen at all. In EndedOnce, page 6 comes after the end and leaves last_page empty.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Watches,
    ::testing::Values(
        WatchCase{"StartPagesEnd",
                  {job(Kind::JobStart, "letter.txt"), numbered(Kind::Page, 1),
                   numbered(Kind::Page, 2), job(Kind::JobEnd, "letter.txt", 2, "OK")},
                  true,
                  2,
                  "OK",
                  2},
        // An LaserJet 4 sends no RESULT: the job printed.
        WatchCase{"NoResultIsOk", {job(Kind::JobEnd, "letter.txt", 3)}, true, 3, "OK", {}},
        // No PAGES= either: the last page reported counts.
        WatchCase{"NoPagesTakesTheLastPage",
                  {numbered(Kind::Page, 4), job(Kind::JobEnd, "letter.txt")},
                  true,
                  4,
                  "OK",
                  4},
        WatchCase{"Cancelled",
                  {job(Kind::JobStart, "letter.txt"), numbered(Kind::Page, 1),
                   job(Kind::JobEnd, "letter.txt", 1, "USER_CANCELED")},
                  true,
                  1,
                  "USER_CANCELED",
                  1},
        // Another job's reports come first: its pages and its end are not ours.
        WatchCase{"AnotherJobFirst",
                  {job(Kind::JobStart, "report.txt"), numbered(Kind::Page, 7),
                   job(Kind::JobEnd, "report.txt", 7, "OK"), job(Kind::JobStart, "letter.txt"),
                   numbered(Kind::Page, 1)},
                  false,
                  {},
                  "",
                  1},
        // Another job starts while this one prints: its pages are not ours,
        // and its end does not end this job.
        WatchCase{
            "AnotherJobBetween",
            {job(Kind::JobStart, "letter.txt"), numbered(Kind::Page, 1),
             job(Kind::JobStart, "other"), numbered(Kind::Page, 9), job(Kind::JobEnd, "other", 9),
             numbered(Kind::Page, 2), job(Kind::JobEnd, "letter.txt", 2)},
            true,
            2,
            "OK",
            2},
        // The first end counts; a repeated one changes nothing.
        WatchCase{"EndedOnce",
                  {job(Kind::JobEnd, "letter.txt", 2, "OK"),
                   job(Kind::JobEnd, "letter.txt", 5, "HOST_CANCELED"), numbered(Kind::Page, 6)},
                  true,
                  2,
                  "OK",
                  {}},
        // Names are compared whole and with their case.
        WatchCase{"OtherSpelling",
                  {job(Kind::JobEnd, "LETTER.TXT", 1), job(Kind::JobEnd, "letter.txt ", 1)},
                  false,
                  {},
                  "",
                  {}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Both counter reports give the same Change; the end between them decides the side. So 100 is kept
// as the count before and 103 as the count after, which agrees with the 3 pages of the end report.
TEST(Watch, CounterBeforeAndAfterTheEnd) {
  pjl::JobWatch watch("a");
  EXPECT_EQ(watch.take(numbered(Kind::PageCount, 100)), pjl::JobWatch::Change::PageCount);
  EXPECT_EQ(watch.take(job(Kind::JobEnd, "a", 3)), pjl::JobWatch::Change::Ended);
  EXPECT_EQ(watch.take(numbered(Kind::PageCount, 103)), pjl::JobWatch::Change::PageCount);
  EXPECT_EQ(watch.count_before(), 100);
  EXPECT_EQ(watch.count_after(), 103);
}

}  // namespace
}  // namespace tolvern::testing
