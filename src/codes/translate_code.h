#pragma once

#include <string>

#include "codes/code_state.h"

namespace tolvern::codes {

// Deals with the first backslash of the line and rewrites the line in place:
// a code becomes its PCL escape sequence, an unrecognised one is held as "/"
// and its position appended to state.literal_backslashes. The line must hold
// a backslash. Throws CodeError.
void translate_code(std::string& line, CodeState state);

}  // namespace tolvern::codes
