#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/port.h"

namespace tolvern {

// The pages of the filter's stream, for the scheduler's page log and quotas:
// the page model reads what goes to the printer, and each page it ends is a
// "PAGE: N COPIES" line (COPIES from the stream's copies command), told
// once the port has handed the page's bytes over without an error; a page
// whose bytes could not be written is never told. A job in the PJL wrapper
// asks the printer to report its pages, and where the backend passes those
// reports back they are the count: then the model's lines wait for the end
// of the job and go out only when the printer reported none.
class PageLines {
 public:
  explicit PageLines(std::ostream& errors) : errors_(errors) {}

  // A page the model ended, `copies` times on paper.
  void page(int number, int copies);
  // The lines wait for end().
  void hold() { held_ = true; }
  // The job is over: the lines held go out, unless the printer's own
  // reports counted the pages.
  void end(bool printer_reported);

 private:
  std::ostream& errors_;
  bool held_ = false;
  std::string waiting_;
};

// Opens the ports of `ports` with the page model riding along each: what is
// written to the port is what the model reads. A port that hears the printer
// (the PJL wrapper's reports) holds the lines.
class PageLinePortOpener final : public PortOpener {
 public:
  PageLinePortOpener(PortOpener& ports, PageLines& lines) : ports_(ports), lines_(lines) {}

  std::unique_ptr<Port> open(const PortRequest& request) override;
  std::optional<std::string> default_destination() override { return ports_.default_destination(); }

 private:
  PortOpener& ports_;
  PageLines& lines_;
};

}  // namespace tolvern
