#include "binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/unique_fd.h"
#include "record_editor.h"

namespace tolvern::setup {
namespace {

std::string failure(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Renaming over a symbolic link would put a file in the link's place.
std::string resolved(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) throw Refused(failure(path, errno));
  return buffer;
}

bool is_executable_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

void write_all(int fd, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw Refused(failure("cannot write " + name, errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The new file, removed again unless it was renamed into place.
class PendingFile {
 public:
  explicit PendingFile(const std::string& target)
      : path_(directory_of(target) + "/." + base_name_of(target) + ".XXXXXX") {
    fd_ = UniqueFd(::mkostemp(path_.data(), O_CLOEXEC));
    if (!fd_) {
      throw Refused(failure("cannot create a new file in " + directory_of(target), errno));
    }
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (!renamed_) ::unlink(path_.c_str());
  }

  void fill(std::string_view bytes, const struct stat& like) {
    // Only root may give a file away; anyone else keeps their own owner.
    if (::fchown(fd_.get(), like.st_uid, like.st_gid) != 0 && errno != EPERM) {
      throw Refused(failure("cannot set the owner of " + path_, errno));
    }
    // After fchown, which clears the set-user-ID bits.
    if (::fchmod(fd_.get(), like.st_mode & 07777) != 0) {
      throw Refused(failure("cannot set the mode of " + path_, errno));
    }
    write_all(fd_.get(), bytes, path_);
    if (::fsync(fd_.get()) != 0) throw Refused(failure("cannot write " + path_, errno));
    if (const int error = fd_.close_reporting(); error != 0) {
      throw Refused(failure("cannot write " + path_, error));
    }
  }

  void rename_to(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      throw Refused(failure("cannot replace " + target, errno));
    }
    renamed_ = true;
  }

 private:
  std::string path_;
  UniqueFd fd_;
  bool renamed_ = false;
};

// So the rename itself survives a crash.
void sync_directory(const std::string& directory) {
  const UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

std::string read_binary(const std::string& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) throw Refused(failure("cannot read " + path, errno));
  struct stat info {};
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

void replace_binary(const std::string& path, std::string_view bytes) {
  const std::string target = resolved(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) throw Refused(failure(target, errno));
  if (::access(target.c_str(), W_OK) != 0) {
    throw Refused(failure(target + " is not writable", errno) +
                  " (run tolvern-setup as its owner or as root)");
  }
  PendingFile pending(target);
  pending.fill(bytes, info);
  pending.rename_to(target);
  sync_directory(directory_of(target));
}

std::optional<std::string> installed_tolvern(const std::string& own_directory,
                                             std::string_view search_path) {
  if (!own_directory.empty() && is_executable_file(own_directory + "/tolvern")) {
    return own_directory + "/tolvern";
  }
  while (true) {
    const auto colon = search_path.find(':');
    const std::string_view entry = search_path.substr(0, colon);
    // An empty entry is the current directory, as for the shell.
    const std::string candidate =
        (entry.empty() ? std::string(".") : std::string(entry)) + "/tolvern";
    if (is_executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    search_path.remove_prefix(colon + 1);
  }
}

std::string own_directory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace tolvern::setup
