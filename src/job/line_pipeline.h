#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/code_state.h"

namespace tolvern {

// What a text line goes through on its way to the printer, written once: the
// print loop, the tests and the fuzzer all call prepare_text_line.

// Whether the line opens a soft-font block ("\LOAD\" alone, outside literal
// mode): the block's lines then go to the font download, not through the steps.
bool opens_soft_font_block(std::string_view line, int literal_mode);

// Working room a caller preparing many lines keeps from line to line, so no
// line allocates.
struct LineScratch {
  std::vector<std::size_t> backslashes;  // positions of the line's backslashes
  std::string text;                      // the line rebuilt by the codes
};

// The steps of a text line, in this order:
//   1. the line directives "\FF", "\LF", "\SP" (first of each, either case;
//      none in literal mode);
//   2. the formatting codes, asking `cancelled` (if given) before the first
//      and after each one;
//   3. the backslashes held as "/" put back;
//   4. the shift-in byte 15 before the first ESC "(" of the run.
// The line is scanned for backslashes once, before the first step; the
// directives and the codes work from that list. False when cancelled (the
// line is then left half done). Throws codes::CodeError.
bool prepare_text_line(std::string& line, codes::CodeState& codes, bool& shift_in_done,
                       LineScratch& scratch, const std::function<bool()>& cancelled);

}  // namespace tolvern
