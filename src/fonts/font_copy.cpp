#include "fonts/font_copy.h"

#include <vector>

#include "base/termination.h"
#include "errors/run_error.h"

namespace tolvern {

std::unique_ptr<ByteSource> open_font_file(FileSystem& files, std::string_view path) {
  return at(Location::OpenFontFile, [&] { return files.open_read(path); });
}

void copy_font_bytes(ByteSource& font, Port& port) {
  std::vector<char> buffer(kFontCopyBuffer);
  while (true) {
    // A large font on a slow printer takes a while; a signal must not wait for it.
    throw_if_terminated();
    const std::size_t count = at(Location::CopyFontFile, [&] { return font.read(buffer); });
    if (count == 0) return;
    at(Location::CopyFontFile, [&] { port.write(std::string_view(buffer.data(), count)); });
  }
}

}  // namespace tolvern
