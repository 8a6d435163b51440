#include "platform/port_opener_posix.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "base/system_names.h"
#include "base/termination.h"
#include "platform/cups_port.h"
#include "platform/device_setup.h"
#include "platform/error_numbers.h"
#include "platform/fd_port.h"
#include "platform/port_names.h"
#include "platform/serial_settings.h"
#include "platform/socket_port.h"
#include "platform/system_error.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kReaderPoll{20};
// The print system's default is asked before anything is shown.
constexpr milliseconds kDefaultDestinationTimeout{5'000};

[[noreturn]] void fail_open(int sys_errno, Subject subject, const std::string& path) {
  throw system_failure(open_error_number(sys_errno, subject, path), sys_errno, "open", path);
}

FdPortConfig config_for(const std::string& path, Subject subject, const WaitSettings& waits) {
  FdPortConfig config;
  config.name = path;
  config.subject = subject;
  config.waits = waits;
  return config;
}

// A printer device's EIO means little by itself; its status tells paper out,
// off line and a printer error apart.
FailureMapper printer_failure(int fd, const std::string& path) {
  return [fd, path](int sys_errno) {
    int number = error_number_for(sys_errno, Subject::DevicePort);
    if (sys_errno == EIO) {
      if (const int refined = printer_status_error(fd); refined != 0) number = refined;
    }
    return system_failure(number, sys_errno, "write", path);
  };
}

// Opens a device for writing, and for reading too when the printer is to
// be heard and the device lets this user read it. Returns whether it reads.
UniqueFd open_device_file(const std::string& path, bool serial, bool hear, bool& reads) {
  constexpr int kFlags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  reads = serial || hear;
  UniqueFd fd(::open(path.c_str(), (reads ? O_RDWR : O_WRONLY) | kFlags));
  if (!fd && !serial && reads && (errno == EACCES || errno == EPERM)) {
    reads = false;
    fd = UniqueFd(::open(path.c_str(), O_WRONLY | kFlags));
  }
  return fd;
}

// Any character device. It is never created: a missing /dev/usb/lp0 must not
// turn into a regular file that swallows the printout. A serial line's
// settings are read before anything is opened, so text that asks for no
// known setting opens nothing. A printer device and a terminal line are
// heard when asked; other devices (/dev/null) have no printer to hear.
std::unique_ptr<Port> open_device(const PortTarget& target, const WaitSettings& waits, bool hear) {
  const std::string& path = target.path;
  std::optional<LineSettings> line;
  if (target.serial) line = require_line_settings(target.settings, path);
  bool reads = false;
  UniqueFd fd = open_device_file(path, target.serial, hear, reads);
  if (!fd) fail_open(errno, Subject::DevicePort, path);
  FdPortConfig config = config_for(path, Subject::DevicePort, waits);
  struct stat info {};
  const bool printer = ::fstat(fd.get(), &info) == 0 && is_printer_device(info);
  if (printer) {
    report_printer_errors(fd.get());
    config.failure = printer_failure(fd.get(), path);
  }
  const bool terminal = ::isatty(fd.get()) != 0;
  config.hears_printer = hear && reads && (printer || terminal);
  if (terminal) {
    make_terminal_raw(fd.get(), line.value_or(LineSettings{}), path);
    config.drain = [path](int descriptor, const WaitSettings& port_waits) {
      drain_terminal(descriptor, port_waits, path);
    };
  } else if (line) {
    throw SystemFailure{error_number::kDeviceUnavailable, 0,
                        path + ": line settings given for a device that is no serial line"};
  }
  return std::make_unique<FdPort>(std::move(fd), std::move(config));
}

// A FIFO opens for writing only once something reads it; until then the
// open is retried, within the progress timeout.
std::unique_ptr<Port> open_fifo(const std::string& path, const WaitSettings& waits) {
  StallWatch watch(waits, "open", path, "no reader");
  for (;;) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (fd)
      return std::make_unique<FdPort>(std::move(fd), config_for(path, Subject::DevicePort, waits));
    const int error = errno;
    if (error == EINTR) {
      throw_if_terminated();
    } else if (error == ENXIO) {
      pause_for(std::min(watch.wait_budget(), kReaderPoll));
    } else {
      fail_open(error, Subject::DevicePort, path);
    }
  }
}

UniqueFd connect_local(const sockaddr_un& address, int type) {
  UniqueFd fd(::socket(AF_UNIX, type | SOCK_CLOEXEC, 0));
  if (!fd) return fd;
  while (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINTR) return UniqueFd();
    throw_if_terminated();
  }
  return fd;
}

// A local socket is written as a stream where it is one, else as datagrams.
std::unique_ptr<Port> open_local_socket(const std::string& path, const WaitSettings& waits) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) fail_open(ENAMETOOLONG, Subject::DevicePort, path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  UniqueFd fd = connect_local(address, SOCK_STREAM);
  if (!fd && errno == EPROTOTYPE) fd = connect_local(address, SOCK_DGRAM);
  if (!fd) fail_open(errno, Subject::DevicePort, path);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK);
  return std::make_unique<FdPort>(std::move(fd), config_for(path, Subject::DevicePort, waits));
}

// Whether an open regular file may be emptied for the job: it is empty, or
// it already holds a print stream (its first byte is ESC). Anything else is
// most likely a text file named by mistake.
bool holds_nothing_or_a_print_stream(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return true;
  char first = 0;
  ssize_t got = 0;
  while ((got = ::pread(fd, &first, 1, 0)) < 0 && errno == EINTR) {
  }
  return got == 1 && first == '\x1b';
}

// A file port. It is created when missing; an existing file is emptied only
// when it holds nothing or a print stream, unless the user asked for it to be
// replaced. The test is made on the open file, so what is tested is what is
// emptied.
std::unique_ptr<Port> open_file(const std::string& path, bool replace, const WaitSettings& waits) {
  constexpr int kFlags = O_CREAT | O_NOCTTY | O_CLOEXEC;
  UniqueFd fd;
  if (replace) {
    fd = UniqueFd(::open(path.c_str(), O_WRONLY | O_TRUNC | kFlags, 0666));
  } else {
    fd = UniqueFd(::open(path.c_str(), O_RDWR | kFlags, 0666));
    // A file the user may write but not read: only an empty one can be told apart.
    if (!fd && errno == EACCES) fd = UniqueFd(::open(path.c_str(), O_WRONLY | kFlags, 0666));
  }
  if (!fd) fail_open(errno, Subject::FilePort, path);
  if (!replace) {
    if (!holds_nothing_or_a_print_stream(fd.get())) {
      throw SystemFailure{error_number::kNotAPrintFile, 0, {}};
    }
    if (::ftruncate(fd.get(), 0) != 0) fail_open(errno, Subject::FilePort, path);
  }
  return std::make_unique<FdPort>(std::move(fd), config_for(path, Subject::FilePort, waits));
}

// Standard output, as the shell opened it (a file it emptied or appends to,
// a pipe): written through a copy of the descriptor, so the end of the job
// closes the copy alone.
std::unique_ptr<Port> open_standard_output(const WaitSettings& waits) {
  static const std::string kName = "standard output";
  UniqueFd fd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
  if (!fd) fail_open(errno, Subject::DevicePort, kName);
  struct stat info {};
  const bool file = ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
  return std::make_unique<FdPort>(
      std::move(fd), config_for(kName, file ? Subject::FilePort : Subject::DevicePort, waits));
}

// Nothing is created under /dev, nor through a dangling link into it: such a
// path names a device that is not there.
bool names_a_missing_device(const std::string& path) {
  if (path.starts_with("/dev/")) return true;
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  std::string target(4096, '\0');
  const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
  return length > 0 && target.substr(0, static_cast<std::size_t>(length)).starts_with("/dev/");
}

// "/dev/ttyUSB0:19200,N,8,1": a serial line named by its path, with line
// settings after the last colon as a COM port has them. Taken so only when
// the name as a whole names nothing and the part before the colon is a
// character device; anything else stays a path.
std::optional<PortTarget> device_with_line_settings(const std::string& path) {
  const auto colon = path.find_last_of(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  PortTarget target;
  target.kind = PortKind::Device;
  target.path = path.substr(0, colon);
  struct stat info {};
  if (::stat(target.path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return std::nullopt;
  target.serial = true;
  target.settings = path.substr(colon + 1);
  return target;
}

// What is at the path decides how it is opened.
std::unique_ptr<Port> open_path(const PortTarget& target, bool replace, const WaitSettings& waits,
                                bool hear) {
  const std::string& path = target.path;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISCHR(info.st_mode)) return open_device(target, waits, hear);
    if (S_ISFIFO(info.st_mode)) return open_fifo(path, waits);
    if (S_ISSOCK(info.st_mode)) return open_local_socket(path, waits);
  } else if (errno == ENOENT) {
    if (const auto line = device_with_line_settings(path)) return open_device(*line, waits, hear);
    if (names_a_missing_device(path)) fail_open(ENOENT, Subject::DevicePort, path);
  }
  return open_file(path, replace, waits);
}

JobName job_name_of(const PortRequest& request) {
  JobName name{request.job_name, std::nullopt};
  if (request.title) name.title = *request.title;
  return name;
}

}  // namespace

SystemPortOpener::SystemPortOpener(milliseconds progress_timeout)
    : progress_timeout_(progress_timeout) {}

SystemPortOpener::SystemPortOpener(milliseconds progress_timeout, PortNameContext names)
    : progress_timeout_(progress_timeout), names_(std::move(names)) {}

std::optional<std::string> SystemPortOpener::default_destination() {
  WaitSettings waits;
  waits.progress_timeout = std::min(progress_timeout_, kDefaultDestinationTimeout);
  return cups_default_destination(waits);
}

std::unique_ptr<Port> SystemPortOpener::open(const PortRequest& request) {
  WaitSettings waits;
  waits.progress_timeout = progress_timeout_;
  waits.before_block = request.before_block;
  waits.tell = request.tell;
  waits.notice = request.notice;
  waits.cancel_requested = request.cancel_requested;
  const auto tell = [&](std::string_view words) {
    if (request.tell)
      request.tell("port " + std::string(request.name) + " is " + std::string(words));
  };
  if (is_standard_output(request.name)) {
    tell("standard output");
    return open_standard_output(waits);
  }
  if (request.output_file) {
    PortTarget path;
    path.path = system_name(request.name);
    tell("the output file " + path.path);
    return open_path(path, true, waits, request.hear_printer);
  }
  const PortTarget target =
      names_ ? resolve_port_name(request.name, *names_) : resolve_port_name(request.name);
  tell(describe_port(target));
  switch (target.kind) {
    case PortKind::Path:
      return open_path(target, false, waits, request.hear_printer);
    case PortKind::Device:
      return open_device(target, waits, request.hear_printer);
    case PortKind::Socket:
      return open_socket_port(target.address, waits, {}, request.hear_printer);
    case PortKind::Cups:
      return open_cups_queue(target.address, job_name_of(request), waits);
    case PortKind::Ipp:
      return open_ipp_printer(target.address, job_name_of(request), waits);
    case PortKind::Unavailable:
      break;
  }
  throw SystemFailure{error_number::kDeviceUnavailable, 0, target.detail};
}

}  // namespace tolvern
