#include "platform/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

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
  take_pending_line_end();
  return read_rest(line, marks);
}

bool LineReader::next(std::string_view& line, std::string& storage, LineMarks& marks) {
  marks.clear();
  take_pending_line_end();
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
    return more;
  }
  line = std::string_view(first, size);
  return end_line(stop, last, size != 0);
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
void LineReader::take_pending_line_end() {
  const Pending pending = std::exchange(pending_, Pending::Nothing);
  if (pending == Pending::Nothing) return;
  const int c = peek();
  if (c == kLf) {
    ++begin_;
  } else if (c == kCr && pending == Pending::LineEndAfterPiece) {
    ++begin_;
    if (peek() == kLf) ++begin_;
  }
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
