#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/termination.h"
#include "platform/port.h"
#include "platform/system_failure.h"

namespace tolvern::testing {

// What a printer behind an in-memory port received, shared with the test
// after the port object is gone.
struct PrinterLog {
  std::string bytes;  // everything written, in order
  int opens = 0;
  int finishes = 0;
  int cancels = 0;
  std::vector<std::string> names;       // port names opened
  std::vector<bool> output_files;       // for each, whether it was named with --output
  std::vector<std::size_t> flushed_at;  // the byte count at each flush
  // Fail the write that would take the total past this many bytes.
  std::optional<std::size_t> fail_after;
  int failure_number = 27;
  std::optional<int> fail_finish;  // error number for finish()
  std::string failure_detail;      // what the system would have said; none by default
  // A printer that stops taking bytes once it has this many: the write waits
  // (calling the port's before_block first, as a real port does before it
  // blocks), asking the port's cancel_requested at each look, and fails as a
  // device timeout after kStuckLooks looks that did not end the wait.
  std::optional<std::size_t> stuck_at;
  // Whether the printer takes bytes again once a wait has been cancelled.
  bool comes_back_after_cancel = false;
  int stuck_looks = 0;  // how often a stuck write asked
  // A printer that is heard (a network printer, a printer device): each
  // listen hands over the next of its answers; once they are all given it
  // has closed when `closes` is set, else it says nothing more.
  bool hears = false;
  std::deque<std::string> answers;
  bool closes = false;
  // A signal that comes while the printer is listened to (Interrupted).
  std::optional<int> signal_at_listen;
  int listens = 0;
  std::vector<std::size_t> listened_at;  // the byte count at each listen
  std::vector<bool> hear_asked;          // for each open, whether hearing was asked
};

inline constexpr int kStuckLooks = 1000;

class MemoryPort : public Port {
 public:
  explicit MemoryPort(std::shared_ptr<PrinterLog> log, std::function<bool()> cancel_requested = {},
                      std::function<void()> before_block = {})
      : log_(std::move(log)),
        cancel_requested_(std::move(cancel_requested)),
        before_block_(std::move(before_block)) {}
  void write(std::string_view bytes) override {
    if (log_->fail_after && log_->bytes.size() + bytes.size() > *log_->fail_after) {
      throw SystemFailure{log_->failure_number, 0, log_->failure_detail};
    }
    if (log_->stuck_at && log_->bytes.size() + bytes.size() > *log_->stuck_at) {
      log_->bytes.append(bytes.substr(0, *log_->stuck_at - log_->bytes.size()));
      wait_while_stuck();
    }
    log_->bytes.append(bytes);
  }
  void flush() override { log_->flushed_at.push_back(log_->bytes.size()); }
  void finish() override {
    ++log_->finishes;
    if (log_->fail_finish) throw SystemFailure{*log_->fail_finish, 0, ""};
  }
  void cancel() noexcept override { ++log_->cancels; }
  bool hears_printer() const override { return log_->hears; }
  PrinterWords listen(std::chrono::milliseconds) override {
    ++log_->listens;
    log_->listened_at.push_back(log_->bytes.size());
    if (cancel_requested_ && cancel_requested_()) throw WaitCancelled{};
    if (log_->signal_at_listen) throw Interrupted{*log_->signal_at_listen};
    if (log_->answers.empty()) return {{}, log_->closes};
    PrinterWords words{log_->answers.front(), false};
    log_->answers.pop_front();
    return words;
  }

 private:
  void wait_while_stuck() {
    if (before_block_) before_block_();
    for (int look = 0; look < kStuckLooks; ++look) {
      ++log_->stuck_looks;
      if (cancel_requested_ && cancel_requested_()) {
        if (log_->comes_back_after_cancel) log_->stuck_at.reset();
        throw WaitCancelled{};
      }
    }
    throw SystemFailure{24, 0, "write: no progress"};
  }

  std::shared_ptr<PrinterLog> log_;
  std::function<bool()> cancel_requested_;
  std::function<void()> before_block_;
};

class MemoryPortOpener : public PortOpener {
 public:
  std::shared_ptr<PrinterLog> log = std::make_shared<PrinterLog>();
  std::optional<int> fail_open;              // error number for open()
  std::map<std::string, int> failing_names;  // error number for open() of one name
  // The print system's default destination, and how often it was asked.
  std::optional<std::string> print_system_default;
  int default_asked = 0;

  std::optional<std::string> default_destination() override {
    ++default_asked;
    return print_system_default;
  }

  std::unique_ptr<Port> open(const PortRequest& request) override {
    if (fail_open) throw SystemFailure{*fail_open, 0, ""};
    if (const auto failing = failing_names.find(request.name); failing != failing_names.end()) {
      throw SystemFailure{failing->second, 0, ""};
    }
    ++log->opens;
    log->names.push_back(request.name);
    log->output_files.push_back(request.output_file);
    log->hear_asked.push_back(request.hear_printer);
    return std::make_unique<MemoryPort>(log, request.cancel_requested, request.before_block);
  }
};

}  // namespace tolvern::testing
