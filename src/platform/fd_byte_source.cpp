#include "platform/fd_byte_source.h"

#include <unistd.h>

#include <cerrno>

#include "base/termination.h"
#include "platform/error_numbers.h"
#include "platform/system_error.h"

namespace tolvern {

FdByteSource::FdByteSource(UniqueFd fd, std::string name)
    : fd_(std::move(fd)), name_(std::move(name)) {}

FdByteSource FdByteSource::standard_input() {
  FdByteSource source(UniqueFd(STDIN_FILENO), "-");
  source.borrowed_ = true;
  return source;
}

FdByteSource::~FdByteSource() {
  if (borrowed_) fd_.release();
}

std::size_t FdByteSource::read(std::span<char> buffer) {
  // A signal that came before the read would not wake it.
  throw_if_terminated();
  for (;;) {
    const ssize_t got = ::read(fd_.get(), buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    const int error = errno;
    if (error != EINTR) {
      throw system_failure(error_number_for(error, Subject::TextFile), error, "read", name_);
    }
    // A pipe on standard input may never deliver: a signal ends the wait.
    throw_if_terminated();
  }
}

}  // namespace tolvern
