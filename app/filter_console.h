#pragma once

#include <ostream>
#include <string_view>

#include "screen/batch_console.h"

namespace tolvern {

// The console of the CUPS filter: batch mode, with every line the program
// reports turned into one of the scheduler's message lines. A skipped soft
// font, the characters printed as "?" and a warning are warnings (the job
// goes on); every other line is an error; a note (what the printer reports
// of the job) is information. The pages the printer reports printed are
// PAGE: lines, so the scheduler counts what printed.
class FilterConsole final : public Console {
 public:
  explicit FilterConsole(std::ostream& errors) : errors_(errors), batch_(errors) {}

  void present(const CellScreen& screen) override { batch_.present(screen); }
  bool present_due() override { return batch_.present_due(); }
  std::optional<int> poll_key() override { return std::nullopt; }
  int wait_key(const CellScreen& screen) override { return batch_.wait_key(screen); }
  void sound(Sound) override {}
  void sleep(std::chrono::milliseconds duration, const CellScreen& screen) override {
    batch_.sleep(duration, screen);
  }
  void report(std::string_view line) override;
  void note(std::string_view line) override;
  void printer_page(std::int64_t page) override;
  void printer_pages(std::int64_t total) override;
  // Whether the printer reported pages, which are then the job's count.
  bool printer_reported_pages() const { return printer_reported_; }

 private:
  std::ostream& errors_;
  BatchConsole batch_;
  bool printer_reported_ = false;
};

// The scheduler's message line for a line the program reports.
std::string filter_message(std::string_view line);

}  // namespace tolvern
