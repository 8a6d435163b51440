#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace tolvern {

// A file opened for reading. `read` returns 0 at the end; throws SystemFailure.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t read(std::span<char> buffer) = 0;
};

// File tests and opening for reading. Names are the job's byte strings; the
// real implementation turns them into system names.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // An existing regular file (symbolic links followed); "*" and "?" match as
  // fnmatch does, and any matching regular file counts.
  virtual bool file_exists(std::string_view name) const = 0;
  // A regular file that exists and can be opened for reading.
  virtual bool file_readable(std::string_view name) const = 0;
  virtual std::unique_ptr<ByteSource> open_read(std::string_view name) = 0;
  // Whether a port name and a file name are the same file on disk.
  virtual bool same_file(std::string_view port_name, std::string_view file_name) const = 0;
};

}  // namespace tolvern
