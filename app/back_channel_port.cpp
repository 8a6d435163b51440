#include "back_channel_port.h"

#include <cups/cups.h>
#include <cups/sidechannel.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <optional>

#include "base/clock.h"
#include "base/termination.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;

// How long the backend may take to say whether it is bidirectional: it
// answers between two writes to the printer.
constexpr double kSideChannelSeconds = 5.0;
constexpr milliseconds kSlice{50};

// The descriptors the scheduler sets up: a pipe from the backend and a
// socket to it.
bool scheduler_channels_open() {
  struct stat back {};
  struct stat side {};
  return ::fstat(CUPS_BC_FD, &back) == 0 && S_ISFIFO(back.st_mode) &&
         ::fstat(CUPS_SC_FD, &side) == 0 && S_ISSOCK(side.st_mode);
}

bool backend_is_bidirectional() {
  char data[2] = {};
  int length = 1;
  const cups_sc_status_t status =
      cupsSideChannelDoRequest(CUPS_SC_CMD_GET_BIDI, data, &length, kSideChannelSeconds);
  const bool bidirectional =
      status == CUPS_SC_STATUS_OK && length >= 1 && data[0] == CUPS_SC_BIDI_SUPPORTED;
  std::cerr << "DEBUG: tolvern-cups: the backend is "
            << (bidirectional ? "bidirectional" : "not bidirectional") << " (side channel status "
            << static_cast<int>(status) << ")\n";
  return bidirectional;
}

class BackChannelPort final : public Port {
 public:
  BackChannelPort(std::unique_ptr<Port> port, const PortRequest& request)
      : port_(std::move(port)),
        hear_(request.hear_printer),
        cancel_requested_(request.cancel_requested) {}

  void write(std::string_view bytes) override { port_->write(bytes); }
  void flush() override { port_->flush(); }
  void finish() override { port_->finish(); }
  void cancel() noexcept override { port_->cancel(); }

  // Asked once the job is written: by then the backend is sending it and
  // answers the side channel.
  bool hears_printer() const override {
    if (!bidirectional_) {
      port_->flush();
      bidirectional_ = hear_ && scheduler_channels_open() && backend_is_bidirectional();
    }
    return *bidirectional_;
  }

  PrinterWords listen(milliseconds wait) override {
    port_->flush();
    if (!hears_printer() || closed_) return {{}, true};
    const Clock::time_point until = Clock::now() + wait;
    for (;;) {
      throw_if_terminated();
      if (cancel_requested_ && cancel_requested_()) throw WaitCancelled{};
      const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
      pollfd back{CUPS_BC_FD, POLLIN, 0};
      const int ready =
          ::poll(&back, 1, static_cast<int>(std::clamp(left, milliseconds(0), kSlice).count()));
      if (ready > 0) return read_back();
      if (left.count() <= 0) return {};
    }
  }

 private:
  PrinterWords read_back() {
    char buffer[4096];
    const ssize_t got = cupsBackChannelRead(buffer, sizeof buffer, 0.0);
    if (got > 0) return {std::string(buffer, static_cast<std::size_t>(got)), false};
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return {};
    // The backend has ended its side, or the channel fails: nothing more comes.
    closed_ = true;
    return {{}, true};
  }

  std::unique_ptr<Port> port_;
  bool hear_;
  std::function<bool()> cancel_requested_;
  mutable std::optional<bool> bidirectional_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<Port> BackChannelPortOpener::open(const PortRequest& request) {
  return std::make_unique<BackChannelPort>(ports_.open(request), request);
}

}  // namespace tolvern
