/*
 * Reads a whole binary into memory and puts changed bytes in its place, reporting failures as
 * Refused with the path and the system's reason. Replacing resolves links first, then hands the
 * old file's status to replace_file as the model for mode and owner.
 */
#include "binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/unique_fd.h"
#include "record_editor.h"
#include "safe_replace.h"

namespace tolvern::setup {
namespace {

std::string failure(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

}  // namespace

std::string read_binary(const std::string& path) {
  // O_NONBLOCK: a FIFO (or a link to one) is refused below rather than
  // waited on until some writer comes; a regular file reads as usual.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) throw Refused(failure("cannot read " + path, errno));
  struct stat info {};
  // Asks the open descriptor, not the path, so the answer is about the very file being read.
  if (::fstat(fd.get(), &info) != 0) throw Refused(failure("cannot read " + path, errno));
  if (!S_ISREG(info.st_mode)) throw Refused(path + " is not a regular file");
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Refused(failure("cannot read " + path, errno));
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

void replace_binary(const std::string& path, std::string_view bytes,
                    const BeforeRename& before_rename) {
  const std::string target = resolved_path(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) throw Refused(failure(target, errno));
  // A rename needs write permission on the directory only, so without this check a read-only
  // binary could be replaced.
  if (::access(target.c_str(), W_OK) != 0) {
    throw Refused(failure(target + " is not writable", errno) +
                  " (run tolvern-setup as its owner or as root)");
  }
  replace_file(target, bytes, info, before_rename);
}

}  // namespace tolvern::setup
