#pragma once

#include <optional>
#include <span>
#include <string>

#include "config_file.h"
#include "record_editor.h"

namespace tolvern::setup {

struct SetupOptions {
  ConfigValues values;  // --KEY VALUE for each configuration key, in order
  bool show = false;    // also set when nothing is to be changed
  bool help = false;
  bool version = false;
  std::optional<std::string> binary;         // --binary FILE: the records of FILE
  ConfigChoice file = ConfigChoice::ByUser;  // --user, --system
  std::optional<std::string> usage_error;
};

// Reads the words after the program name. "--key=VALUE" and "--key VALUE"
// alike; the keys are those of the configuration file, each value checked
// as the file's would be. With --binary only --port and --font-path, the
// binary's two records, may be given.
SetupOptions parse_setup_options(std::span<const std::string> words);

// The records' changes of a --binary run.
RecordChanges record_changes(const SetupOptions& options);

std::string setup_help_text();

}  // namespace tolvern::setup
