#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/file_system.h"
#include "platform/unique_fd.h"

namespace tolvern {

// A file descriptor read as a ByteSource. EINTR is retried unless a
// termination signal is pending; errors throw SystemFailure for a text file.
class FdByteSource final : public ByteSource {
 public:
  // Takes the descriptor; standard input is borrowed and left open.
  FdByteSource(UniqueFd fd, std::string name);
  static FdByteSource standard_input();
  ~FdByteSource() override;

  FdByteSource(FdByteSource&&) = default;
  FdByteSource& operator=(FdByteSource&&) = default;

  std::size_t read(std::span<char> buffer) override;
  void set_before_wait(std::function<void()> action) override;
  std::optional<FileIdentity> identity() const override;
  std::unique_ptr<ByteSource> read_again() const override;
  std::optional<std::chrono::system_clock::time_point> modified() const override;

 private:
  bool would_wait() const;
  ssize_t read_some(std::span<char> buffer);

  UniqueFd fd_;
  std::string name_;
  bool borrowed_ = false;
  bool may_wait_ = false;  // not a regular file: a read can wait for the writer
  std::function<void()> before_wait_;
  // A regular file: where the reading began, and where a second reading
  // stands (it reads by position, leaving the descriptor's offset alone).
  std::optional<off_t> start_;
  std::optional<off_t> position_;
};

}  // namespace tolvern
