// pty_reader: a serial printer for end-to-end tests, on a pseudo-terminal.
//
//   pty_reader --path-file FILE --out FILE --bytes N [--timeout SECONDS]
//
// Opens a pseudo-terminal, holds its slave side open (so the line keeps the
// settings a program gives it after that program has closed it), writes the
// slave's path to the path file, and reads the master side until N bytes
// have come or the timeout (30 s) has passed. What it read is then written
// to the out file (which appears whole), and it goes on holding the line
// until it is killed or the timeout has passed, so the test can read the
// line's settings (stty -F PATH).
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "peer_files.h"

namespace {

using support::fail;
using support::write_whole;

struct Options {
  std::string path_file;
  std::string out;
  std::size_t bytes = 0;
  int timeout_seconds = 30;
};

[[noreturn]] void usage() {
  std::cerr << "usage: pty_reader --path-file FILE --out FILE --bytes N [--timeout SECONDS]\n";
  std::exit(64);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (i + 1 >= argc) usage();
    const std::string value = argv[++i];
    if (word == "--path-file") {
      options.path_file = value;
    } else if (word == "--out") {
      options.out = value;
    } else if (word == "--bytes") {
      options.bytes = std::stoul(value);
    } else if (word == "--timeout") {
      options.timeout_seconds = std::stoi(value);
    } else {
      usage();
    }
  }
  if (options.path_file.empty() || options.out.empty()) usage();
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  const auto [master, slave, slave_path] = support::open_pty();
  write_whole(options.path_file, slave_path + "\n");

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  std::string received;
  char buffer[65536];
  while (received.size() < options.bytes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got > 0) received.append(buffer, static_cast<std::size_t>(got));
  }
  write_whole(options.out, received);
  std::this_thread::sleep_until(deadline);
  ::close(slave);
  ::close(master);
  return received.size() >= options.bytes ? 0 : 2;
}
