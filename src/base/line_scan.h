#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tolvern {

// The most bytes of a text line taken at a time: a longer line comes as
// pieces of this many bytes, each printed as a line of its own.
inline constexpr std::size_t kLongestLinePiece = 255;

// What the one pass over a line saw besides its end: where its backslashes
// stand (the codes start there) and whether it holds a byte above 127 or an
// ESC (the symbol sets look at those). A line with neither is printed as it
// is.
struct LineMarks {
  std::vector<std::size_t> backslashes;  // positions in the line, left to right
  bool high_or_escape = false;

  void clear() {
    backslashes.clear();
    high_or_escape = false;
  }
};

// The bytes a line scan may read past `last` (they must be readable; what
// they hold does not count).
inline constexpr std::size_t kLineScanOverrun = 64;

// One pass over [first, last), a block of bytes at a time: gives the first
// CR, LF or Ctrl-Z (or last), and notes in `marks` what stands before it,
// the backslashes' positions counted from `offset`.
using LineScan = const char* (*)(const char* first, const char* last, std::size_t offset,
                                 LineMarks& marks);

// The scan with the widest vector instructions this machine has: AVX2 (two
// blocks of 32 bytes a round), else SSE2 (16), else a byte at a time.
LineScan widest_line_scan();

// Every scan this machine can run, by name, so that each can be checked
// against the others.
struct NamedLineScan {
  std::string_view name;
  LineScan scan;
};
std::vector<NamedLineScan> line_scans_here();

// The marks of a whole line, every byte of it (a CR or LF in it ends
// nothing here): for a line that did not come from the line reader.
void mark_line(std::string_view line, LineMarks& marks);

}  // namespace tolvern
