// Checks shared by the fuzzers of the option readers.
#pragma once

#include <errno.h>  // program_invocation_short_name

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/command_line.h"
#include "settings/setting_rules.h"

namespace tolvern::fuzz {

// Stops the run when a property does not hold, so that libFuzzer keeps the
// input; the message names the fuzzer and the property.
inline void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
    std::abort();
  }
}

// Every setting read is one its rule takes.
inline void require_taken(const std::vector<SettingWord>& settings) {
  for (const SettingWord& word : settings) {
    const SettingRule* rule = find_job_setting(word.name);
    require(rule != nullptr, "a setting without a rule");
    JobSettings scratch;
    require(rule->apply(scratch, word.value), "a setting its rule does not take");
  }
}

}  // namespace tolvern::fuzz
