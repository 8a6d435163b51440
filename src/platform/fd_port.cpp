#include "platform/fd_port.h"

#include <cerrno>

#include "platform/system_error.h"

namespace tolvern {
namespace {

FailureMapper failure_by_subject(FailureMapper failure, Subject subject, const std::string& name) {
  if (failure) return failure;
  return [subject, name](int sys_errno) {
    return system_failure(error_number_for(sys_errno, subject), sys_errno, "write", name);
  };
}

}  // namespace

FdPort::FdPort(UniqueFd fd, FdPortConfig config)
    : fd_(std::move(fd)),
      config_(std::move(config)),
      writer_(fd_.get(), failure_by_subject(config_.failure, config_.subject, config_.name),
              config_.waits, config_.name),
      gatherer_(writer_, config_.gather_capacity,
                config_.now ? config_.now : OutputGatherer::Now(coarse_now)) {}

FdPort::~FdPort() {
  cancel();
}

void FdPort::write(std::string_view bytes) {
  require_open();
  gatherer_.write(bytes);
}

void FdPort::flush() {
  require_open();
  gatherer_.flush();
}

void FdPort::finish() {
  require_open();
  gatherer_.flush();
  if (config_.drain) config_.drain(fd_.get(), writer_.waits());
  // A file on a network file system may report a failed write only here.
  const int error = fd_.close_reporting();
  if (error != 0 && error != EINTR) {
    const int number = error_number_for(error, config_.subject);
    throw system_failure(number, error, "close", config_.name);
  }
}

void FdPort::cancel() noexcept {
  if (!fd_) return;
  writer_.write_without_waiting(gatherer_.held());
  gatherer_.drop();
  fd_.reset();
}

void FdPort::require_open() const {
  if (!fd_)
    throw system_failure(error_number::kSystemErrorBase + EBADF, EBADF, "write", config_.name);
}

}  // namespace tolvern
