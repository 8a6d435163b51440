#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/port.h"

namespace tolvern {

// Which file on disk an open file is: two names that give the same identity
// are the same file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A file opened for reading. `read` returns 0 at the end; throws SystemFailure.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t read(std::span<char> buffer) = 0;
  // What to do before a read that would wait (a pipe, a terminal, a socket
  // with nothing to read yet): hand the printer what was gathered for it.
  // A source that never waits never calls it.
  virtual void set_before_wait(std::function<void()> action) { (void)action; }
  // The file that was opened, where it has one.
  virtual std::optional<FileIdentity> identity() const { return std::nullopt; }
  // The same bytes read once more, from where this source began, for a
  // file that can be read twice (a regular file); nothing for a stream.
  // The two readings do not disturb each other.
  virtual std::unique_ptr<ByteSource> read_again() const { return nullptr; }
  // When the file's content last changed, where it is a regular file.
  virtual std::optional<std::chrono::system_clock::time_point> modified() const {
    return std::nullopt;
  }
};

// What stands under the name of a text file before it is opened.
enum class TextFileKind {
  Missing,    // nothing (or, for a wildcard, no regular file it matches)
  Directory,  // a directory, which holds no text to print
  Present,    // anything else: a file, a pipe, a device; opening it tells the rest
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
  // The text file is read as a stream, like standard input: a named pipe or
  // a process substitution's /dev/fd/N is as good as a file. Wildcards
  // match regular files only, as for file_exists.
  virtual TextFileKind text_file_kind(std::string_view name) const = 0;
  virtual std::unique_ptr<ByteSource> open_read(std::string_view name) = 0;
  // Whether a port name and a file name are the same file on disk.
  virtual bool same_file(std::string_view port_name, std::string_view file_name) const = 0;
  // Whether the port names the very file an open source reads (the file a
  // wildcard name opened, standard input's file).
  virtual bool is_port(const PortRequest& port, const ByteSource& source) const = 0;
};

}  // namespace tolvern
