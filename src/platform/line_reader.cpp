#include "platform/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace tolvern {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = 26;

bool is_stop(char c) {
  return c == kCr || c == kLf || c == kCtrlZ;
}

// Whether any byte of the word equals `byte`, eight bytes at a time.
bool has_byte(std::uint64_t word, char byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const std::uint64_t x = word ^ (kOnes * static_cast<std::uint8_t>(byte));
  return ((x - kOnes) & ~x & kHighs) != 0;
}

// The first CR, LF or Ctrl-Z in [first, last), or last. Text lines are long
// runs without any of them, so whole words are skipped at once.
const char* find_stop(const char* first, const char* last) {
  while (last - first >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, first, sizeof word);
    if (has_byte(word, kCr) || has_byte(word, kLf) || has_byte(word, kCtrlZ)) break;
    first += 8;
  }
  while (first != last && !is_stop(*first)) ++first;
  return first;
}

}  // namespace

LineReader::LineReader(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

bool LineReader::next(std::string& line) {
  line.clear();
  for (;;) {
    if (begin_ == end_ && !fill()) return !line.empty();
    const char* first = buffer_.data() + begin_;
    const char* last = first + std::min(end_ - begin_, kMaxLine - line.size());
    const char* stop = find_stop(first, last);
    line.append(first, stop);
    begin_ += static_cast<std::size_t>(stop - first);
    if (stop == last) {
      if (line.size() < kMaxLine) continue;  // the buffer ran out first
      take_line_end();
      return true;
    }
    if (*stop == kCtrlZ) {
      end_of_file();
      return !line.empty();
    }
    ++begin_;
    if (*stop == kCr && peek() == kLf) ++begin_;
    return true;
  }
}

// A full piece that stands right before its line end takes it along, so a
// line of exactly 255 bytes is one piece and not a piece and an empty line.
void LineReader::take_line_end() {
  const int c = peek();
  if (c == kLf) {
    ++begin_;
  } else if (c == kCr) {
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
  end_ = source_->read(std::span<char>(buffer_));
  if (end_ == 0) at_end_ = true;
  return end_ != 0;
}

}  // namespace tolvern
