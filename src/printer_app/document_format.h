#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tolvern::printer_app {

// The format of a document sent as application/octet-stream (what
// `tolvern-printer-app submit` and many clients send), from its first bytes,
// where PAPPL's own look (PDF, PostScript, pictures, raster) found none: a
// stream that opens with ESC is PCL; one without NUL bytes is text.
// Nothing for anything else.
std::optional<std::string_view> sniffed_format(std::span<const unsigned char> header);

}  // namespace tolvern::printer_app
