#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvern::pages {

// The bytes of a stream kept in an unnamed temporary file, so that a page can
// be laid out again from any offset while memory stays the same whatever the
// stream's size. Not shared between threads without a lock.
class StreamStore {
 public:
  StreamStore();  // throws std::system_error when no temporary file can be made
  ~StreamStore();
  StreamStore(const StreamStore&) = delete;
  StreamStore& operator=(const StreamStore&) = delete;

  void append(std::string_view bytes);
  // Up to `count` bytes from `offset` into `out` (fewer at the end).
  void read(std::uint64_t offset, std::size_t count, std::string& out);
  std::uint64_t size() const { return written_ + buffer_.size(); }

 private:
  void flush();

  int fd_ = -1;
  std::uint64_t written_ = 0;  // bytes in the file
  std::string buffer_;         // bytes not yet in it
};

}  // namespace tolvern::pages
