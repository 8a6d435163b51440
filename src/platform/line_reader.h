#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/line_scan.h"
#include "platform/file_system.h"

namespace tolvern {

// Reads a text file line by line: a line ends at CR LF, at a lone CR or at a
// lone LF; a Ctrl-Z ends the file; a longer line comes as pieces of at most
// 255 bytes, and a piece of exactly 255 bytes takes the line end after it.
class LineReader {
 public:
  static constexpr std::size_t kMaxLine = 255;
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit LineReader(std::unique_ptr<ByteSource> source);

  // The next line without its line end; false at the end of the file. The
  // line's storage is reused, so a caller that keeps one string allocates once.
  bool next(std::string& line);
  // The same, with what the one pass that found the line's end saw in it.
  bool next(std::string& line, LineMarks& marks);
  // The same, the line a view of the reader's own bytes where it came in one
  // read (most lines; no copy), else of `storage`; valid until the next call.
  bool next(std::string_view& line, std::string& storage, LineMarks& marks);

 private:
  bool read_rest(std::string& line, LineMarks& marks);
  bool end_line(const char* stop, const char* last, bool have_line);
  bool fill();
  int peek();
  void take_pending_line_end();
  void end_of_file();

  enum class Pending { Nothing, LfAfterCr, LineEndAfterPiece };

  std::unique_ptr<ByteSource> source_;
  LineScan scan_ = widest_line_scan();
  LineMarks unused_marks_;
  // The scan reads whole blocks, also past the bytes the buffer holds.
  std::array<char, kBufferSize + kLineScanOverrun> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  Pending pending_ = Pending::Nothing;
};

}  // namespace tolvern
