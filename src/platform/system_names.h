#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// The name handed to the system for a job's byte string: backslashes become
// "/", trailing blanks are dropped, and bytes above 127 are converted from
// code page 437 to UTF-8 when the locale is UTF-8.
std::string system_name(std::string_view name);

// A command-line word as the job's byte string: UTF-8 characters that have a
// code page 437 form become that byte when the locale is UTF-8.
std::string job_name_from_argument(std::string_view word);

// Whether the current locale's character set is UTF-8 (decided once).
bool locale_is_utf8();

}  // namespace tolvern
