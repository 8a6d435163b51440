#include "platform/file_system_posix.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "base/system_names.h"
#include "platform/error_numbers.h"
#include "platform/fd_byte_source.h"
#include "platform/port_names.h"
#include "platform/system_error.h"

namespace tolvern {
namespace {

std::optional<struct stat> status_of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

bool is_regular_file(const std::string& path) {
  const auto info = status_of(path);
  return info && S_ISREG(info->st_mode);
}

bool has_wildcard(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

// Only "*" and "?" are wildcards: a "[" stands for itself.
std::string glob_pattern(const std::string& name) {
  std::string pattern;
  pattern.reserve(name.size());
  for (const char c : name) {
    if (c == '[') pattern.push_back('\\');
    pattern.push_back(c);
  }
  return pattern;
}

// Any regular file that the pattern matches, as the shell matches it: a
// leading "." of a name is matched only by a ".".
bool matches_a_regular_file(const std::string& name) {
  glob_t found{};
  const int result = ::glob(glob_pattern(name).c_str(), GLOB_NOSORT, nullptr, &found);
  bool any = false;
  if (result == 0) {
    for (std::size_t i = 0; i < found.gl_pathc && !any; ++i)
      any = is_regular_file(found.gl_pathv[i]);
  }
  ::globfree(&found);
  return any;
}

std::optional<struct stat> descriptor_status(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return info;
}

// What is on disk under a port; only a port that is standard output, a path
// or a device can be a file that is read.
std::optional<struct stat> port_status(const PortRequest& port) {
  if (is_standard_output(port.name)) return descriptor_status(STDOUT_FILENO);
  if (port.output_file) return status_of(system_name(port.name));
  const PortTarget target = resolve_port_name(port.name);
  if (target.kind != PortKind::Path && target.kind != PortKind::Device) return std::nullopt;
  return status_of(target.path);
}

}  // namespace

bool SystemFileSystem::file_exists(std::string_view name) const {
  const std::string path = system_name(name);
  if (has_wildcard(path)) return matches_a_regular_file(path);
  return is_regular_file(path);
}

bool SystemFileSystem::file_readable(std::string_view name) const {
  const std::string path = system_name(name);
  if (!is_regular_file(path)) return false;
  return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)).get() >= 0;
}

TextFileKind SystemFileSystem::text_file_kind(std::string_view name) const {
  const std::string path = system_name(name);
  if (has_wildcard(path)) {
    return matches_a_regular_file(path) ? TextFileKind::Present : TextFileKind::Missing;
  }
  const auto info = status_of(path);
  if (!info) {
    // A name stat() cannot look at for another reason than its absence (a
    // folder on the way that may not be searched) is opened, so that the
    // system's reason is what the user reads.
    return errno == ENOENT || errno == ENOTDIR ? TextFileKind::Missing : TextFileKind::Present;
  }
  return S_ISDIR(info->st_mode) ? TextFileKind::Directory : TextFileKind::Present;
}

std::unique_ptr<ByteSource> SystemFileSystem::open_read(std::string_view name) {
  if (name == "-") return std::make_unique<FdByteSource>(FdByteSource::standard_input());
  const std::string path = system_name(name);
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd) {
    const int error = errno;
    throw system_failure(open_error_number(error, Subject::TextFile, path), error, "open", path);
  }
  // A directory opens for reading; refuse it here rather than at the first read.
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw system_failure(error_number_for(EISDIR, Subject::TextFile), EISDIR, "open", path);
  }
  return std::make_unique<FdByteSource>(std::move(fd), path);
}

bool SystemFileSystem::same_file(std::string_view port_name, std::string_view file_name) const {
  const auto port_info = port_status(PortRequest{std::string(port_name), {}, {}});
  const auto file_info = status_of(system_name(file_name));
  return port_info && file_info && port_info->st_dev == file_info->st_dev &&
         port_info->st_ino == file_info->st_ino;
}

bool SystemFileSystem::is_port(const PortRequest& port, const ByteSource& source) const {
  const auto port_info = port_status(port);
  const auto file = source.identity();
  // Writing to a terminal or another device takes nothing from what is read
  // from it (text typed at the terminal that shows the output).
  if (port_info && S_ISCHR(port_info->st_mode)) return false;
  return port_info && file &&
         *file == FileIdentity{static_cast<std::uint64_t>(port_info->st_dev),
                               static_cast<std::uint64_t>(port_info->st_ino)};
}

}  // namespace tolvern
