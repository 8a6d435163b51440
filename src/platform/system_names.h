#pragma once

#include <string>
#include <string_view>

#include "base/utf8_locale.h"

namespace tolvern {

// The name handed to the system for a job's byte string: backslashes become
// "/", trailing blanks are dropped, and bytes above 127 are converted from
// code page 437 to UTF-8 when the locale is UTF-8.
std::string system_name(std::string_view name);
std::string system_name(std::string_view name, bool utf8);

// As system_name, but backslashes stay: for names that are no paths
// (a print queue, a host).
std::string system_text(std::string_view name, bool utf8);

// A command-line word as the job's byte string: UTF-8 characters that have a
// code page 437 form above 127 become that byte when the locale is UTF-8.
// Everything else keeps its bytes: ASCII, characters whose code page 437 form
// is a control code (so "♪" never turns into a CR), characters with no code
// page 437 form, and bytes that are no valid UTF-8.
std::string job_name_from_argument(std::string_view word);
std::string job_name_from_argument(std::string_view word, bool utf8);

}  // namespace tolvern
