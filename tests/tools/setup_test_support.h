#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "record_editor.h"

namespace tolvern::setup::test_support {

// What a call was refused with, or "(not refused)".
std::string refusal(const auto& call) {
  try {
    call();
  } catch (const Refused& refused) {
    return refused.what();
  }
  return "(not refused)";
}

// The names in a folder, sorted: what a replacement left behind.
inline std::vector<std::string> names_in(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

}  // namespace tolvern::setup::test_support
