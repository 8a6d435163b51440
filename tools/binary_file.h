#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "safe_replace.h"

namespace tolvern::setup {

// The whole contents of a binary. Throws Refused when it cannot be read.
std::string read_binary(const std::string& path);

// Puts `bytes` in place of the binary at `path` (the file a symbolic link
// points at) without ever leaving it half written (replace_file), with the
// binary's mode and, where allowed, its owner. Refuses a binary that is not
// writable. The caller holds the lock of its directory from the reading on.
void replace_binary(const std::string& path, std::string_view bytes,
                    const BeforeRename& before_rename = {});

}  // namespace tolvern::setup
