#pragma once

#include <string_view>

namespace tolvern {

// Whether a font file path may be opened at all: no control character or
// blank, no wildcard, no quote and none of < > | + , ; = . Such characters
// would have been taken apart by a command line; a path holding one is
// treated as a missing font and never opened. "/" is the directory
// separator here and is allowed.
bool is_plain_path(std::string_view path);

}  // namespace tolvern
