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
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/termination.h"
#include "platform/error_numbers.h"
#include "platform/fd_port.h"
#include "platform/system_error.h"
#include "platform/unique_fd.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;

bool is_port_number(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= 1 && value <= 65535;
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
    std::string detail = name + ": cannot look up: ";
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
    const int ready = ::poll(&target, 1, first ? 0 : poll_slice(watch.wait_budget()));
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
  WaitSettings connect_waits = waits;
  connect_waits.progress_timeout = timeout;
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

// A connection that is no longer there was closed by the printer.
SystemFailure socket_failure(int sys_errno, std::string_view what, const std::string& name) {
  const int number = sys_errno == ENOTCONN ? error_number::kDeviceIoError
                                           : error_number_for(sys_errno, Subject::NetworkPort);
  return system_failure(number, sys_errno, what, name);
}

// The printer closes the connection once it has read the whole job. Until
// then it may still hold bytes it has not acknowledged: those must make
// progress within the progress timeout. Once it has acknowledged every
// byte it has the job, and a printer that keeps the connection open is
// left after the close timeout.
void wait_for_close(int fd, const WaitSettings& waits, const std::string& name,
                    milliseconds close_timeout) {
  bool announced = false;
  WaitSettings quiet = waits;
  quiet.before_block = {};
  StallWatch watch(quiet, "drain", name, "no bytes taken");
  int last_queued = -1;
  Clock::time_point all_taken_since{};
  for (;;) {
    char discard[4096];
    const ssize_t got = ::recv(fd, discard, sizeof discard, MSG_DONTWAIT);
    if (got == 0) return;
    if (got > 0) continue;
    if (errno == EINTR) {
      throw_if_terminated();
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) throw socket_failure(errno, "drain", name);

    if (!announced && waits.before_block) waits.before_block();
    announced = true;
    int queued = 0;
    if (::ioctl(fd, SIOCOUTQ, &queued) != 0) queued = 0;
    milliseconds budget;
    if (queued > 0) {
      if (last_queued >= 0 && queued < last_queued) watch.progress();
      last_queued = queued;
      all_taken_since = {};
      budget = watch.wait_budget();
    } else {
      throw_if_terminated();
      throw_if_cancelled(waits);
      const Clock::time_point now = waits.now();
      if (all_taken_since == Clock::time_point{}) all_taken_since = now;
      const auto waited = std::chrono::duration_cast<milliseconds>(now - all_taken_since);
      if (waited >= close_timeout) return;
      budget = close_timeout - waited;
    }
    pollfd target{fd, POLLIN, 0};
    ::poll(&target, 1, poll_slice(budget));
  }
}

// Bytes go out with send(), so a printer that has gone away fails the write
// instead of raising SIGPIPE. At the end the sending side is shut and the
// printer's close is waited for.
FdPortConfig socket_config(const std::string& name, const WaitSettings& waits,
                           milliseconds close_timeout, bool wait_for_close_of_printer,
                           bool hear_printer) {
  FdPortConfig config;
  config.name = name;
  config.subject = Subject::NetworkPort;
  config.failure = [name](int sys_errno) { return socket_failure(sys_errno, "write", name); };
  config.drain = [name, close_timeout, wait_for_close_of_printer](int fd,
                                                                  const WaitSettings& port_waits) {
    if (::shutdown(fd, SHUT_WR) != 0) throw socket_failure(errno, "shut down", name);
    if (wait_for_close_of_printer) wait_for_close(fd, port_waits, name, close_timeout);
  };
  config.waits = waits;
  config.call = WriteCall::Send;
  config.hears_printer = hear_printer;
  return config;
}

// CUPS's words for the two states, in any case.
std::optional<bool> yes_or_no(std::string_view word) {
  const std::string lower = ascii_lower(word);
  if (lower.empty() || lower == "true" || lower == "yes" || lower == "on" || lower == "1") {
    return true;
  }
  if (lower == "false" || lower == "no" || lower == "off" || lower == "0") return false;
  return std::nullopt;
}

// Reads one option; the error says what is wrong with its value.
std::optional<std::string> read_uri_option(std::string_view option, SocketAddress& address) {
  const auto equals = option.find('=');
  const std::string_view name = option.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
  const auto refused = [&](std::string_view takes) {
    return "invalid value '" + std::string(value) + "' for " + std::string(name) + " (it takes " +
           std::string(takes) + ")";
  };
  if (name == "contimeout") {
    int seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error != std::errc() || end != value.data() + value.size() || seconds <= 0) {
      return refused("a number of seconds, 1 or more");
    }
    address.connect_timeout = std::chrono::seconds(seconds);
  } else if (name == "waiteof" || name == "waitof") {
    const std::optional<bool> wait = yes_or_no(value);
    if (!wait) return refused("true or false");
    address.wait_for_close = *wait;
  }
  return std::nullopt;
}

std::optional<std::string> read_uri_options(std::string_view options, SocketAddress& address) {
  while (!options.empty()) {
    const auto end = options.find_first_of("&+");
    if (auto error = read_uri_option(options.substr(0, end), address)) return error;
    if (end == std::string_view::npos) break;
    options.remove_prefix(end + 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> socket_options_error(std::string_view text) {
  const auto query = text.find('?');
  if (query == std::string_view::npos) return std::nullopt;
  SocketAddress scratch;
  return read_uri_options(text.substr(query + 1), scratch);
}

std::optional<SocketAddress> parse_socket_address(std::string_view text) {
  SocketAddress address;
  if (const auto query = text.find('?'); query != std::string_view::npos) {
    if (read_uri_options(text.substr(query + 1), address)) return std::nullopt;
    text = text.substr(0, query);
  }
  if (text.ends_with('/')) text.remove_suffix(1);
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
                                       const SocketTimeouts& timeouts, bool hear_printer) {
  std::string name = "socket://" + std::string(address);
  if (auto error = socket_options_error(address)) {
    throw SystemFailure{error_number::kDeviceUnavailable, 0, name + ": " + *error};
  }
  const std::optional<SocketAddress> parsed = parse_socket_address(address);
  if (!parsed) {
    throw SystemFailure{error_number::kDeviceUnavailable, 0,
                        name + ": no printer address (give socket://HOST[:PORT])"};
  }
  UniqueFd fd =
      connect_to(*parsed, name, waits, parsed->connect_timeout.value_or(timeouts.connect));
  throw_if_terminated();
  return std::make_unique<FdPort>(
      std::move(fd),
      socket_config(name, waits, timeouts.close, parsed->wait_for_close, hear_printer));
}

}  // namespace tolvern
