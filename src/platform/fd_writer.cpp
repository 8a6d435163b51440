/*
 * Moves bytes to a descriptor and times the waits when it has no room. write_all tries the system
 * call first and turns to wait_for_room only when that is refused; a StallWatch then says how much
 * of the timeout is left, and poll() sleeps for a slice of it. Incoming bytes are read through
 * take_incoming, both during those waits and from listen, so the two share peer_sending_ and the
 * heard_ buffer.
 */
#include "platform/fd_writer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/termination.h"
#include "platform/error_numbers.h"
#include "platform/port.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kPollSlice{50};
// Some printer drivers say "ready" to poll() and still refuse the write;
// this pause keeps such a wait from spinning.
constexpr milliseconds kRetryPause{10};

}  // namespace

StallWatch::StallWatch(const WaitSettings& settings, std::string_view what, std::string_view name,
                       std::string_view stall)
    : settings_(settings), what_(what), name_(name), stall_(stall) {}

milliseconds StallWatch::wait_budget() {
  if (settings_.ends_on_signal) throw_if_terminated();
  throw_if_cancelled(settings_);
  const Clock::time_point now = settings_.now();
  // Only the first call of a stall starts the clock and runs before_block; later calls measure
  // from that same moment until progress() resets it. With a timeout of 60000 ms and 59980 ms
  // waited, 20 ms are returned.
  if (!stalled_) {
    stalled_ = true;
    since_ = now;
    if (settings_.before_block) settings_.before_block();
  }
  const auto waited = std::chrono::duration_cast<milliseconds>(now - since_);
  if (waited >= settings_.progress_timeout) {
    std::string detail(name_);
    detail.append(": cannot ").append(what_).append(": ").append(stall_).append(" for ");
    detail += std::to_string(settings_.progress_timeout.count()) + " ms";
    throw SystemFailure{error_number::kDeviceTimeout, 0, std::move(detail)};
  }
  return settings_.progress_timeout - waited;
}

void throw_if_cancelled(const WaitSettings& settings) {
  if (settings.cancel_requested && settings.cancel_requested()) throw WaitCancelled{};
}

void pause_for(milliseconds duration) {
  ::poll(nullptr, 0, static_cast<int>(std::max<milliseconds::rep>(duration.count(), 0)));
}

int poll_slice(milliseconds budget) {
  // A budget of 60000 ms gives a slice of 50, one of 20 gives 20. A negative budget becomes 0,
  // since poll() takes a negative timeout as waiting forever.
  return static_cast<int>(std::clamp<milliseconds::rep>(budget.count(), 0, kPollSlice.count()));
}

FdWriter::FdWriter(int fd, FailureMapper failure, WaitSettings waits, std::string name,
                   WriteCall call, bool hears)
    : fd_(fd),
      failure_(std::move(failure)),
      waits_(std::move(waits)),
      name_(std::move(name)),
      call_(call),
      hears_(hears),
      peer_sending_(call == WriteCall::Send || hears) {}

ssize_t FdWriter::put(std::string_view bytes) const {
  if (call_ == WriteCall::Send) {
    // MSG_DONTWAIT keeps the call from blocking even on a blocking socket, so the wait stays with
    // poll() and its timeout.
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  return ::write(fd_, bytes.data(), bytes.size());
}

void FdWriter::write_all(std::string_view bytes) {
  StallWatch watch(waits_, "write", name_);
  bool room_reported = false;
  while (!bytes.empty()) {
    const ssize_t written = put(bytes);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      watch.progress();
      room_reported = false;
      continue;
    }
    // A write that takes 0 bytes sets no errno, so it is treated as having no room and waits under
    // the same timeout.
    const int error = written < 0 ? errno : EAGAIN;
    if (error == EINTR) {
      throw_if_terminated();
    } else if (error == EAGAIN || error == EWOULDBLOCK) {
      wait_for_room(watch, room_reported);
    } else {
      throw failure_(error);
    }
  }
}

void FdWriter::wait_for_room(StallWatch& watch, bool& room_reported) {
  const milliseconds budget = watch.wait_budget();
  // Reached with room_reported set when poll() claimed room and the write after it was still
  // refused. The pause is capped by the budget so that it does not overrun the timeout.
  if (room_reported) pause_for(std::min(budget, kRetryPause));
  const short events = peer_sending_ ? POLLOUT | POLLIN : POLLOUT;
  pollfd target{fd_, events, 0};
  const int ready = ::poll(&target, 1, poll_slice(budget));
  const bool incoming = ready > 0 && (target.revents & POLLIN) != 0;
  // Once the peer has closed its side, POLLIN is no longer asked for: end of file counts as
  // readable, so each poll() would return at once and the wait would spin.
  if (incoming) peer_sending_ = take_incoming();
  // A poll error or a hang-up shows in the next write, with its errno.
  room_reported = ready > 0 && !incoming;
}

bool FdWriter::take_incoming() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got > 0) {
      if (!hears_) continue;
      heard_.append(buffer, static_cast<std::size_t>(got));
      // Trims from the front: 65000 bytes held plus 4096 read make 69096, so the oldest 3560 go
      // and 65536 stay.
      if (heard_.size() > kMostHeard) heard_.erase(0, heard_.size() - kMostHeard);
      continue;
    }
    // A read of 0 is end of file: the peer will send nothing more.
    if (got == 0) return false;
    if (errno == EINTR) {
      throw_if_terminated();
      continue;
    }
    // A dropping writer leaves other failures to the next write; a listener
    // hears nothing more from a line that has failed (a hang-up, a printer
    // device that cannot send).
    return errno == EAGAIN || errno == EWOULDBLOCK || !hears_;
  }
}

PrinterWords FdWriter::listen(milliseconds wait) {
  const Clock::time_point until = waits_.now() + wait;
  for (;;) {
    throw_if_terminated();
    throw_if_cancelled(waits_);
    // Reads before looking at the deadline, so a wait of zero still collects what has already
    // arrived.
    if (peer_sending_) peer_sending_ = take_incoming();
    if (!heard_.empty() || !peer_sending_) break;
    const auto left = std::chrono::duration_cast<milliseconds>(until - waits_.now());
    if (left.count() <= 0) break;
    pollfd target{fd_, POLLIN, 0};
    ::poll(&target, 1, poll_slice(left));
  }
  PrinterWords words{std::move(heard_), !peer_sending_};
  // A moved-from string has an unspecified value; clearing it keeps old words from being handed
  // over twice.
  heard_.clear();
  return words;
}

std::size_t FdWriter::write_without_waiting(std::string_view bytes) noexcept {
  std::size_t total = 0;
  while (total < bytes.size()) {
    const ssize_t written = put(bytes.substr(total));
    if (written > 0) {
      total += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      // An interrupted write is tried again unless a termination is pending, which is checked
      // without throwing because this function is noexcept.
      if (pending_termination() != 0) break;
    } else {
      break;
    }
  }
  return total;
}

}  // namespace tolvern
