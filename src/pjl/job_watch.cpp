#include "pjl/job_watch.h"

namespace tolvern::pjl {

JobWatch::Change JobWatch::take(const Report& report) {
  switch (report.kind) {
    case Report::Kind::JobStart:
      other_job_running_ = report.name != name_;
      if (other_job_running_ || ended_) return Change::Nothing;
      started_ = true;
      return Change::Started;
    case Report::Kind::JobEnd:
      if (report.name != name_ || ended_) {
        // Another job has ended: the pages that follow are this one's again.
        if (report.name != name_) other_job_running_ = false;
        return Change::Nothing;
      }
      ended_ = true;
      pages_ = report.pages ? report.pages : last_page_;
      result_ = report.result.empty() ? "OK" : report.result;
      return Change::Ended;
    case Report::Kind::Page:
      if (other_job_running_ || ended_ || !report.number) return Change::Nothing;
      last_page_ = report.number;
      return Change::Page;
    case Report::Kind::PageCount:
      if (!report.number) return Change::Nothing;
      // The question before the job is answered before its end; the one
      // after is asked once the end is in.
      if (ended_) {
        count_after_ = report.number;
      } else {
        count_before_ = report.number;
      }
      return Change::PageCount;
    case Report::Kind::Other:
      break;
  }
  return Change::Nothing;
}

}  // namespace tolvern::pjl
