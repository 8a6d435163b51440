#pragma once

#include <optional>
#include <span>
#include <string>

#include "record_editor.h"

namespace tolvern::setup {

struct SetupOptions {
  RecordChanges changes;
  bool show = false;  // also set when nothing is to be changed
  bool help = false;
  bool version = false;
  std::optional<std::string> binary;  // none: the installed tolvern
  std::optional<std::string> usage_error;
};

// Reads the words after the program name. Options may stand before or after
// BINARY; "--" ends them. "--font-path=DIR" and "--font-path DIR" alike.
SetupOptions parse_setup_options(std::span<const std::string> words);

std::string setup_help_text();

}  // namespace tolvern::setup
