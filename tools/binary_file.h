#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvern::setup {

// The whole contents of a binary. Throws Refused when it cannot be read.
std::string read_binary(const std::string& path);

// Puts `bytes` in place of the binary at `path` (the file a symbolic link
// points at) without ever leaving it half written: a new file in the same
// directory, with the binary's mode and, where allowed, its owner, written
// and synced, then renamed over it. Refuses a binary that is not writable.
void replace_binary(const std::string& path, std::string_view bytes);

// The tolvern this tool was installed with: the one in `own_directory` (the
// tool's), else the first on `search_path` (PATH's form).
std::optional<std::string> installed_tolvern(const std::string& own_directory,
                                             std::string_view search_path);

// The directory of the running program.
std::string own_directory();

}  // namespace tolvern::setup
