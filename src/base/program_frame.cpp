#include "base/program_frame.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <string>

#include "base/status_numbers.h"
#include "base/system_names.h"

namespace tolvern {

int usage_failure(std::ostream& errors, std::string_view program, std::string_view message) {
  errors << program << ": " << display_bytes(message) << "\nTry '" << program << " --help'.\n";
  errors.flush();
  return exit_status::kUsage;
}

namespace {

void keep_standard_descriptors_taken() noexcept {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor: this one, as the ones below
    // it are taken by now. Kept open for the whole run, on purpose.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

int write_failure(std::ostream& errors, std::string_view who, int reason, int status) {
  errors << who << ": standard output: cannot write";
  if (reason != 0) errors << ": " << std::strerror(reason);
  errors << '\n';
  errors.flush();
  return status == exit_status::kSuccess ? exit_status::kRunError : status;
}

}  // namespace

int show_text(std::ostream& errors, std::string_view who, std::string_view text) {
  std::cout.flush();
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return exit_status::kSuccess;
  }
  const int reason = errno;
  // Said here with its reason: the close at the end need not say it again.
  std::clearerr(stdout);
  return write_failure(errors, who, reason, exit_status::kSuccess);
}

int close_standard_output(std::ostream& errors, std::string_view who, int status) {
  // The iostream writes through stdio: a write that failed earlier leaves
  // its mark on both, its reason long gone; one that fails now tells why.
  errno = 0;
  bool failed = !std::cout.flush();
  int reason = failed ? errno : 0;
  if (std::fflush(stdout) != 0) {
    failed = true;
    if (reason == 0) reason = errno;
  }
  failed = failed || std::ferror(stdout) != 0;
  // The descriptor itself: a file system may report a failed write only on
  // its close. stdio's stream stays open with nothing in its buffer, so a
  // flush at exit writes nothing.
  if (::close(STDOUT_FILENO) != 0 && errno != EINTR && (errno != EBADF || failed)) {
    failed = true;
    if (reason == 0) reason = errno;
  }
  return failed ? write_failure(errors, who, reason, status) : status;
}

int program_main(std::string_view who, int argc, char** argv, int (*run)(int argc, char** argv)) {
  keep_standard_descriptors_taken();
  std::setlocale(LC_ALL, "");
  const int status = run(argc, argv);
  return close_standard_output(std::cerr, who, status);
}

}  // namespace tolvern
