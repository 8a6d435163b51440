#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/page_model.h"
#include "pages/stream_store.h"

namespace tolvern::pages {

// The stream of a job as it is written, shared between the thread that
// writes it and the one that shows it: the pages are counted as the bytes
// arrive, and a page is laid out again from the kept stream when it is shown.
class PreviewDocument {
 public:
  // Thrown by append once the preview is left: the job stops writing.
  struct Cancelled {};

  PreviewDocument();

  // The writing side.
  void append(std::string_view bytes);
  // The job has ended; `lines_wrapped` when it wrapped lines.
  void finish(std::optional<std::int64_t> lines_wrapped = std::nullopt);
  // The job ended with an error: `message` says why.
  void fail(std::string message);
  // Something the job said on the way (a soft font not found), for the status.
  void note(std::string message);

  // The showing side.
  void cancel();
  struct Progress {
    int pages = 0;          // pages ended so far
    bool complete = false;  // the stream has ended: `pages` is the count
    Summary summary;
    Layout layout;  // of the first page, once it has ended
    std::string failure;
    std::vector<std::string> notes;
    std::uint64_t bytes = 0;
  };
  Progress progress() const;
  // Waits until page `number` has ended or the stream has; true when it has.
  bool wait_for_page(int number, std::chrono::milliseconds timeout);
  // The page laid out with its cells; nothing when there is no such page (yet).
  std::optional<Page> page(int number);
  // The symbol sets' table the pages are read with.
  const charsets::SetTables& tables() const { return tables_; }

 private:
  struct Counter : PageSink {
    std::optional<Layout> first_layout;
    void page(Page&& page) override {
      if (!first_layout) first_layout = page.layout;
    }
  };

  // Built before the models that read it.
  const charsets::SetTables tables_ = charsets::SetTables::build();
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  StreamStore store_;
  Counter counter_;
  PageModel counting_;
  bool complete_ = false;
  std::optional<std::int64_t> lines_wrapped_;
  bool cancelled_ = false;
  std::string failure_;
  std::vector<std::string> notes_;
};

}  // namespace tolvern::pages
