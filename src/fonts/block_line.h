#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// What a line inside a "\LOAD\" block stands for, told apart in this order.
enum class BlockLine {
  End,       // exactly "\END\"
  FontPath,  // holds "PATH=" anywhere (upper case)
  FontName,  // anything else, an empty line included
};

BlockLine classify_block_line(std::string_view line);

// The font directory a "PATH=" line sets: the line from its sixth character
// on, whatever stands before "PATH=", with "\" appended unless it is empty or
// already ends in a separator (":", "\" or "/").
std::string font_path_from_line(std::string_view line);

}  // namespace tolvern
