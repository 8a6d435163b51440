#include "platform/socket_port.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <utility>

#include "platform/error_numbers.h"
#include "platform/output_gatherer.h"
#include "platform/system_error.h"
#include "platform/termination.h"
#include "platform/unique_fd.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;

// poll() returns early on a signal; the slices only bound how late a signal
// that came just before a poll is seen.
constexpr milliseconds kPollSlice{100};

bool is_port_number(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= 1 && value <= 65535;
}

int poll_milliseconds(milliseconds budget) {
  return static_cast<int>(std::clamp<milliseconds::rep>(budget.count(), 0, kPollSlice.count()));
}

// A printer that sends status bytes back must not fill its own sending
// buffer and stall: whatever it sends is read and dropped. Returns false
// once the printer has closed its sending side.
bool drop_incoming(int fd) {
  char discard[4096];
  for (;;) {
    const ssize_t got = ::recv(fd, discard, sizeof discard, MSG_DONTWAIT);
    if (got > 0) continue;
    return got != 0;
  }
}

struct AddressListDeleter {
  void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

AddressList look_up(const SocketAddress& address, const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  const int result = ::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &list);
  if (result != 0) {
    const int sys_errno = result == EAI_SYSTEM ? errno : 0;
    std::string detail = "look up " + name + ": ";
    detail += result == EAI_SYSTEM ? std::string(errno_text(sys_errno)) : ::gai_strerror(result);
    throw SystemFailure{error_number::kDeviceUnavailable, sys_errno, std::move(detail)};
  }
  return AddressList(list);
}

// Waits for a non-blocking connect to end. Returns its errno, 0 once connected.
// A printer close by has answered before the first look: only a connection
// still under way counts as a wait.
int wait_for_connection(int fd, StallWatch& watch) {
  for (bool first = true;; first = false) {
    pollfd target{fd, POLLOUT, 0};
    const int ready = ::poll(&target, 1, first ? 0 : poll_milliseconds(watch.wait_budget()));
    if (ready <= 0) continue;  // a signal or the slice is over: the watch looks first
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
  }
}

// Tries each address in turn, all within one connect timeout.
UniqueFd connect_to(const SocketAddress& address, const std::string& name,
                    const WaitSettings& waits, milliseconds timeout) {
  const AddressList list = look_up(address, name);
  const WaitSettings connect_waits{timeout, waits.before_block};
  StallWatch watch(connect_waits, "connect", name, "no answer");
  int last_error = ECONNREFUSED;
  for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
    UniqueFd fd(::socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                         entry->ai_protocol));
    if (!fd) {
      last_error = errno;
      continue;
    }
    int error = 0;
    if (::connect(fd.get(), entry->ai_addr, entry->ai_addrlen) != 0) {
      error = errno;
      if (error == EINPROGRESS || error == EINTR) error = wait_for_connection(fd.get(), watch);
    }
    if (error == 0) return fd;
    last_error = error;
  }
  // Whatever kept the connection from being made, the printer is not there
  // for this job; only the system's own timeout says more.
  const int number =
      last_error == ETIMEDOUT ? error_number::kDeviceTimeout : error_number::kDeviceUnavailable;
  throw system_failure(number, last_error, "connect", name);
}

// The system write of the port: send() without SIGPIPE, waiting for room
// within the progress timeout.
class SocketWriter final : public ByteSink {
 public:
  SocketWriter(int fd, const WaitSettings& waits, const std::string& name)
      : fd_(fd), waits_(waits), name_(name) {}

  void write_all(std::string_view bytes) override {
    StallWatch watch(waits_, "write", name_);
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(sent));
        watch.progress();
        continue;
      }
      const int error = sent < 0 ? errno : EAGAIN;
      if (error == EINTR) {
        throw_if_terminated();
      } else if (error == EAGAIN || error == EWOULDBLOCK) {
        wait_for_room(watch);
      } else {
        throw failure(error, "write");
      }
    }
  }

  // One pass that never waits; never throws.
  void write_without_waiting(std::string_view bytes) noexcept {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(sent));
      } else if (sent < 0 && errno == EINTR && pending_termination() == 0) {
        continue;
      } else {
        return;
      }
    }
  }

  SystemFailure failure(int sys_errno, std::string_view what) const {
    // A connection that is no longer there was closed by the printer.
    const int number = sys_errno == ENOTCONN ? error_number::kDeviceIoError
                                             : error_number_for(sys_errno, Subject::NetworkPort);
    return system_failure(number, sys_errno, what, name_);
  }

 private:
  void wait_for_room(StallWatch& watch) {
    const milliseconds budget = watch.wait_budget();
    const short events = peer_sending_ ? POLLOUT | POLLIN : POLLOUT;
    pollfd target{fd_, events, 0};
    if (::poll(&target, 1, poll_milliseconds(budget)) > 0 && (target.revents & POLLIN) != 0) {
      peer_sending_ = drop_incoming(fd_);
    }
    // An error or a hang-up shows in the next send, with its errno.
  }

  int fd_;
  const WaitSettings& waits_;
  const std::string& name_;
  bool peer_sending_ = true;
};

class SocketPort final : public Port {
 public:
  SocketPort(UniqueFd fd, std::string name, WaitSettings waits, SocketTimeouts timeouts)
      : fd_(std::move(fd)),
        name_(std::move(name)),
        waits_(std::move(waits)),
        timeouts_(timeouts),
        writer_(fd_.get(), waits_, name_),
        gatherer_(writer_) {}
  ~SocketPort() override { cancel(); }

  SocketPort(const SocketPort&) = delete;
  SocketPort& operator=(const SocketPort&) = delete;

  void write(std::string_view bytes) override {
    require_open();
    gatherer_.write(bytes);
  }

  void flush() override {
    require_open();
    gatherer_.flush();
  }

  void finish() override {
    require_open();
    gatherer_.flush();
    if (::shutdown(fd_.get(), SHUT_WR) != 0) throw writer_.failure(errno, "shut down");
    wait_for_close();
    fd_.reset();
  }

  void cancel() noexcept override {
    if (!fd_) return;
    writer_.write_without_waiting(gatherer_.held());
    gatherer_.drop();
    fd_.reset();
  }

 private:
  void require_open() const {
    if (!fd_) throw system_failure(error_number::kSystemErrorBase + EBADF, EBADF, "write", name_);
  }

  // The printer closes the connection once it has read the whole job. Until
  // then it may still hold bytes it has not acknowledged: those must make
  // progress within the progress timeout. Once it has acknowledged every
  // byte it has the job, and a printer that keeps the connection open is
  // left after the close timeout.
  void wait_for_close() {
    bool announced = false;
    const WaitSettings quiet{waits_.progress_timeout, {}};
    StallWatch watch(quiet, "drain", name_, "no bytes taken");
    int last_queued = -1;
    Clock::time_point all_taken_since{};
    for (;;) {
      char discard[4096];
      const ssize_t got = ::recv(fd_.get(), discard, sizeof discard, MSG_DONTWAIT);
      if (got == 0) return;
      if (got > 0) continue;
      if (errno == EINTR) {
        throw_if_terminated();
        continue;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK) throw writer_.failure(errno, "drain");

      if (!announced && waits_.before_block) waits_.before_block();
      announced = true;
      int queued = 0;
      if (::ioctl(fd_.get(), SIOCOUTQ, &queued) != 0) queued = 0;
      milliseconds budget;
      if (queued > 0) {
        if (last_queued >= 0 && queued < last_queued) watch.progress();
        last_queued = queued;
        all_taken_since = {};
        budget = watch.wait_budget();
      } else {
        throw_if_terminated();
        const Clock::time_point now = Clock::now();
        if (all_taken_since == Clock::time_point{}) all_taken_since = now;
        const auto waited = std::chrono::duration_cast<milliseconds>(now - all_taken_since);
        if (waited >= timeouts_.close) return;
        budget = timeouts_.close - waited;
      }
      pollfd target{fd_.get(), POLLIN, 0};
      ::poll(&target, 1, poll_milliseconds(budget));
    }
  }

  UniqueFd fd_;
  std::string name_;
  WaitSettings waits_;
  SocketTimeouts timeouts_;
  SocketWriter writer_;
  OutputGatherer gatherer_;
};

}  // namespace

std::optional<SocketAddress> parse_socket_address(std::string_view text) {
  if (text.ends_with('/')) text.remove_suffix(1);
  SocketAddress address;
  std::string_view host = text;
  std::string_view port;
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else if (const auto colon = text.find(':');
             colon != std::string_view::npos &&
             text.find(':', colon + 1) == std::string_view::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) return std::nullopt;
  }
  if (host.empty() || host.find_first_of("/[] ") != std::string_view::npos) return std::nullopt;
  if (!port.empty() && !is_port_number(port)) return std::nullopt;
  address.host = std::string(host);
  if (!port.empty()) address.port = std::string(port);
  return address;
}

std::unique_ptr<Port> open_socket_port(std::string_view address, const WaitSettings& waits,
                                       const SocketTimeouts& timeouts) {
  std::string name = "socket://" + std::string(address);
  const std::optional<SocketAddress> parsed = parse_socket_address(address);
  if (!parsed) {
    throw SystemFailure{error_number::kDeviceUnavailable, 0,
                        name + ": no printer address (give socket://HOST[:PORT])"};
  }
  UniqueFd fd = connect_to(*parsed, name, waits, timeouts.connect);
  throw_if_terminated();
  return std::make_unique<SocketPort>(std::move(fd), std::move(name), waits, timeouts);
}

}  // namespace tolvern
