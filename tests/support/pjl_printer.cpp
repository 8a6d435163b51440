// pjl_printer: a PCL printer that speaks PJL, for end-to-end tests, on a
// loopback TCP port (as a network printer on port 9100) or on a
// pseudo-terminal (standing in for a USB printer device or a serial line).
//
//   pjl_printer (--port-file FILE | --pty-file FILE) --out FILE [--mode MODE]
//               [--interpreter GPCL6] [--log FILE] [--hold-after-page FILE]
//               [--end-delay MS] [--timeout SECONDS]
//
// It answers as HP's PJL reference describes a LaserJet: after the
// universal exit it reads PJL lines up to ENTER LANGUAGE; "@PJL USTATUS
// JOB=ON" makes it report a job's START (when the JOB line comes, or at once
// for the job it is in) and its END once the EOJ line has come, with the
// job's NAME, the PAGES printed and the RESULT; "USTATUS PAGE=ON" makes it
// report each page; "INFO PAGECOUNT" is answered with its page counter
// (1000 at the start). Messages end with CR LF lines and a form feed. The
// pages are those of the PCL it received, counted by the interpreter when
// one is given (gpcl6, its txtwrite device), else by the form feeds.
//
// Modes, as printers behave:
//   normal             as above
//   cancel             the job is cancelled at the panel after its first
//                      page: RESULT=USER_CANCELED
//   result=WORD        the job ends with RESULT=WORD
//   silent             a PJL printer that never answers (its status off)
//   close-on-shutdown  as normal, but its END comes --end-delay ms (500)
//                      after the EOJ line, and it closes the connection as
//                      soon as the computer shuts its sending side
//   other-job-first    another job's START, PAGE and END come before this
//                      job's reports
//   no-pjl             a printer without PJL: it reads everything and says
//                      nothing (it would print the PJL lines as text)
//
// With --hold-after-page FILE it reports the first page, then waits until
// FILE exists before it reports the rest. What it read is written to the
// out file (which appears whole) when the connection ends, or on the
// pseudo-terminal once nothing more has come for a moment; what it sent is
// appended to the log. It gives up after the timeout (60 s) with status 2.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "peer_files.h"

namespace {

using support::fail;
using support::write_whole;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::string_view kUel = "\x1b%-12345X";

struct Options {
  std::string port_file;
  std::string pty_file;
  std::string out;
  std::string mode = "normal";
  std::string interpreter;
  std::string log;
  std::string hold_file;
  int end_delay_ms = 500;
  int timeout_seconds = 60;
};

[[noreturn]] void usage() {
  std::cerr << "usage: pjl_printer (--port-file FILE | --pty-file FILE) --out FILE [--mode MODE]\n"
               "                   [--interpreter GPCL6] [--log FILE] [--hold-after-page FILE]\n"
               "                   [--end-delay MS] [--timeout SECONDS]\n";
  std::exit(64);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (i + 1 >= argc) usage();
    const std::string value = argv[++i];
    if (word == "--port-file") {
      options.port_file = value;
    } else if (word == "--pty-file") {
      options.pty_file = value;
    } else if (word == "--out") {
      options.out = value;
    } else if (word == "--mode") {
      options.mode = value;
    } else if (word == "--interpreter") {
      options.interpreter = value;
    } else if (word == "--log") {
      options.log = value;
    } else if (word == "--hold-after-page") {
      options.hold_file = value;
    } else if (word == "--end-delay") {
      options.end_delay_ms = std::stoi(value);
    } else if (word == "--timeout") {
      options.timeout_seconds = std::stoi(value);
    } else {
      usage();
    }
  }
  if (options.port_file.empty() == options.pty_file.empty() || options.out.empty()) usage();
  return options;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The value of NAME="..." in a PJL line, without its quotes.
std::string quoted_option(std::string_view line, std::string_view key) {
  const std::string upper_line = upper(line);
  const auto at = upper_line.find(std::string(key) + "=");
  if (at == std::string::npos) return {};
  std::string_view rest = line.substr(at + key.size() + 1);
  if (rest.empty() || rest.front() != '"') return {};
  rest.remove_prefix(1);
  return std::string(rest.substr(0, rest.find('"')));
}

// The words of a PJL line after "@PJL", upper-cased, blanks gone:
// "@PJL USTATUS JOB = ON" reads "USTATUSJOB=ON".
std::string squeezed(std::string_view line) {
  std::string out;
  for (const char c : upper(line.substr(4))) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  }
  return out;
}

// The pages of a PCL stream: the interpreter's, else one per form feed.
std::int64_t count_pages(const std::string& pcl, const std::string& interpreter) {
  if (!interpreter.empty()) {
    char pattern[] = "/tmp/pjl-printer-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) fail("mkdtemp");
    const std::filesystem::path dir(pattern);
    write_whole((dir / "job.pcl").string(), pcl);
    const pid_t child = ::fork();
    if (child == 0) {
      const std::string output = "-sOutputFile=" + (dir / "p-%d.txt").string();
      const std::string input = (dir / "job.pcl").string();
      ::execl(interpreter.c_str(), interpreter.c_str(), "-q", "-dNOPAUSE", "-dBATCH",
              "-sDEVICE=txtwrite", output.c_str(), input.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::int64_t pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().filename().string().starts_with("p-")) ++pages;
    }
    std::filesystem::remove_all(dir);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return pages;
    std::cerr << "pjl_printer: the interpreter failed; counting form feeds\n";
  }
  return std::count(pcl.begin(), pcl.end(), '\f');
}

std::string message(std::string_view first, std::initializer_list<std::string> lines) {
  std::string out(first);
  out += "\r\n";
  for (const std::string& line : lines) out += line + "\r\n";
  return out + "\f";
}

class Printer {
 public:
  explicit Printer(const Options& options) : options_(options) {}

  void take(std::string_view bytes) {
    received_ += bytes;
    if (options_.mode == "no-pjl") return;
    for (const char c : bytes) take_byte(c);
  }

  // Answers due now, in order; also when the hold has been let go.
  std::string due() {
    std::string out;
    const auto now = Clock::now();
    while (!queue_.empty() && queue_.front().at <= now) {
      if (queue_.front().hold && !std::filesystem::exists(options_.hold_file)) break;
      out += queue_.front().bytes;
      queue_.pop_front();
    }
    return out;
  }
  bool answers_left() const { return !queue_.empty(); }
  bool job_ended() const { return job_ended_; }
  const std::string& received() const { return received_; }

 private:
  struct Answer {
    std::string bytes;
    Clock::time_point at;
    bool hold = false;  // sent once the hold file exists
  };

  void send(std::string bytes, milliseconds after = milliseconds(0), bool hold = false) {
    if (options_.mode == "silent") return;
    Clock::time_point at = Clock::now() + after;
    if (!queue_.empty()) at = std::max(at, queue_.back().at);
    queue_.push_back({std::move(bytes), at, hold});
  }

  void take_byte(char c) {
    switch (state_) {
      case State::Pcl:
        pcl_ += c;
        if (pcl_.ends_with(kUel)) {
          pcl_.resize(pcl_.size() - kUel.size());
          if (in_job_) job_pcl_ += pcl_;
          pcl_.clear();
          state_ = State::PjlLineStart;
          line_.clear();
        }
        return;
      case State::PjlLineStart:
      case State::PjlLine:
        line_ += c;
        if (state_ == State::PjlLineStart && line_.size() <= 4) {
          if (std::string_view("@PJL").substr(0, line_.size()) != line_) {
            // No PJL: the printer's language reads it.
            state_ = State::Pcl;
            const std::string rest = std::move(line_);
            line_.clear();
            for (const char r : rest) take_byte(r);
            return;
          }
          if (line_.size() == 4) state_ = State::PjlLine;
          return;
        }
        if (c == '\n') {
          const std::string line = std::move(line_);
          line_.clear();
          state_ = State::PjlLineStart;
          command(line);
        }
        return;
    }
  }

  void command(const std::string& line) {
    const std::string words = squeezed(line);
    if (words.starts_with("JOB")) {
      in_job_ = true;
      job_name_ = quoted_option(line, "NAME");
      job_pcl_.clear();
      start_sent_ = false;
      if (job_status_) start();
    } else if (words == "USTATUSJOB=ON") {
      job_status_ = true;
      if (in_job_ && !start_sent_) start();
    } else if (words == "USTATUSPAGE=ON") {
      page_status_ = true;
    } else if (words == "INFOPAGECOUNT") {
      send(message("@PJL INFO PAGECOUNT", {std::to_string(counter_)}));
    } else if (words.starts_with("ENTERLANGUAGE")) {
      state_ = State::Pcl;
    } else if (words.starts_with("EOJ")) {
      end_job(quoted_option(line, "NAME"));
    }
  }

  void start() {
    start_sent_ = true;
    if (options_.mode == "other-job-first") {
      send(message("@PJL USTATUS JOB", {"START", "NAME=\"report.txt\""}));
      send(message("@PJL USTATUS PAGE", {"7"}));
      send(message("@PJL USTATUS JOB", {"END", "NAME=\"report.txt\"", "PAGES=7", "RESULT=OK"}));
    }
    send(message("@PJL USTATUS JOB", {"START", "NAME=\"" + job_name_ + "\""}));
  }

  void end_job(const std::string& name) {
    if (!in_job_) return;
    in_job_ = false;
    job_ended_ = true;
    if (!job_status_) return;
    const std::int64_t pages = count_pages(job_pcl_, options_.interpreter);
    std::string result = "OK";
    std::int64_t printed = pages;
    if (options_.mode == "cancel") {
      result = "USER_CANCELED";
      printed = std::min<std::int64_t>(pages, 1);
    } else if (options_.mode.starts_with("result=")) {
      result = options_.mode.substr(7);
    }
    for (std::int64_t page = 1; page <= printed && page_status_; ++page) {
      send(message("@PJL USTATUS PAGE", {std::to_string(page)}), milliseconds(50),
           page > 1 && !options_.hold_file.empty());
    }
    counter_ += printed;
    const milliseconds delay(options_.mode == "close-on-shutdown" ? options_.end_delay_ms : 50);
    send(message("@PJL USTATUS JOB", {"END", "NAME=\"" + name + "\"",
                                      "PAGES=" + std::to_string(printed), "RESULT=" + result}),
         delay, printed > 1 && !options_.hold_file.empty());
  }

  enum class State { Pcl, PjlLineStart, PjlLine };

  const Options& options_;
  State state_ = State::Pcl;
  std::string received_;
  std::string pcl_;
  std::string line_;
  std::string job_pcl_;
  std::string job_name_;
  bool in_job_ = false;
  bool job_ended_ = false;
  bool job_status_ = false;
  bool page_status_ = false;
  bool start_sent_ = false;
  std::int64_t counter_ = 1000;
  std::deque<Answer> queue_;
};

void append_log(const Options& options, const std::string& sent) {
  if (options.log.empty() || sent.empty()) return;
  std::ofstream(options.log, std::ios::binary | std::ios::app)
      .write(sent.data(), static_cast<std::streamsize>(sent.size()));
}

// Writes all of `bytes` to a descriptor that may be non-blocking.
bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::write(fd, bytes.data(), bytes.size());
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno == EAGAIN) {
      pollfd room{fd, POLLOUT, 0};
      ::poll(&room, 1, 100);
    } else {
      return false;
    }
  }
  return true;
}

int serve_connection(const Options& options, int fd, Clock::time_point deadline) {
  Printer printer(options);
  bool reading = true;
  char buffer[65536];
  while (Clock::now() < deadline) {
    const std::string answers = printer.due();
    if (!answers.empty()) {
      if (!send_all(fd, answers)) break;
      append_log(options, answers);
    }
    if (!reading && !printer.answers_left()) break;
    pollfd ready{fd, static_cast<short>(reading ? POLLIN : 0), 0};
    ::poll(&ready, 1, 20);
    if (!reading || (ready.revents & (POLLIN | POLLHUP)) == 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      printer.take(std::string_view(buffer, static_cast<std::size_t>(got)));
      continue;
    }
    // The computer has shut its sending side (or gone).
    reading = false;
    if (options.mode == "close-on-shutdown") break;
  }
  ::close(fd);
  write_whole(options.out, printer.received());
  if (Clock::now() >= deadline) {
    std::cerr << "pjl_printer: the connection did not end in time\n";
    return 2;
  }
  return 0;
}

int serve_tcp(const Options& options, Clock::time_point deadline) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) fail("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0) fail("bind");
  if (::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    fail("getsockname");
  }
  if (::listen(listener, 1) != 0) fail("listen");
  write_whole(options.port_file, std::to_string(ntohs(address.sin_port)) + "\n");
  pollfd incoming{listener, POLLIN, 0};
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  if (::poll(&incoming, 1, static_cast<int>(left.count())) <= 0) {
    std::cerr << "pjl_printer: nobody connected\n";
    return 2;
  }
  const int connection = ::accept(listener, nullptr, nullptr);
  if (connection < 0) fail("accept");
  return serve_connection(options, connection, deadline);
}

// The pseudo-terminal's slave side stays open here, so the line keeps its
// settings and never hangs up when the program closes it; the printer goes
// on until it is stopped or the timeout has passed.
int serve_pty(const Options& options, Clock::time_point deadline) {
  const auto [master, slave, slave_path] = support::open_pty();
  termios mode{};
  ::tcgetattr(slave, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(slave, TCSANOW, &mode);
  write_whole(options.pty_file, slave_path + "\n");

  Printer printer(options);
  std::size_t saved = 0;
  Clock::time_point last_byte = Clock::now();
  char buffer[65536];
  while (Clock::now() < deadline) {
    const std::string answers = printer.due();
    if (!answers.empty()) {
      send_all(master, answers);
      append_log(options, answers);
    }
    pollfd ready{master, POLLIN, 0};
    ::poll(&ready, 1, 20);
    if ((ready.revents & POLLIN) != 0) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got > 0) {
        printer.take(std::string_view(buffer, static_cast<std::size_t>(got)));
        last_byte = Clock::now();
        continue;
      }
    }
    if (printer.received().size() > saved && Clock::now() - last_byte > milliseconds(300)) {
      write_whole(options.out, printer.received());
      saved = printer.received().size();
    }
  }
  ::close(slave);
  ::close(master);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  const auto deadline = Clock::now() + std::chrono::seconds(options.timeout_seconds);
  return options.pty_file.empty() ? serve_tcp(options, deadline) : serve_pty(options, deadline);
}
