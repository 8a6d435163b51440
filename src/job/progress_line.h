#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tolvern {

// "PRINTING LINE #" and the count with one blank in front, built without
// allocating: it is rebuilt for every printed line.
class ProgressLine {
 public:
  std::string_view text(std::int64_t line_count);

 private:
  std::array<char, 40> buffer_{};
};

}  // namespace tolvern
