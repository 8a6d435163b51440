/*
 * Finds the configuration files, reads them onto one Configuration and settles which port to use
 * when none is named. The environment is captured first as a plain Environment value, and the path
 * and port functions work from that value alone. Files are applied in path order, system before
 * user, so a user's key overrides the same key set system-wide. Read failures travel as
 * ConfigFileError inside and leave read_config_files as message text.
 */
#include "core/configuration_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/unique_fd.h"

namespace tolvern {
namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::string cannot_read(const std::string& path, int error) {
  return path + ": cannot be read: " + std::strerror(error);
}

}  // namespace

Environment process_environment() {
  // Filled by position: all six fields share one type, so a swapped pair would still compile.
  return {variable("TOLVERN_PORT"),    variable("LPDEST"), variable("PRINTER"),
          variable("XDG_CONFIG_HOME"), variable("HOME"),   variable("TOLVERN_SYSTEM_CONFIG")};
}

std::string system_config_path(const Environment& environment) {
  return environment.system_config.value_or(std::string(kSystemConfigPath));
}

std::optional<std::string> user_config_path(const Environment& environment) {
  // front() needs at least one character; variable() ensures that by turning an empty value into
  // nullopt, and a hand-built Environment must do the same.
  if (environment.xdg_config_home && environment.xdg_config_home->front() == '/') {
    return *environment.xdg_config_home + "/tolvern/tolvern.conf";
  }
  if (environment.home) return *environment.home + "/.config/tolvern/tolvern.conf";
  return std::nullopt;
}

std::vector<std::string> config_paths(const Environment& environment) {
  std::vector<std::string> paths{system_config_path(environment)};
  if (auto user = user_config_path(environment)) paths.push_back(std::move(*user));
  return paths;
}

std::optional<std::string> read_config_file_text(const std::string& path) {
  // O_NONBLOCK: a FIFO put in the file's place must not hold the start-up.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    // ENOTDIR means a parent in the path is no directory, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw ConfigFileError{cannot_read(path, errno)};
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw ConfigFileError{cannot_read(path, errno)};
  // Opening a directory read-only succeeds, so the type is checked here, on the descriptor that is
  // then read.
  if (!S_ISREG(info.st_mode)) throw ConfigFileError{path + ": is not a regular file"};
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ConfigFileError{cannot_read(path, errno)};
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

std::optional<std::string> read_config_files(std::span<const std::string> paths,
                                             Configuration& configuration) {
  for (const std::string& path : paths) {
    try {
      const std::optional<std::string> text = read_config_file_text(path);
      if (!text) continue;
      // A failing file changes nothing itself, but values from files before it stay in
      // `configuration`.
      if (auto error = read_configuration_text(*text, path, configuration)) return error;
    } catch (const ConfigFileError& failure) {
      return failure.message;
    }
  }
  return std::nullopt;
}

// With LPDEST "lab" and PRINTER "hall" the result is "cups:lab", and print_system_default is not
// called.
std::string default_port(const Environment& environment, const Configuration& configuration,
                         std::string record_port, const DefaultDestination& print_system_default) {
  if (environment.tolvern_port) return *environment.tolvern_port;
  if (configuration.port) return *configuration.port;
  if (environment.lpdest) return "cups:" + *environment.lpdest;
  if (environment.printer) return "cups:" + *environment.printer;
  // Calling an empty std::function would throw, hence the test.
  if (print_system_default) {
    if (auto destination = print_system_default()) return "cups:" + *destination;
  }
  return record_port;
}

}  // namespace tolvern
