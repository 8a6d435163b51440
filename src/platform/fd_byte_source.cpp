#include "platform/fd_byte_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/termination.h"
#include "platform/error_numbers.h"
#include "platform/system_error.h"

namespace tolvern {
namespace {

bool is_regular(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FdByteSource::FdByteSource(UniqueFd fd, std::string name)
    : fd_(std::move(fd)), name_(std::move(name)), may_wait_(!is_regular(fd_.get())) {
  if (!may_wait_) {
    const off_t at = ::lseek(fd_.get(), 0, SEEK_CUR);
    if (at >= 0) start_ = at;
  }
}

FdByteSource FdByteSource::standard_input() {
  FdByteSource source(UniqueFd(STDIN_FILENO), "-");
  source.borrowed_ = true;
  return source;
}

FdByteSource::~FdByteSource() {
  if (borrowed_) fd_.release();
}

void FdByteSource::set_before_wait(std::function<void()> action) {
  before_wait_ = std::move(action);
}

std::optional<FileIdentity> FdByteSource::identity() const {
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

std::unique_ptr<ByteSource> FdByteSource::read_again() const {
  if (!start_) return nullptr;
  UniqueFd copy(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
  if (!copy) return nullptr;
  auto again = std::make_unique<FdByteSource>(std::move(copy), name_);
  again->position_ = start_;
  return again;
}

std::optional<std::chrono::system_clock::time_point> FdByteSource::modified() const {
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const auto since_epoch =
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(since_epoch));
}

ssize_t FdByteSource::read_some(std::span<char> buffer) {
  if (!position_) return ::read(fd_.get(), buffer.data(), buffer.size());
  const ssize_t got = ::pread(fd_.get(), buffer.data(), buffer.size(), *position_);
  if (got > 0) *position_ += got;
  return got;
}

// Nothing to read yet: the writer has not written. Asked without waiting.
bool FdByteSource::would_wait() const {
  pollfd ready{fd_.get(), POLLIN, 0};
  return ::poll(&ready, 1, 0) == 0;
}

std::size_t FdByteSource::read(std::span<char> buffer) {
  // A signal that came before the read would not wake it.
  throw_if_terminated();
  // The printer must not wait on slow text: what the port gathered goes out
  // before the read that would block.
  if (may_wait_ && before_wait_ && would_wait()) before_wait_();
  for (;;) {
    const ssize_t got = read_some(buffer);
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
