#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "platform/unique_fd.h"

namespace tolvern::testing {

// A printer listening on the loopback address: it takes one connection and
// serves it as the test says, on a thread of its own, then closes it.
class Receiver {
 public:
  explicit Receiver(int family = AF_INET) : family_(family) {
    listener_ = UniqueFd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener_) return;
    sockaddr_storage address{};
    socklen_t size = 0;
    if (family == AF_INET6) {
      auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
      in6.sin6_family = AF_INET6;
      in6.sin6_addr = in6addr_loopback;
      size = sizeof in6;
    } else {
      auto& in = reinterpret_cast<sockaddr_in&>(address);
      in.sin_family = AF_INET;
      in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      size = sizeof in;
    }
    if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_.get(), 4) != 0 ||
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      listener_.reset();
      return;
    }
    port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                     : reinterpret_cast<sockaddr_in&>(address).sin_port);
  }

  ~Receiver() {
    release();
    if (thread_.joinable()) thread_.join();
  }

  bool listening() const { return static_cast<bool>(listener_); }

  std::string address() const {
    const std::string host = family_ == AF_INET6 ? "[::1]" : "127.0.0.1";
    return host + ":" + std::to_string(port_);
  }

  // A port that never connects leaves the printer waiting 10 s at most.
  void serve(std::function<void(int connection)> action) {
    thread_ = std::thread([this, action = std::move(action)] {
      pollfd incoming{listener_.get(), POLLIN, 0};
      if (::poll(&incoming, 1, 10'000) <= 0) return;
      const UniqueFd connection(::accept(listener_.get(), nullptr, nullptr));
      if (connection) action(connection.get());
      closed_ = true;
    });
  }

  // Every connection, one after the other, until released.
  void serve_all(std::function<void(int connection)> action) {
    thread_ = std::thread([this, action = std::move(action)] {
      while (!released_) {
        pollfd incoming{listener_.get(), POLLIN, 0};
        if (::poll(&incoming, 1, 50) <= 0) continue;
        const UniqueFd connection(::accept(listener_.get(), nullptr, nullptr));
        if (connection) action(connection.get());
      }
      closed_ = true;
    });
  }

  // A connection served by `hold_until_released` is closed after this.
  void release() {
    if (!released_.exchange(true)) release_.set_value();
  }
  void hold_until_released() { release_.get_future().wait(); }

  // What the printer read, once its connection is done.
  std::string received() {
    if (thread_.joinable()) thread_.join();
    return bytes;
  }
  bool closed() const { return closed_; }

  // Where the serving function keeps what it read.
  std::string bytes;

 private:
  int family_;
  UniqueFd listener_;
  unsigned port_ = 0;
  std::thread thread_;
  std::promise<void> release_;
  std::atomic<bool> released_{false};
  std::atomic<bool> closed_{false};
};

// A loopback port that is bound but not listening: connections to it are
// refused, and nothing else can take it while the socket is held.
struct ClosedPort {
  UniqueFd socket;
  std::string address;
};

inline ClosedPort closed_port() {
  ClosedPort closed{UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), {}};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(closed.socket.get(), reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(closed.socket.get(), reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    closed.address = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  }
  return closed;
}

}  // namespace tolvern::testing
