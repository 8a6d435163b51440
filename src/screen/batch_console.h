#pragma once

#include <ostream>

#include "screen/console.h"

namespace tolvern {

// Batch mode: nothing is drawn, no key is read, nothing sounds or waits.
// Lines for standard error go out at once, as there is no screen to restore.
class BatchConsole final : public Console {
 public:
  explicit BatchConsole(std::ostream& errors) : errors_(errors) {}

  void present(const CellScreen&) override {}
  bool present_due() override { return false; }
  std::optional<int> poll_key() override { return std::nullopt; }
  // Batch mode never asks for a key; reaching this is a fault in the caller.
  int wait_key(const CellScreen& screen) override;
  void sound(Sound) override {}
  void sleep(std::chrono::milliseconds, const CellScreen&) override {}
  void report(std::string_view line) override;

 private:
  std::ostream& errors_;
};

}  // namespace tolvern
