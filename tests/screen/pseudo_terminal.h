#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace tolvern::testing {

// A real terminal for a console to take over: the program side is `input()`
// and `output()`, the user side types bytes in and has everything the
// program wrote collected by a reader thread (a terminal whose output nobody
// reads would block the program once its buffer fills).
class PseudoTerminal {
 public:
  explicit PseudoTerminal(int rows = 25, int columns = 80) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("cannot open the pseudo-terminal");
    set_size(rows, columns);
    input_ = ::fdopen(::dup(slave_), "r");
    output_ = ::fdopen(::dup(slave_), "w");
    reader_ = std::thread([this] { collect(); });
  }

  ~PseudoTerminal() {
    std::fclose(input_);
    std::fclose(output_);
    ::close(slave_);  // the last program side closed: the reader sees the end
    reader_.join();
    ::close(master_);
  }

  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  std::FILE* input() const { return input_; }
  std::FILE* output() const { return output_; }

  void type(std::string_view bytes) const {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("cannot type into the pseudo-terminal");
    }
  }

  void set_size(int rows, int columns) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  termios modes() const {
    termios modes{};
    ::tcgetattr(slave_, &modes);
    return modes;
  }

  std::string written() const {
    std::lock_guard lock(mutex_);
    return written_;
  }

  // Waits (up to a generous limit) until what the program wrote from `from`
  // on holds `text`; returns whether it came.
  bool wait_for(std::string_view text, std::size_t from = 0) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (from <= written_.size() && written_.find(text, from) != std::string::npos) return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  void collect() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      std::lock_guard lock(mutex_);
      written_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::string written_;
};

}  // namespace tolvern::testing
