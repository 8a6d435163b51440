#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "codes/code_state.h"

namespace tolvern {

// The steps the print loop takes with every line, as functions of the line
// and the state they touch, so they can be tested and fuzzed on their own.

enum class LineKind { Text, SoftFontBlock };

// The line directives "\FF", "\LF" and "\SP" (first occurrence of each, either
// case) and the "\LOAD\" test. Nothing is looked for in literal mode.
LineKind apply_line_directives(std::string& line, int literal_mode);

// Translates the formatting codes of the line, one backslash per call, asking
// `cancelled` (if given) before the first call and after each one. False when
// cancelled.
// `scratch` is working room that a caller translating many lines keeps.
bool translate_line(std::string& line, codes::CodeState state,
                    const std::function<bool()>& cancelled);
bool translate_line(std::string& line, std::string& scratch, codes::CodeState state,
                    const std::function<bool()>& cancelled);

// Writes the backslashes held as "/" back into the line and empties the list.
void restore_literal_backslashes(std::string& line, std::vector<std::size_t>& positions);

// Puts the shift-in byte 15 directly before the first ESC "(" of the run.
void insert_shift_in(std::string& line, bool& shift_in_done);

}  // namespace tolvern
