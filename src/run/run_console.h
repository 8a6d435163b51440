#pragma once

#include <memory>

#include "platform/port.h"
#include "screen/console.h"

namespace tolvern {

// The console as the run uses it: before any wait (a key, a pause) the bytes
// written to the printer are flushed, so the printer never waits on the
// program; sounds are dropped in quiet mode.
class RunConsole final : public Console {
 public:
  RunConsole(Console& inner, const std::unique_ptr<Port>& printer, bool quiet)
      : inner_(inner), printer_(printer), quiet_(quiet) {}

  void present(const CellScreen& screen) override { inner_.present(screen); }
  void present_if_due(const CellScreen& screen) override { inner_.present_if_due(screen); }
  std::optional<int> poll_key() override { return inner_.poll_key(); }
  std::optional<int> poll_key_now() override { return inner_.poll_key_now(); }
  int wait_key(const CellScreen& screen) override;
  void sound(Sound sound) override;
  void sleep(std::chrono::milliseconds duration, const CellScreen& screen) override;
  void report(std::string_view line) override { inner_.report(line); }
  FullScreen* full_screen() override { return inner_.full_screen(); }

 private:
  void flush_printer();

  Console& inner_;
  const std::unique_ptr<Port>& printer_;
  bool quiet_;
};

}  // namespace tolvern
