#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "platform/output_gatherer.h"
#include "platform/port.h"
#include "platform/system_failure.h"

namespace tolvern {

// How long a port may wait for a printer that takes no bytes, and what to do
// before the first wait (show the screen: the line it is stuck on).
// Waits up to `duration`, returning early on a signal.
void pause_for(std::chrono::milliseconds duration);

struct WaitSettings {
  static constexpr std::chrono::milliseconds kDefaultProgressTimeout{60'000};
  std::chrono::milliseconds progress_timeout = kDefaultProgressTimeout;
  std::function<void()> before_block;
  // A wait the user should know of, in the program's words ("PRINTER BUSY
  // -- WAITING"); an empty text says it is over. May be empty.
  std::function<void(std::string_view)> notice = {};
  // With --verbose, what the port decided (a print job's id); may be empty.
  std::function<void(std::string_view)> tell = {};
  // Asked in every slice of a wait; true ends the wait (WaitCancelled).
  std::function<bool()> cancel_requested = {};
  // The clock the waits are timed by; tests put one of their own here.
  std::function<Clock::time_point()> now = Clock::now;
  // How a wait with nothing to do lets a slice of time pass (the pause
  // before a busy printer is asked again); a test's clock moves on here.
  std::function<void(std::chrono::milliseconds)> sleep = pause_for;
  // A wait made because of a signal (the cancel of a print-queue job that a
  // signal ends) is not ended by one.
  bool ends_on_signal = true;
};

// Watches one wait of a port that cannot go on (no room for bytes, no reader
// yet, a queue not drained). The first wait calls before_block; a wait with
// no progress for the whole timeout is a device timeout (24).
class StallWatch {
 public:
  // The failure reads "NAME: cannot WHAT: STALL for N ms"; the texts must outlive the watch.
  StallWatch(const WaitSettings& settings, std::string_view what, std::string_view name,
             std::string_view stall = "no progress");

  // The port went on: a later stall starts from scratch.
  void progress() { stalled_ = false; }

  // The port cannot go on now. Returns how long the caller may wait before it
  // looks again; throws Interrupted on a pending signal (unless the settings
  // say signals do not end the wait), WaitCancelled when the run asks to
  // stop waiting, and SystemFailure 24 once the timeout has passed without
  // progress.
  std::chrono::milliseconds wait_budget();

 private:
  const WaitSettings& settings_;
  std::string_view what_;
  std::string_view name_;
  std::string_view stall_;
  bool stalled_ = false;
  Clock::time_point since_{};
};

// Throws WaitCancelled when the run asks a wait under these settings to end.
void throw_if_cancelled(const WaitSettings& settings);

// The timeout of one poll() within a wait of `budget`. poll() is woken by a
// signal at once; the slices bound how late a signal that came just before
// the poll is seen, and how late a request to stop waiting (a key) is.
int poll_slice(std::chrono::milliseconds budget);

// The errno of a failing system call on the port, as the failure to throw.
using FailureMapper = std::function<SystemFailure(int sys_errno)>;

// How bytes go to the descriptor: write(), or send() on a connection, with
// no SIGPIPE when the peer has gone and whatever the peer sends read and
// dropped while the writer waits (a printer that sends status bytes back
// must not fill its own sending buffer and stall).
enum class WriteCall { Write, Send };

// The system write of a port: every byte handed to the file descriptor in
// order, through partial writes and EINTR. A descriptor opened O_NONBLOCK
// that has no room is waited on with poll(), within the progress timeout.
//
// A writer that hears the printer (a descriptor open for reading too) keeps
// what the printer sends while it waits for room, instead of dropping it,
// for `listen` to hand over.
class FdWriter final : public ByteSink {
 public:
  // The most of the printer's words kept unread; past it the oldest go.
  static constexpr std::size_t kMostHeard = 64 * 1024;

  FdWriter(int fd, FailureMapper failure, WaitSettings waits, std::string name,
           WriteCall call = WriteCall::Write, bool hears = false);

  void write_all(std::string_view bytes) override;

  // One pass that never waits: the number of bytes the system took before it
  // had no room or failed. Never throws.
  std::size_t write_without_waiting(std::string_view bytes) noexcept;

  const WaitSettings& waits() const { return waits_; }

  // What the printer has said since the last call, waiting up to `wait` for
  // it to say something. Throws Interrupted and WaitCancelled.
  PrinterWords listen(std::chrono::milliseconds wait);

 private:
  ssize_t put(std::string_view bytes) const;
  void wait_for_room(StallWatch& watch, bool& room_reported);
  // Reads what the printer has sent, without waiting. Returns false once it
  // has closed its sending side (or can say nothing more).
  bool take_incoming();

  int fd_;
  FailureMapper failure_;
  WaitSettings waits_;
  std::string name_;
  WriteCall call_;
  bool hears_;
  bool peer_sending_;
  std::string heard_;
};

}  // namespace tolvern
