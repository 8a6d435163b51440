/*
 * Chooses the configuration file, rewrites it with new values and renders it for display. A write
 * makes the directory, locks it, reads the old text, checks it, applies the values and checks the
 * result before replacing the file. The lock must come before the reading, or a change made by
 * another run in between would be lost.
 */
#include "config_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/system_names.h"
#include "record_editor.h"

namespace tolvern::setup {
namespace {

// The user's directories are private, as the XDG rules ask of those made.
void make_directories(const std::string& directory) {
  // Ends the recursion: directory_of brings an absolute path down to "/" and a relative one to
  // ".".
  if (directory.empty() || directory == "/" || directory == ".") return;
  struct stat info {};
  if (::stat(directory.c_str(), &info) == 0) return;
  make_directories(directory_of(directory));
  // Another process may make the directory after the stat above, so EEXIST counts as success.
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    throw Refused("cannot make the directory " + directory + ": " + std::strerror(errno));
  }
}

// Callers take an empty optional as a missing file, which differs from an empty string, a file
// without text.
std::optional<std::string> existing_text(const std::string& path) {
  try {
    return read_config_file_text(path);
  } catch (const ConfigFileError& failure) {
    throw Refused(failure.message);
  }
}

}  // namespace

std::string config_file_to_write(const Environment& environment, bool as_root,
                                 ConfigChoice choice) {
  if (choice == ConfigChoice::System || (choice == ConfigChoice::ByUser && as_root)) {
    return system_config_path(environment);
  }
  if (auto user = user_config_path(environment)) return *user;
  throw Refused("no home directory (HOME is not set) for the user's configuration file");
}

void write_config_values(const std::string& file, const ConfigValues& values,
                         const BeforeRename& before_rename) {
  // A file that is a link to one kept elsewhere stays a link.
  struct stat seen {};
  // realpath fails for a missing file, so a file still to be created keeps its given name.
  const std::string path = ::lstat(file.c_str(), &seen) == 0 ? resolved_path(file) : file;
  const std::string directory = directory_of(path);
  make_directories(directory);
  const DirectoryLock lock(directory);
  const std::optional<std::string> before = existing_text(path);
  std::string text = before.value_or("");
  Configuration check;
  if (auto error = read_configuration_text(text, path, check)) {
    throw Refused(*error + " (put it right first; nothing was changed)");
  }
  for (const auto& [key, value] : values) text = with_config_value(text, key, value);
  if (auto error = read_configuration_text(text, path, check)) throw Refused(*error);

  std::optional<struct stat> like;
  // Without an earlier file `like` stays empty, and replace_file uses mode 0644.
  if (before) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) like = info;
  }
  replace_file(path, text, like, before_rename);
}

std::string show_config_file(const std::string& path) {
  const std::optional<std::string> text = existing_text(path);
  // A file may hold any bytes: its control bytes are shown, not sent to
  // the terminal.
  std::string out = "configuration file: " + display_bytes(path) + "\n";
  if (!text) return out + "(not there yet: the built-in defaults hold)\n";
  std::string_view rest = *text;
  while (!rest.empty()) {
    // A last line may lack its newline; find then gives npos, which min turns into the end of the
    // text.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    out += display_bytes(rest.substr(0, end)) + "\n";
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return out;
}

}  // namespace tolvern::setup
