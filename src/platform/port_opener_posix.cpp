#include "platform/port_opener_posix.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/device_setup.h"
#include "platform/error_numbers.h"
#include "platform/fd_port.h"
#include "platform/port_names.h"
#include "platform/system_error.h"
#include "platform/termination.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kReaderPoll{20};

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

// Any character device. It is never created: a missing /dev/usb/lp0 must not
// turn into a regular file that swallows the printout.
std::unique_ptr<Port> open_device(const PortTarget& target, const WaitSettings& waits) {
  const std::string& path = target.path;
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) fail_open(errno, Subject::DevicePort, path);
  FdPortConfig config = config_for(path, Subject::DevicePort, waits);
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && is_printer_device(info)) {
    report_printer_errors(fd.get());
    config.failure = printer_failure(fd.get(), path);
  }
  if (::isatty(fd.get()) != 0) {
    // The line settings of "COMn:..." are not read yet: every line gets 9600 8N1.
    make_terminal_raw(fd.get(), LineSettings{}, path);
    config.drain = [path](int descriptor, const WaitSettings& port_waits) {
      drain_terminal(descriptor, port_waits, path);
    };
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

std::unique_ptr<Port> open_file(const std::string& path, const WaitSettings& waits) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666));
  if (!fd) fail_open(errno, Subject::FilePort, path);
  return std::make_unique<FdPort>(std::move(fd), config_for(path, Subject::FilePort, waits));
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

// What is at the path decides how it is opened.
std::unique_ptr<Port> open_path(const PortTarget& target, const WaitSettings& waits) {
  const std::string& path = target.path;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISCHR(info.st_mode)) return open_device(target, waits);
    if (S_ISFIFO(info.st_mode)) return open_fifo(path, waits);
    if (S_ISSOCK(info.st_mode)) return open_local_socket(path, waits);
  } else if (errno == ENOENT && names_a_missing_device(path)) {
    fail_open(ENOENT, Subject::DevicePort, path);
  }
  return open_file(path, waits);
}

}  // namespace

SystemPortOpener::SystemPortOpener(milliseconds progress_timeout)
    : progress_timeout_(progress_timeout) {}

std::unique_ptr<Port> SystemPortOpener::open(const PortRequest& request) {
  const PortTarget target = resolve_port_name(request.name);
  const WaitSettings waits{progress_timeout_, request.before_block};
  switch (target.kind) {
    case PortKind::Path:
      return open_path(target, waits);
    case PortKind::Device:
      return open_device(target, waits);
    case PortKind::Socket:
    case PortKind::Cups:
    case PortKind::Ipp:
      throw SystemFailure{error_number::kDeviceUnavailable, 0,
                          "network ports are not supported yet: " + target.address};
    case PortKind::Unavailable:
      break;
  }
  throw SystemFailure{error_number::kDeviceUnavailable, 0, target.detail};
}

}  // namespace tolvern
