/*
 * Gives main the finished texts for --help and --version.
 */
#pragma once

#include <string>

namespace tolvern {

std::string help_text();
std::string version_text();

}  // namespace tolvern
