#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "charsets/converter.h"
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

// The printer's symbol sets for a job's text: the converter and what it
// carries from line to line (the set in force, the characters printed as ?).
struct LineCharsets {
  const charsets::Converter* converter = nullptr;  // none: the text goes out byte for byte
  charsets::CharsetState state;
  charsets::StandIns stand_ins;
};

// The steps of a text line, in this order:
//   1. the line directives "\FF", "\LF", "\SP" (first of each, either case;
//      none in literal mode);
//   2. the formatting codes, asking `cancelled` (if given) before the first
//      and after each one;
//   3. the backslashes held as "/" put back;
//   4. the text's characters in the printer's symbol sets, when `charsets`
//      has a converter (after the codes, so it sees the text's own set
//      selections and resets as the printer will);
//   5. the shift-in byte 15 before the first ESC "(" of the run, the text's
//      or the converter's.
// The line is scanned for backslashes once, before the first step; the
// directives and the codes work from that list. False when cancelled (the
// line is then left half done). Throws codes::CodeError.
bool prepare_text_line(std::string& line, codes::CodeState& codes, bool& shift_in_done,
                       LineScratch& scratch, const std::function<bool()>& cancelled,
                       LineCharsets* charsets = nullptr);

}  // namespace tolvern
