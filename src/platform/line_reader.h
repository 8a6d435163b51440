#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/line_scan.h"
#include "base/plain_scan.h"
#include "platform/file_system.h"

namespace tolvern {

// Reads a text file line by line: a line ends at CR LF, at a lone CR or at a
// lone LF; a Ctrl-Z ends the file; a longer line comes as pieces of at most
// 255 bytes, and a piece of exactly 255 bytes takes the line end after it.
class LineReader {
 public:
  static constexpr std::size_t kMaxLine = kLongestLinePiece;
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

  // The number of the file's line the piece last handed out belongs to,
  // counting from 1, and whether that piece goes on with the one before it
  // (the line was longer than a piece).
  std::int64_t line_number() const { return line_number_; }
  bool continues() const { return continues_; }

  // Passes over the lines ahead that the bytes already read hold whole and
  // that are plain: printable ASCII with no backslash, not empty, one piece
  // long. Such a line comes out of the steps of a line as it went in and
  // prints as one row. Gives how many were passed; the line numbers count
  // them. At most `most` lines; with `lines`, each line passed is put there
  // without its line end, a view of the reader's bytes valid until the next
  // call. For a reading that only follows the pages, and for a listing that
  // prints such lines as they are.
  std::int64_t pass_plain_lines(std::int64_t most = std::numeric_limits<std::int64_t>::max(),
                                std::vector<std::string_view>* lines = nullptr);

  // The file being read.
  const ByteSource& source() const { return *source_; }

 private:
  bool start_line();
  bool counted(bool got, bool continues);
  bool read_rest(std::string& line, LineMarks& marks);
  bool end_line(const char* stop, const char* last, bool have_line);
  std::int64_t passed_lines(std::size_t next_line, std::int64_t passed);
  bool fill();
  int peek();
  bool take_pending_line_end();
  void end_of_file();

  enum class Pending { Nothing, LfAfterCr, LineEndAfterPiece };

  std::unique_ptr<ByteSource> source_;
  LineScan scan_ = widest_line_scan();
  PlainMask plain_mask_ = widest_plain_mask();
  LineMarks unused_marks_;
  // The scan reads whole blocks, also past the bytes the buffer holds.
  std::array<char, kBufferSize + kLineScanOverrun> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  Pending pending_ = Pending::Nothing;
  std::int64_t line_number_ = 0;
  bool continues_ = false;
};

}  // namespace tolvern
