#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/file_system.h"
#include "platform/port.h"

namespace tolvern {

// The copy goes through one buffer of this size, so memory stays the same
// whatever the size of the font file.
inline constexpr std::size_t kFontCopyBuffer = 64 * 1024;

// Opens a font file for the copy; a failure is a RunError at OpenFontFile.
std::unique_ptr<ByteSource> open_font_file(FileSystem& files, std::string_view path);

// Sends every byte of the font file to the port, unchanged and nothing else;
// a failing read or write is a RunError at CopyFontFile.
void copy_font_bytes(ByteSource& font, Port& port);

}  // namespace tolvern
