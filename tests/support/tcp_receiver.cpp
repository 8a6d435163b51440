// tcp_receiver: a raw TCP printer on 127.0.0.1 for end-to-end tests.
//
//   tcp_receiver --free-port
//       prints a loopback port that nothing listens on, and ends;
//   tcp_receiver --port-file FILE --out FILE [--close-after N | --stall-after N]
//                [--timeout SECONDS] [--port N]
//       listens on a free loopback port (or on port N: a printer that comes
//       back where it was), writes its number to the port file
//       (the file appears whole once the port listens), takes one connection
//       and writes what it read to the out file when the connection ends.
//       With --close-after it closes after N bytes, leaving the rest unread
//       as a printer that fails in the middle of a job. With --stall-after it
//       reads nothing more after N bytes and keeps the connection, as a
//       printer that has stopped taking bytes. It gives up after the
//       timeout (30 s) with status 2, so a test never hangs on it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "peer_files.h"

namespace {

using support::fail;
using support::write_whole;

struct Options {
  bool free_port = false;
  std::string port_file;
  std::string out;
  std::optional<std::size_t> close_after;
  std::optional<std::size_t> stall_after;
  int timeout_seconds = 30;
  unsigned port = 0;  // 0: a free one
};

[[noreturn]] void usage() {
  std::cerr << "usage: tcp_receiver --free-port\n"
               "       tcp_receiver --port-file FILE --out FILE [--close-after N | "
               "--stall-after N] [--timeout SECONDS] [--port N]\n";
  std::exit(64);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    if (word == "--free-port") {
      options.free_port = true;
    } else if (word == "--port-file") {
      options.port_file = value();
    } else if (word == "--out") {
      options.out = value();
    } else if (word == "--close-after") {
      options.close_after = std::stoul(value());
    } else if (word == "--stall-after") {
      options.stall_after = std::stoul(value());
    } else if (word == "--timeout") {
      options.timeout_seconds = std::stoi(value());
    } else if (word == "--port") {
      options.port = static_cast<unsigned>(std::stoul(value()));
    } else {
      usage();
    }
  }
  if (!options.free_port && (options.port_file.empty() || options.out.empty())) usage();
  return options;
}

// A socket bound to a loopback port (a free one for 0); returns its number.
unsigned bind_loopback(int fd, unsigned port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const int reuse = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) fail("bind");
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) fail("getsockname");
  return ntohs(address.sin_port);
}

bool wait_readable(int fd, std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  pollfd ready{fd, POLLIN, 0};
  return ::poll(&ready, 1, static_cast<int>(left.count())) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) fail("socket");
  const unsigned port = bind_loopback(listener, options.port);
  if (options.free_port) {
    std::cout << port << "\n";
    return 0;
  }
  if (::listen(listener, 1) != 0) fail("listen");
  write_whole(options.port_file, std::to_string(port) + "\n");

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  if (!wait_readable(listener, deadline)) {
    std::cerr << "tcp_receiver: nobody connected\n";
    return 2;
  }
  const int connection = ::accept(listener, nullptr, nullptr);
  if (connection < 0) fail("accept");
  std::string received;
  char buffer[65536];
  for (;;) {
    std::size_t want = sizeof buffer;
    if (options.close_after) {
      if (received.size() >= *options.close_after) break;
      want = std::min(want, *options.close_after - received.size());
    }
    if (options.stall_after) {
      if (received.size() >= *options.stall_after) {
        std::this_thread::sleep_until(deadline);
        std::cerr << "tcp_receiver: stalled until the timeout\n";
        write_whole(options.out, received);
        return 2;
      }
      want = std::min(want, *options.stall_after - received.size());
    }
    if (!wait_readable(connection, deadline)) {
      std::cerr << "tcp_receiver: the connection did not end in time\n";
      write_whole(options.out, received);
      return 2;
    }
    const ssize_t got = ::read(connection, buffer, want);
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(connection);
  write_whole(options.out, received);
  return 0;
}
