#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tolvern {

// "PRINTING LINE #" and the count with one blank in front, built without
// allocating: it is rebuilt for every printed line, and the next count is
// usually one more than the last, so its digits are counted up in place.
class ProgressLine {
 public:
  struct Shown {
    std::string_view text;
    // Where the text differs from the one shown before, when it has the
    // same length (so it stands at the same place); 0 otherwise.
    std::size_t first_changed;
  };

  Shown text(std::int64_t line_count);

 private:
  std::size_t count_up();

  std::array<char, 48> buffer_{};
  std::size_t size_ = 0;
  std::int64_t shown_ = -1;
};

}  // namespace tolvern
