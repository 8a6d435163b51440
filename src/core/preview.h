#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "pages/preview_document.h"
#include "run/run.h"

namespace tolvern {

// Shows how the file of the run's settings comes out on paper: the job runs
// as it would (the same line processing), but into the page model, so no
// byte reaches any port. In a terminal, a full-terminal pager until q or
// Esc; without one, the pages as text on `pages_out` (a form feed between
// pages) and a summary line for standard error. Returns the exit status.
int preview_file(Run& run, std::ostream& pages_out);

// The pager in the terminal the run already has (F2 in the menu); returns
// when it is left, the menu's screen back as it was.
void preview_in_terminal(Run& run);

// The job of the run's settings writing into `document` in a thread of its
// own, while the pager shows what has arrived; the page count is known when
// the thread ends. Destroying it stops the job (its next write fails) and
// waits for the thread.
class PreviewJob {
 public:
  PreviewJob(pages::PreviewDocument& document, Run& run);
  ~PreviewJob();
  PreviewJob(const PreviewJob&) = delete;
  PreviewJob& operator=(const PreviewJob&) = delete;

 private:
  void write_document(const JobSettings& settings, const std::string& font_path,
                      const std::optional<std::string>& title, FileSystem& files);

  pages::PreviewDocument& document_;
  std::thread thread_;
};

// `tolvern --explain FILE`: one line per command of a PCL stream.
int explain_file(Run& run, std::ostream& out);

}  // namespace tolvern
