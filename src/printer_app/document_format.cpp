#include "printer_app/document_format.h"

#include <algorithm>

namespace tolvern::printer_app {

std::optional<std::string_view> sniffed_format(std::span<const unsigned char> header) {
  if (header.empty()) return std::nullopt;
  // A reset, a universal exit to PJL, or any other command: a print stream.
  if (header.front() == 0x1b) return "application/vnd.hp-pcl";
  if (std::ranges::find(header, 0) != header.end()) return std::nullopt;
  return "text/plain";
}

}  // namespace tolvern::printer_app
