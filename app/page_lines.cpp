#include "page_lines.h"

#include <string_view>
#include <utility>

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

class PageCount final : public pages::PageSink {
 public:
  explicit PageCount(PageLines& lines) : lines_(lines) {}
  void page(pages::Page&& page) override { lines_.page(page.number, page.layout.copies); }

 private:
  PageLines& lines_;
};

class PageLinePort final : public Port {
 public:
  PageLinePort(std::unique_ptr<Port> port, PageLines& lines)
      : port_(std::move(port)),
        count_(lines),
        model_(count_, pages::ModelOptions{.keep_cells = false}, tables_) {}

  bool hears_printer() const override { return port_->hears_printer(); }
  PrinterWords listen(std::chrono::milliseconds wait) override { return port_->listen(wait); }
  // A page is told once its bytes are the port's.
  void write(std::string_view bytes) override {
    port_->write(bytes);
    model_.feed(bytes);
  }
  void flush() override { port_->flush(); }
  void finish() override {
    port_->finish();
    model_.finish();
  }
  void cancel() noexcept override { port_->cancel(); }

 private:
  std::unique_ptr<Port> port_;
  PageCount count_;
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
