// tolvern-setup: writes tolvern's configuration file, or shows and rewrites
// the configuration records of a tolvern binary (its soft-font directory and
// default port).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "base/program_frame.h"
#include "base/status_numbers.h"
#include "base/system_names.h"
#include "binary_file.h"
#include "record_editor.h"
#include "setup_options.h"

namespace {

using namespace tolvern::setup;
namespace exit_status = tolvern::exit_status;

constexpr std::string_view kProgram = "tolvern-setup";

// Refused before the binary is read, so a bad value is reported as such
// whatever the binary is.
void check_values(const RecordChanges& changes) {
  if (changes.font_path) font_path_area_for(*changes.font_path);
  if (changes.port) port_area_for(*changes.port);
}

void warn_unless_directory(const std::optional<std::string>& font_path) {
  if (!font_path || font_path->empty()) return;
  struct stat info {};
  if (::stat(font_path->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    std::cerr << "tolvern-setup: warning: " << tolvern::display_bytes(*font_path)
              << " is not a directory here (written all the same)\n";
  }
}

// Which file was changed: the system's or the user's is not always the one
// a user expects. On standard error, so --show's lines stay the file's alone.
void say_written(const std::string& file) {
  std::cerr << "tolvern-setup: wrote " << tolvern::display_bytes(file) << "\n";
}

RecordPlaces records_of(std::string_view image, const std::string& binary) {
  try {
    return find_records(image);
  } catch (const Refused& refused) {
    throw Refused(binary + ": " + refused.what());
  }
}

int change_binary(const SetupOptions& options, const std::string& binary) {
  // The records hold a name's bytes exactly as they were given.
  const RecordChanges changes = record_changes(options);
  check_values(changes);
  struct stat info {};
  if (::stat(binary.c_str(), &info) != 0) {
    throw Refused("cannot read " + binary + ": " + std::strerror(errno));
  }
  // Held from the reading to the rename: a second run reads what this one wrote.
  const DirectoryLock lock(directory_of(resolved_path(binary)));
  std::string image = read_binary(binary);
  const RecordPlaces places = records_of(image, binary);
  if (changes.font_path || changes.port) {
    std::string changed = with_changes(image, changes);
    if (changed != image) {
      replace_binary(binary, changed);
      say_written(binary);
    }
    image = std::move(changed);
    warn_unless_directory(changes.font_path);
  }
  if (options.show) std::cout << show_text(read_areas(image, places), tolvern::locale_is_utf8());
  return exit_status::kSuccess;
}

int change_config_file(const SetupOptions& options) {
  const std::string file =
      config_file_to_write(tolvern::process_environment(), ::geteuid() == 0, options.file);
  if (!options.values.empty()) {
    write_config_values(file, options.values);
    say_written(file);
    for (const auto& [key, value] : options.values) {
      if (key == "font-path") warn_unless_directory(value);
    }
  }
  if (options.show) std::cout << show_config_file(file);
  return exit_status::kSuccess;
}

int run(const SetupOptions& options) {
  return options.binary ? change_binary(options, *options.binary) : change_config_file(options);
}

int run_program(int argc, char** argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  const SetupOptions options = parse_setup_options(words);
  if (options.usage_error) return tolvern::usage_failure(std::cerr, kProgram, *options.usage_error);
  if (options.help) return tolvern::show_text(std::cerr, kProgram, setup_help_text());
  if (options.version) {
    return tolvern::show_text(std::cerr, kProgram, "tolvern-setup " TOLVERN_VERSION "\n");
  }
  try {
    return run(options);
  } catch (const Refused& refused) {
    // The line holds names from the command line: their control bytes are shown.
    std::cerr << "tolvern-setup: " << tolvern::display_bytes(refused.what()) << "\n";
    return exit_status::kRunError;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return tolvern::program_main(kProgram, argc, argv, run_program);
}
