/*
 * Counts a job's pages while its stream is still being written, and lays out a single page again
 * on request. Bytes go to the store and to a counting model under one mutex; that model leaves
 * checkpoints, from which a fresh model replays the kept stream until the wanted page turns up.
 * The writing side calls append until finish or fail marks the stream complete, which wakes
 * whoever waits for a page.
 */
#include "pages/preview_document.h"

#include <algorithm>

namespace tolvern::pages {
namespace {

constexpr std::size_t kReadPiece = 1 << 16;
// A page is laid out from at most this many pages before it: a few
// milliseconds of text, and 30 000 pages cost an index of about 1000 states.
constexpr int kPagesPerCheckpoint = 32;

// Keeps the one page asked for.
struct PageCatcher : PageSink {
  int wanted;
  std::optional<Page> found;
  explicit PageCatcher(int number) : wanted(number) {}
  void page(Page&& page) override {
    if (page.number == wanted) found = std::move(page);
  }
};

}  // namespace

PreviewDocument::PreviewDocument()
    : counting_(counter_,
                ModelOptions{.keep_cells = false,
                             .keep_checkpoints = true,
                             .checkpoint_every = kPagesPerCheckpoint},
                tables_) {}

// Throws before anything is stored, so a cancelled job adds no bytes. Waiters are woken only when
// the page count has changed, not for each piece.
void PreviewDocument::append(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  if (cancelled_) throw Cancelled{};
  store_.append(bytes);
  const int before = counting_.summary().pages;
  counting_.feed(bytes);
  if (counting_.summary().pages != before) changed_.notify_all();
}

void PreviewDocument::finish(std::optional<std::int64_t> lines_wrapped) {
  std::lock_guard lock(mutex_);
  if (complete_) return;
  counting_.finish();
  lines_wrapped_ = lines_wrapped;
  complete_ = true;
  changed_.notify_all();
}

void PreviewDocument::fail(std::string message) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(message);
  // A failure may come after finish, when the counting model is already closed; the message is
  // kept all the same.
  if (!complete_) counting_.finish();
  complete_ = true;
  changed_.notify_all();
}

void PreviewDocument::note(std::string message) {
  std::lock_guard lock(mutex_);
  notes_.push_back(std::move(message));
}

void PreviewDocument::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
}

PreviewDocument::Progress PreviewDocument::progress() const {
  std::lock_guard lock(mutex_);
  Progress p;
  p.pages = counting_.summary().pages;
  p.complete = complete_;
  p.summary = counting_.summary();
  p.summary.lines_wrapped = lines_wrapped_;
  if (counter_.first_layout) p.layout = *counter_.first_layout;
  p.failure = failure_;
  p.notes = notes_;
  p.bytes = store_.size();
  return p;
}

bool PreviewDocument::wait_for_page(int number, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The wait also succeeds when the stream completes short of the page: with 3 pages in all, a
  // wait for page 5 ends at once, and the second test makes it false.
  return changed_.wait_for(lock, timeout, [&] {
    return complete_ || counting_.summary().pages >= number;
  }) && counting_.summary().pages >= number;
}

std::optional<Page> PreviewDocument::page(int number) {
  Checkpoint from;
  std::uint64_t end = 0;
  bool complete = false;
  {
    std::lock_guard lock(mutex_);
    if (number < 1 || counting_.summary().pages < number) return std::nullopt;
    const auto& checkpoints = counting_.checkpoints();
    // The last place a page at or before this one began.
    const auto after =
        std::upper_bound(checkpoints.begin(), checkpoints.end(), number,
                         [](int n, const Checkpoint& checkpoint) { return n < checkpoint.page; });
    // With checkpoints at pages 1, 33 and 65, page 40 starts from the one at 33.
    if (after != checkpoints.begin()) from = *(after - 1);
    end = store_.size();
    complete = complete_;
  }
  PageCatcher catcher(number);
  PageModel model(catcher, ModelOptions{}, tables_, from);
  std::string piece;
  for (std::uint64_t at = from.offset; at < end && !catcher.found; at += piece.size()) {
    {
      // Locked for one piece at a time, so that append can run between reads.
      std::lock_guard lock(mutex_);
      store_.read(at, static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, end - at)),
                  piece);
    }
    if (piece.empty()) break;
    model.feed(piece);
  }
  // The last page may end only with the stream. `complete` was read under the same lock as `end`,
  // so it speaks for the bytes just replayed.
  if (!catcher.found && complete) model.finish();
  return std::move(catcher.found);
}

}  // namespace tolvern::pages
