#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/status_numbers.h"

namespace tolvern::codes {

// The state the formatting codes read and change from line to line, owned by
// the run: literal mode (0 or 1, toggled by code Q), the soft-font count
// (raised by each font a block sends, lowered by code D), and the positions
// (from 0) of the backslashes of the current line that start no code, held
// as "/" until the line is finished.
struct CodeState {
  int literal_mode = 0;
  std::int16_t font_count = 0;
  std::vector<std::size_t> literal_backslashes;
};

// A code whose argument cannot be used: error_number::kIllegalFunctionCall
// (code S with fewer than two characters after it) or error_number::kOverflow
// (a whole number outside -32768..32767).
struct CodeError {
  int number;
};

}  // namespace tolvern::codes
