#include "platform/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "base/plain_scan.h"

namespace tolvern {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = 26;

}  // namespace

LineReader::LineReader(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

bool LineReader::next(std::string& line) {
  return next(line, unused_marks_);
}

// The scan that finds the line's end is the one loop every byte of a print
// job passes through; it notes the line's backslashes, bytes above 127 and
// ESCs on the way.
bool LineReader::next(std::string& line, LineMarks& marks) {
  line.clear();
  marks.clear();
  const bool continues = start_line();
  return counted(read_rest(line, marks), continues);
}

bool LineReader::next(std::string_view& line, std::string& storage, LineMarks& marks) {
  marks.clear();
  const bool continues = start_line();
  line = {};
  if (begin_ == end_ && !fill()) return false;
  const char* first = buffer_.data() + begin_;
  const char* last = first + std::min(end_ - begin_, kMaxLine);
  const char* stop = scan_(first, last, 0, marks);
  const auto size = static_cast<std::size_t>(stop - first);
  begin_ += size;
  if (stop == last && size < kMaxLine) {
    // The buffer ran out inside the line: it goes on in the next read.
    storage.assign(first, size);
    const bool more = read_rest(storage, marks);
    line = storage;
    return counted(more, continues);
  }
  line = std::string_view(first, size);
  return counted(end_line(stop, last, size != 0), continues);
}

// Takes the line end the piece handed out last left behind. Gives whether
// the line about to be read goes on with that piece: a full piece whose line
// end did not follow it.
bool LineReader::start_line() {
  const bool after_piece = pending_ == Pending::LineEndAfterPiece;
  return !take_pending_line_end() && after_piece;
}

bool LineReader::counted(bool got, bool continues) {
  if (got) {
    continues_ = continues;
    if (!continues) ++line_number_;
  }
  return got;
}

// Reads the rest of a line into `line`, which holds its start.
bool LineReader::read_rest(std::string& line, LineMarks& marks) {
  for (;;) {
    if (begin_ == end_ && !fill()) return !line.empty();
    const char* first = buffer_.data() + begin_;
    const char* last = first + std::min(end_ - begin_, kMaxLine - line.size());
    const char* stop = scan_(first, last, line.size(), marks);
    line.append(first, static_cast<std::size_t>(stop - first));
    begin_ += static_cast<std::size_t>(stop - first);
    if (stop == last && line.size() < kMaxLine) continue;  // the buffer ran out first
    return end_line(stop, last, !line.empty());
  }
}

// After a line that ended at `stop`: a full piece (at `last`), a Ctrl-Z (the
// end of the file), or a CR or LF. Gives whether there is a line.
bool LineReader::end_line(const char* stop, const char* last, bool have_line) {
  if (stop == last) {
    pending_ = Pending::LineEndAfterPiece;
    return true;
  }
  if (*stop == kCtrlZ) {
    end_of_file();
    return have_line;
  }
  ++begin_;
  if (*stop == kCr) pending_ = Pending::LfAfterCr;
  return true;
}

// What may belong to the line handed out last is looked at only when the
// next one is asked for: on a pipe the bytes after a CR may be long in
// coming, and the line must not wait for them. A full piece that stands
// right before its line end takes it along, so a line of exactly 255 bytes
// is one piece and not a piece and an empty line; an LF right after a CR is
// part of its line end.
bool LineReader::take_pending_line_end() {
  const Pending pending = std::exchange(pending_, Pending::Nothing);
  if (pending == Pending::Nothing) return false;
  const int c = peek();
  if (c == kLf) {
    ++begin_;
    return true;
  }
  if (c == kCr && pending == Pending::LineEndAfterPiece) {
    ++begin_;
    if (peek() == kLf) ++begin_;
    return true;
  }
  return false;
}

std::int64_t LineReader::pass_plain_lines(std::int64_t most, std::vector<std::string_view>* lines) {
  if (most <= 0) return 0;
  if (pending_ == Pending::LineEndAfterPiece) return 0;
  if (pending_ == Pending::LfAfterCr) {
    if (begin_ == end_) return 0;  // what follows the CR is not read yet
    pending_ = Pending::Nothing;
    if (buffer_[begin_] == kLf) ++begin_;
  }
  // The bytes are looked at 32 at a time: a byte that is no plain text is
  // either the end of a line, which is passed, or the end of the pass. The
  // last bytes of the buffer, short of a block, are left to next().
  const char* const data = buffer_.data();
  std::int64_t passed = 0;
  std::size_t line_start = begin_;
  for (std::size_t block = begin_; block + kPlainMaskBlock <= end_; block += kPlainMaskBlock) {
    std::uint32_t mask = plain_mask_(data + block);
    // An LF after a CR that ended the block before is behind already.
    if (line_start > block) mask &= ~std::uint32_t{0} << (line_start - block);
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t at = block + static_cast<std::size_t>(__builtin_ctz(mask));
      if (at < line_start) continue;
      const char c = data[at];
      const std::size_t length = at - line_start;
      if ((c != kCr && c != kLf) || length == 0 || length > kMaxLine) {
        return passed_lines(line_start, passed);
      }
      std::size_t next = at + 1;
      if (c == kCr) {
        if (next == end_) {
          pending_ = Pending::LfAfterCr;
        } else if (data[next] == kLf) {
          ++next;
        }
      }
      if (lines != nullptr) lines->emplace_back(data + line_start, length);
      line_start = next;
      if (++passed == most) return passed_lines(line_start, passed);
    }
  }
  return passed_lines(line_start, passed);
}

std::int64_t LineReader::passed_lines(std::size_t next_line, std::int64_t passed) {
  begin_ = next_line;
  line_number_ += passed;
  if (passed > 0) continues_ = false;
  return passed;
}

void LineReader::end_of_file() {
  // Whatever follows the Ctrl-Z is never read.
  begin_ = end_;
  at_end_ = true;
}

int LineReader::peek() {
  if (begin_ == end_ && !fill()) return -1;
  return static_cast<std::uint8_t>(buffer_[begin_]);
}

bool LineReader::fill() {
  if (at_end_) return false;
  begin_ = 0;
  end_ = source_->read(std::span<char>(buffer_.data(), kBufferSize));
  if (end_ == 0) at_end_ = true;
  return end_ != 0;
}

}  // namespace tolvern
