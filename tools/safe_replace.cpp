#include "safe_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "record_editor.h"

namespace tolvern::setup {
namespace {

std::string failure(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

std::string base_name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The signals whose default action ends the process and that can be caught.
constexpr std::array kTerminatingSignals = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                            SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                                            SIGVTALRM, SIGPROF, SIGPOLL};

// Holds the terminating signals back while it lives; one that came in the
// meantime acts when it goes, once the new file is renamed or removed.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kTerminatingSignals) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_{};
};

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
    // mkostemp creates with O_CREAT | O_EXCL: never through a link.
    fd_ = UniqueFd(::mkostemp(path_.data(), O_CLOEXEC));
    if (!fd_) {
      throw Refused(failure("cannot create a new file in " + directory_of(target), errno));
    }
    if (::fstat(fd_.get(), &written_) != 0) throw Refused(failure(path_, errno));
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (!renamed_) ::unlink(path_.c_str());
  }

  const std::string& path() const { return path_; }

  void fill(std::string_view bytes, const std::optional<struct stat>& like, SyncFile sync) {
    if (like) {
      // Only root may give a file away; anyone else keeps their own owner.
      if (::fchown(fd_.get(), like->st_uid, like->st_gid) != 0 && errno != EPERM) {
        throw Refused(failure("cannot set the owner of " + path_, errno));
      }
    }
    // After fchown, which clears the set-user-ID bits.
    const mode_t mode = like ? like->st_mode & 07777 : 0644;
    if (::fchmod(fd_.get(), mode) != 0) {
      throw Refused(failure("cannot set the mode of " + path_, errno));
    }
    write_all(fd_.get(), bytes, path_);
    if (sync(fd_.get()) != 0) throw Refused(failure("cannot write " + path_, errno));
  }

  // The name must still lead to the very file written: something put in its
  // place (a link to another file) would otherwise become the target.
  void check_unchanged() const {
    struct stat now {};
    if (::lstat(path_.c_str(), &now) != 0 || !S_ISREG(now.st_mode) ||
        now.st_dev != written_.st_dev || now.st_ino != written_.st_ino) {
      throw Refused("the new file " + path_ +
                    " was replaced by something else before it was put in place; nothing was "
                    "changed");
    }
  }

  void rename_to(const std::string& target) {
    if (const int error = fd_.close_reporting(); error != 0) {
      throw Refused(failure("cannot write " + path_, error));
    }
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      throw Refused(failure("cannot replace " + target, errno));
    }
    renamed_ = true;
  }

 private:
  std::string path_;
  UniqueFd fd_;
  struct stat written_ {};
  bool renamed_ = false;
};

// So the rename itself survives a crash.
void sync_directory(const std::string& directory) {
  const UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& directory)
    : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (!fd_) throw Refused(failure("cannot open the directory " + directory, errno));
  while (::flock(fd_.get(), LOCK_EX) != 0) {
    if (errno != EINTR) throw Refused(failure("cannot lock " + directory, errno));
  }
}

std::string resolved_path(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) throw Refused(failure(path, errno));
  return buffer;
}

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void replace_file(const std::string& target, std::string_view bytes,
                  const std::optional<struct stat>& like, const BeforeRename& before_rename,
                  SyncFile sync) {
  const SignalsHeld held;
  PendingFile pending(target);
  pending.fill(bytes, like, sync);
  if (before_rename) before_rename(pending.path());
  pending.check_unchanged();
  pending.rename_to(target);
  sync_directory(directory_of(target));
}

}  // namespace tolvern::setup
