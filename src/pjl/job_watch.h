#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pjl/reports.h"

namespace tolvern::pjl {

// What the printer has told of one job, named as the wrapper named it. A
// printer may report other jobs on the same channel (an earlier job whose
// last page lands after this one began, a job of another computer): their
// reports are told apart by name and passed over.
class JobWatch {
 public:
  explicit JobWatch(std::string name) : name_(std::move(name)) {}

  // What a report changed for this job.
  enum class Change { Nothing, Started, Page, Ended, PageCount };
  Change take(const Report& report);

  const std::string& name() const { return name_; }
  bool started() const { return started_; }
  bool ended() const { return ended_; }
  // The last page the printer reported finished, while the job runs.
  std::optional<std::int64_t> last_page() const { return last_page_; }
  // From the job's end: the pages printed (PAGES=, else the last page
  // reported) and the result ("OK" when the printer sent none).
  std::optional<std::int64_t> pages() const { return pages_; }
  const std::string& result() const { return result_; }
  bool printed() const { return ended_ && result_ == "OK"; }
  bool cancelled_at_printer() const { return ended_ && result_ == "USER_CANCELED"; }
  // The engine's page counter: the answer before the job and the one after.
  std::optional<std::int64_t> count_before() const { return count_before_; }
  std::optional<std::int64_t> count_after() const { return count_after_; }

 private:
  std::string name_;
  bool started_ = false;
  bool ended_ = false;
  // Page reports carry no name: they count for this job unless another
  // job's start came after this one's.
  bool other_job_running_ = false;
  std::optional<std::int64_t> last_page_;
  std::optional<std::int64_t> pages_;
  std::string result_;
  std::optional<std::int64_t> count_before_;
  std::optional<std::int64_t> count_after_;
};

}  // namespace tolvern::pjl
