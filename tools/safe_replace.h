#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace tolvern::setup {

// An exclusive lock (flock) on a directory, held while a file in it is read,
// changed and replaced: a second tolvern-setup waits, then reads the file the
// first one left, so neither change is lost. Throws Refused.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory);

 private:
  UniqueFd fd_;
};

// Called with the new file's path once its bytes are written, before it is
// checked and renamed (tests put something else in its place here).
using BeforeRename = std::function<void(const std::string& new_file)>;

// How the new file's bytes are made to reach the disk: fsync, or in a test a
// disk that fails to keep them.
using SyncFile = int (*)(int fd);

// Puts `bytes` in place of `target` without ever leaving it half written: a
// new file beside it (created with O_EXCL, never through a link), given the
// mode and, where allowed, the owner of `like` (or 0644), written and synced;
// checked to be still the file written (same device and inode, a regular
// file, no link) and renamed over `target`. The terminating signals wait
// while the new file exists, so a run that is killed leaves none behind.
// Throws Refused.
void replace_file(const std::string& target, std::string_view bytes,
                  const std::optional<struct stat>& like, const BeforeRename& before_rename = {},
                  SyncFile sync = ::fsync);

// The file a path leads to, symbolic links followed: renaming over a link
// would put a file in the link's place. Throws Refused.
std::string resolved_path(const std::string& path);

// The directory part of a path ("." when there is none).
std::string directory_of(const std::string& path);

}  // namespace tolvern::setup
