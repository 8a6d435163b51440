#include "fonts/block_line.h"

#include <algorithm>

namespace tolvern {

BlockLine classify_block_line(std::string_view line) {
  if (line == "\\END\\") return BlockLine::End;
  if (line.find("PATH=") != std::string_view::npos) return BlockLine::FontPath;
  return BlockLine::FontName;
}

std::string font_path_from_line(std::string_view line) {
  // Counted from the line's start, not from "PATH=": " PATH=C:\F" gives "=C:\F\".
  std::string path(line.substr(std::min<std::size_t>(5, line.size())));
  if (!path.empty() && path.back() != ':' && path.back() != '\\' && path.back() != '/') {
    path.push_back('\\');
  }
  return path;
}

}  // namespace tolvern
