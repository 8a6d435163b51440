#include "pjl/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvern::testing {
namespace {

using namespace std::string_literals;

using Kind = pjl::Report::Kind;

// The reports as one line each: kind, name, pages, result, number.
std::string summary(const std::vector<pjl::Report>& reports) {
  std::string out;
  for (const pjl::Report& r : reports) {
    switch (r.kind) {
      case Kind::JobStart:
        out += "start";
        break;
      case Kind::JobEnd:
        out += "end";
        break;
      case Kind::Page:
        out += "page";
        break;
      case Kind::PageCount:
        out += "count";
        break;
      case Kind::Other:
        out += "other";
        break;
    }
    if (!r.name.empty()) out += " name=" + r.name;
    if (r.pages) out += " pages=" + std::to_string(*r.pages);
    if (!r.result.empty()) out += " result=" + r.result;
    if (r.number) out += " number=" + std::to_string(*r.number);
    out += "\n";
  }
  return out;
}

std::string read_in_pieces(const std::string& bytes, std::size_t piece) {
  pjl::ReportReader reader;
  std::vector<pjl::Report> all;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    for (pjl::Report& report : reader.feed(std::string_view(bytes).substr(at, piece))) {
      all.push_back(std::move(report));
    }
  }
  return summary(all);
}

struct ReportCase {
  const char* name;
  std::string bytes;
  std::string reports;
};

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, ReadWhateverThePieces) {
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, GetParam().bytes.size() + 1}) {
    EXPECT_EQ(read_in_pieces(GetParam().bytes, piece), GetParam().reports) << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Reports,
    ::testing::Values(
        // As an HP LaserJet sends them: CR LF line ends, a form feed after each.
        ReportCase{"StartAndEnd",
                   "@PJL USTATUS JOB\r\nSTART\r\nNAME=\"JOB 14993\"\r\n\f"
                   "@PJL USTATUS JOB\r\nEND\r\nNAME=\"JOB 14993\"\r\nPAGES=3\r\n\f",
                   "start name=JOB 14993\nend name=JOB 14993 pages=3\n"},
        ReportCase{"EndWithIdAndResult",
                   "@PJL USTATUS JOB\r\nEND\r\nNAME=\"job name\"\r\nPAGES=123\r\nID=346\r\n"
                   "RESULT=USER_CANCELED\n\f",
                   "end name=job name pages=123 result=USER_CANCELED\n"},
        // Blanks around "=", LF alone, lower case where the reference allows it.
        ReportCase{"LooseSpelling",
                   "@PJL  ustatus\tjob\nend\nNAME = \"JOB 88554\"\nPAGES = 5\nresult = ok\n\f",
                   "end name=JOB 88554 pages=5 result=OK\n"},
        ReportCase{"Pages", "@PJL USTATUS PAGE\r\n1\r\n\f@PJL USTATUS PAGE\r\n38\r\n\f",
                   "page number=1\npage number=38\n"},
        ReportCase{"PageCounter",
                   "@PJL INFO PAGECOUNT\r\n183933\r\n\f@PJL INFO PAGECOUNT\r\nPAGECOUNT=17\r\n\f",
                   "count number=183933\ncount number=17\n"},
        ReportCase{"OtherMessages",
                   "@PJL USTATUS DEVICE\r\nCODE=10001\r\nDISPLAY=\"00 READY\"\r\nONLINE=TRUE\r\n\f"
                   "@PJL INFO PAGECOUNT\r\n?\r\n\f@PJL USTATUS JOB\r\nNAME=\"x\"\r\n\f",
                   "other\nother\nother name=x\n"},
        // What comes outside a message is passed over: a line that does not
        // begin with @PJL, bytes before a message, a message cut short.
        ReportCase{"NoiseBetweenMessages",
                   "garbage @PJL USTATUS PAGE\n2\n\f\r\n\x00\xff\n"
                   "@PJL USTATUS PAGE\n3\n\f@PJ\n@PJL USTATUS PAGE\n4\n\f"s,
                   "page number=3\npage number=4\n"},
        // A printer that leaves out the form feed: the next message ends it.
        ReportCase{"FormFeedLeftOut",
                   "@PJL USTATUS PAGE\r\n1\r\n@PJL USTATUS JOB\r\nEND\r\nNAME=\"a\"\r\n\f",
                   "page number=1\nend name=a\n"},
        // Not ended by a form feed: not yet a message.
        ReportCase{"Unfinished", "@PJL USTATUS JOB\r\nEND\r\nNAME=\"a\"\r\n", ""},
        ReportCase{"TooLong",
                   "@PJL USTATUS JOB\r\nEND\r\nNAME=\"" + std::string(5000, 'n') +
                       "\"\r\n\f@PJL USTATUS PAGE\r\n9\r\n\f",
                   "page number=9\n"},
        ReportCase{"NumbersThatAreNone",
                   "@PJL USTATUS PAGE\r\n-1\r\n\f@PJL USTATUS PAGE\r\n99999999999999999999\r\n\f"
                   "@PJL USTATUS JOB\r\nEND\r\nNAME=\"a\"\r\nPAGES=x\r\n\f",
                   "other\nother\nend name=a\n"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(ResultWords, KnownAndUnknownResults) {
  EXPECT_EQ(pjl::result_words("USER_CANCELED"), "cancelled at the printer's panel");
  EXPECT_EQ(pjl::result_words("PAPER_JAM_42"), "");
}

}  // namespace
}  // namespace tolvern::testing
