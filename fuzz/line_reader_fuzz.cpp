// Feeds arbitrary bytes to the line reader through a source that hands them
// over in chunks of random size (the first byte seeds the sizes), so that a
// CR LF pair, a Ctrl-Z or a 255-byte cut can fall on any chunk boundary.
//
// Checked: every piece holds at most 255 bytes and no CR or LF; the pieces
// put together hold every byte before the first Ctrl-Z except the line ends,
// none lost and none repeated; and the pieces are exactly the lines of the
// text: a line ends at CR LF, a lone CR or a lone LF, a longer line is cut
// into 255-byte pieces, a piece of exactly 255 bytes takes the line end
// after it, and the last line needs no line end. The marks of the one scan
// (backslashes, bytes above 127, ESC) are those of each piece's own bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/line_reader.h"

namespace {

constexpr std::size_t kMaxPiece = 255;

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "line_reader_fuzz: %s\n", what);
    std::abort();
  }
}

class ChunkedSource : public tolvern::ByteSource {
 public:
  ChunkedSource(std::string_view bytes, std::uint32_t seed) : bytes_(bytes), state_(seed | 1u) {}

  std::size_t read(std::span<char> buffer) override {
    const std::size_t chunk = 1 + next_random() % 300;
    const std::size_t count = std::min({chunk, buffer.size(), bytes_.size()});
    std::copy_n(bytes_.begin(), count, buffer.begin());
    bytes_.remove_prefix(count);
    return count;
  }

 private:
  std::uint32_t next_random() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  std::string_view bytes_;
  std::uint32_t state_;
};

bool is_line_end(char c) {
  return c == '\r' || c == '\n';
}

// The pieces the text must come as, worked out the plain way.
std::vector<std::string> expected_pieces(std::string_view text) {
  text = text.substr(0, text.find('\x1a'));
  std::vector<std::string> pieces;
  std::string piece;
  bool after_full_piece = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (is_line_end(text[at])) {
      if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
      if (!after_full_piece) pieces.push_back(piece);
      piece.clear();
      after_full_piece = false;
      continue;
    }
    after_full_piece = false;
    piece += text[at];
    if (piece.size() == kMaxPiece) {
      pieces.push_back(piece);
      piece.clear();
      after_full_piece = true;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

std::string without_line_ends(std::string_view text) {
  std::string kept;
  for (const char c : text.substr(0, text.find('\x1a'))) {
    if (!is_line_end(c)) kept += c;
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  tolvern::LineReader reader(std::make_unique<ChunkedSource>(text, data[0] * 2654435761u));

  std::vector<std::string> pieces;
  std::string joined;
  std::string line;
  tolvern::LineMarks marks;
  tolvern::LineMarks expected_marks;
  while (reader.next(line, marks)) {
    tolvern::mark_line(line, expected_marks);
    require(marks.backslashes == expected_marks.backslashes &&
                marks.high_or_escape == expected_marks.high_or_escape,
            "the scan's marks are not the piece's backslashes, bytes above 127 and ESCs");
    require(line.size() <= kMaxPiece, "a piece longer than 255 bytes");
    require(line.find_first_of("\r\n") == std::string::npos, "a CR or LF inside a piece");
    require(pieces.size() <= text.size(), "more pieces than bytes: the reader does not end");
    joined += line;
    pieces.push_back(line);
  }
  require(joined == without_line_ends(text), "bytes lost or repeated");

  // The views of the reader's own bytes give the same pieces, whatever the reads.
  tolvern::LineReader viewing(std::make_unique<ChunkedSource>(text, data[0] * 40503u + 1));
  std::string_view view;
  std::string storage;
  std::size_t viewed = 0;
  while (viewing.next(view, storage, marks)) {
    require(viewed < pieces.size() && view == pieces[viewed], "a view is not the piece");
    ++viewed;
  }
  require(viewed == pieces.size(), "the views hold fewer pieces");
  require(pieces == expected_pieces(text), "the pieces are not the lines of the text");
  require(!reader.next(line), "a line after the end of the file");
  return 0;
}
