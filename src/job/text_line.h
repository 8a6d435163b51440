#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/line_scan.h"
#include "charsets/converter.h"
#include "codes/code_state.h"

namespace tolvern {

// What a line of the text file turned out to be.
enum class LineOutcome {
  FontBlock,  // "\LOAD\" alone, outside literal mode: the lines after it go to the font download
  Printed,    // the line is ready for the printer
  Cancelled,  // the cancel check said yes; the line is left half done
};

// What the steps of a text line carry from one line to the next.
struct TextLineState {
  codes::CodeState codes;  // literal mode, soft-font count, held backslashes
  bool shift_in_done = false;
  charsets::CharsetState charsets;  // the set in force, a character cut at the line's end
  charsets::StandIns stand_ins;     // the characters printed as "?"
};

// The steps every text line goes through on its way to the printer, with the
// state they carry from line to line and the working room they reuse, so no
// line allocates. The print loop, the tests and the fuzzer all take lines
// through this one value. It borrows the converter (none: the text goes out
// byte for byte) and may be copied.
//
// A line goes through, in this order:
//   1. the line directives "\FF", "\LF", "\SP" (first of each, either case;
//      none in literal mode);
//   2. the formatting codes, asking `cancelled` (if given) before the first
//      and after each one;
//   3. the backslashes held as "/" put back;
//   4. the text's characters in the printer's symbol sets, when there is a
//      converter (after the codes, so it sees the text's own set selections
//      and resets as the printer will);
//   5. the shift-in byte 15 before the first ESC "(" of the run, the text's
//      or the converter's.
// The line is scanned for backslashes once, before the first step; the
// directives and the codes work from that list.
class TextLine {
 public:
  explicit TextLine(charsets::Converter* converter = nullptr) : converter_(converter) {}

  // Rewrites `line` for the printer, or leaves a font block's first line as
  // it is. Throws codes::CodeError.
  LineOutcome take(std::string& line, const std::function<bool()>& cancelled = {});
  // The same for a line whose marks the line reader noted while it read it
  // (so it is not scanned again); the marks are used up.
  LineOutcome take(std::string& line, LineMarks& marks, const std::function<bool()>& cancelled);
  // The same for a line the reader lent, a view of its own bytes: a line
  // that goes to the printer as it is stays that view, any other is rebuilt
  // in `room` or in this value's working room, which `line` then views
  // until the next line is taken.
  LineOutcome take(std::string_view& line, std::string& room, LineMarks& marks,
                   const std::function<bool()>& cancelled);

  // Whether take() would hand `line` back as it is and change nothing:
  // printable ASCII without a backslash, and no character of a symbol set
  // waiting on its line. A pass that only follows the pages need not take it.
  bool leaves_as_it_is(std::string_view line) const;

  // What the text still held at its end, for the printer before the form feed.
  std::string finish();

  TextLineState& state() { return state_; }
  const TextLineState& state() const { return state_; }

 private:
  LineOutcome take_lent(std::string_view& line, LineMarks& marks,
                        const std::function<bool()>& cancelled);

  charsets::Converter* converter_;
  TextLineState state_;
  LineMarks marks_;        // of a line scanned here
  std::string scratch_;    // the line rebuilt by the codes, then the converter
  std::string converted_;  // a lent line's conversion
};

}  // namespace tolvern
