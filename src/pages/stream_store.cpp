/*
 * Gathers appended bytes in a 64 KiB buffer and writes them to the file together; a read flushes
 * the buffer first when it asks for bytes past those written. Reads and writes give explicit
 * positions, so the descriptor's own file position plays no part.
 */
#include "pages/stream_store.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tolvern::pages {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::string temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A file nobody else can open: made without a name where the system can,
// else named and removed at once.
int open_unnamed_file() {
  const std::string folder = temporary_folder();
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Not every filesystem supports O_TMPFILE, so a failure here falls through to the named file.
  if (fd >= 0) return fd;
#endif
  std::string name = folder + "/tolvern-preview-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named < 0) fail("cannot make a temporary file for the preview");
  ::unlink(name.c_str());
  // The open descriptor keeps the removed file alive until it is closed.
  return named;
}

}  // namespace

StreamStore::StreamStore() : fd_(open_unnamed_file()) {
  buffer_.reserve(kBufferSize);
}

StreamStore::~StreamStore() {
  ::close(fd_);
}

void StreamStore::append(std::string_view bytes) {
  // With 60000 bytes held, a piece of 10000 would pass 65536, so the 60000 are written first and
  // the order is kept.
  if (buffer_.size() + bytes.size() > kBufferSize) flush();
  if (bytes.size() >= kBufferSize) {
    buffer_.append(bytes);
    flush();
    return;
  }
  buffer_.append(bytes);
}

void StreamStore::flush() {
  std::string_view rest = buffer_;
  while (!rest.empty()) {
    const ssize_t n = ::pwrite(fd_, rest.data(), rest.size(), static_cast<off_t>(written_));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot keep the stream for the preview");
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
    // pwrite may take only part of the bytes; the next round goes on from where it stopped.
    written_ += static_cast<std::uint64_t>(n);
  }
  buffer_.clear();
}

void StreamStore::read(std::uint64_t offset, std::size_t count, std::string& out) {
  if (offset + count > written_) flush();
  out.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd_, out.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot read the stream kept for the preview");
    // Zero means the end of the file; out is then cut to what was read.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
}

}  // namespace tolvern::pages
