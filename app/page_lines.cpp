#include "page_lines.h"

#include <string_view>
#include <utility>
#include <vector>

#include "charsets/set_tables.h"
#include "pages/page_model.h"

namespace tolvern {

void PageLines::page(int number, int copies) {
  const std::string line = "PAGE: " + std::to_string(number) + " " + std::to_string(copies) + "\n";
  if (held_) {
    waiting_ += line;
    return;
  }
  errors_ << line;
  errors_.flush();
}

void PageLines::end(bool printer_reported) {
  if (!printer_reported) errors_ << waiting_;
  errors_.flush();
  waiting_.clear();
}

namespace {

// The pages the model has ended whose bytes the port may still hold.
class EndedPages final : public pages::PageSink {
 public:
  void page(pages::Page&& page) override { ended_.push_back({page.number, page.layout.copies}); }
  bool any() const { return !ended_.empty(); }
  void tell(PageLines& lines) {
    for (const Ended& page : ended_) lines.page(page.number, page.copies);
    ended_.clear();
  }

 private:
  struct Ended {
    int number;
    int copies;
  };
  std::vector<Ended> ended_;
};

class PageLinePort final : public Port {
 public:
  PageLinePort(std::unique_ptr<Port> port, PageLines& lines)
      : port_(std::move(port)),
        lines_(lines),
        model_(ended_, pages::ModelOptions{.keep_cells = false}, tables_) {}

  bool hears_printer() const override { return port_->hears_printer(); }
  // A page is told only once its bytes have left the port without an
  // error: the scheduler must not count a page that never went out. The
  // port is flushed when the bytes after an ended page come (they are
  // gathered first, so what a signal's last write leaves goes with the
  // rest), at the run's own flushes and at the end of the job.
  PrinterWords listen(std::chrono::milliseconds wait) override {
    PrinterWords words = port_->listen(wait);
    ended_.tell(lines_);
    return words;
  }
  void write(std::string_view bytes) override {
    port_->write(bytes);
    if (ended_.any()) flush();
    model_.feed(bytes);
  }
  void flush() override {
    port_->flush();
    ended_.tell(lines_);
  }
  void finish() override {
    port_->finish();
    model_.finish();
    ended_.tell(lines_);
  }
  // What the port still held may not have gone out: its pages are not told.
  void cancel() noexcept override { port_->cancel(); }

 private:
  std::unique_ptr<Port> port_;
  PageLines& lines_;
  EndedPages ended_;
  // Which codes print in which symbol set: what takes room on a line.
  const charsets::SetTables tables_ = charsets::SetTables::build();
  pages::PageModel model_;
};

}  // namespace

std::unique_ptr<Port> PageLinePortOpener::open(const PortRequest& request) {
  if (request.hear_printer) lines_.hold();
  return std::make_unique<PageLinePort>(ports_.open(request), lines_);
}

}  // namespace tolvern
