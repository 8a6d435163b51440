#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include "support/bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/system_failure.h"
#include "support/case_names.h"

namespace tolvern {
namespace {

using Lines = std::vector<std::string>;

// Hands the bytes out in chunks of a fixed size (or as much as the reader
// asks for), and counts how many bytes it has handed out.
class ChunkSource : public ByteSource {
 public:
  ChunkSource(std::string bytes, std::size_t chunk, std::size_t* handed_out)
      : bytes_(std::move(bytes)), chunk_(chunk), handed_out_(handed_out) {}
  std::size_t read(std::span<char> buffer) override {
    const std::size_t n = std::min({buffer.size(), bytes_.size() - at_, chunk_});
    std::memcpy(buffer.data(), bytes_.data() + at_, n);
    at_ += n;
    *handed_out_ = at_;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t at_ = 0;
  std::size_t* handed_out_;
};

constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
const std::size_t kChunkings[] = {1, 2, 7, kWhole};

Lines read_all(const std::string& bytes, std::size_t chunk, std::size_t* handed_out = nullptr) {
  std::size_t ignored = 0;
  LineReader reader(
      std::make_unique<ChunkSource>(bytes, chunk, handed_out != nullptr ? handed_out : &ignored));
  Lines lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  // The end stays the end.
  EXPECT_FALSE(reader.next(line));
  return lines;
}

// The same through the reader's views of its own bytes.
Lines read_all_as_views(const std::string& bytes, std::size_t chunk) {
  std::size_t ignored = 0;
  LineReader reader(std::make_unique<ChunkSource>(bytes, chunk, &ignored));
  Lines lines;
  std::string_view line;
  std::string storage;
  LineMarks marks;
  while (reader.next(line, storage, marks)) lines.emplace_back(line);
  EXPECT_FALSE(reader.next(line, storage, marks));
  return lines;
}

// Distinct bytes, so a lost or repeated byte shows.
std::string text_of(std::size_t length, char first = 'A') {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(first + i % 26));
  return text;
}

struct LineCase {
  std::string name;
  std::string input;
  Lines expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name << ": " << testing::escaped(c.input);
}

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitsIntoTheExpectedLinesWhateverTheChunks) {
  for (const std::size_t chunk : kChunkings) {
    EXPECT_EQ(read_all(GetParam().input, chunk), GetParam().expected) << "chunk " << chunk;
    EXPECT_EQ(read_all_as_views(GetParam().input, chunk), GetParam().expected)
        << "views, chunk " << chunk;
  }
}

const std::string kBinary = std::string("a\0b\x7f", 4) + "\x80\x81\xfe\xff\x1b\t\f";

INSTANTIATE_TEST_SUITE_P(
    Ends, LineRules,
    ::testing::Values(
        LineCase{"empty file", "", {}}, LineCase{"only LF", "\n", {""}},
        LineCase{"only CR", "\r", {""}}, LineCase{"only CR LF", "\r\n", {""}},
        LineCase{"two LF", "\n\n", {"", ""}}, LineCase{"no final end", "abc", {"abc"}},
        LineCase{"final LF", "abc\n", {"abc"}}, LineCase{"final CR", "abc\r", {"abc"}},
        LineCase{"CR LF", "abc\r\ndef\r\n", {"abc", "def"}},
        LineCase{"LF", "abc\ndef\n", {"abc", "def"}},
        LineCase{"lone CR", "abc\rdef", {"abc", "def"}},
        LineCase{"CR LF LF", "a\r\n\nb", {"a", "", "b"}},
        LineCase{"LF CR", "a\n\rb", {"a", "", "b"}}, LineCase{"CR CR", "a\r\rb", {"a", "", "b"}},
        LineCase{"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        LineCase{"mixed", "a\r\nb\nc\rd\r\n\r\ne", {"a", "b", "c", "d", "", "e"}},
        LineCase{"Ctrl-Z inside a line",
                 "abc\x1a"
                 "def\nghi",
                 {"abc"}},
        LineCase{"Ctrl-Z after a line end",
                 "abc\n\x1a"
                 "def",
                 {"abc"}},
        LineCase{"Ctrl-Z first",
                 "\x1a"
                 "abc\n",
                 {}},
        LineCase{"Ctrl-Z before a CR", "ab\x1a\r\n", {"ab"}},
        LineCase{"Ctrl-Z between CR and LF", "ab\r\x1a\n", {"ab"}},
        LineCase{"other bytes unchanged", kBinary + "\r\n" + kBinary, {kBinary, kBinary}}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.name);
    });

// A line of `length` bytes and the given line end, then "z" and a last line end.
Lines expected_pieces(std::size_t length, const std::string& end) {
  std::string line = text_of(length);
  if (end.empty()) line += "z";
  Lines pieces;
  for (std::size_t at = 0; at < line.size(); at += LineReader::kMaxLine) {
    pieces.push_back(line.substr(at, LineReader::kMaxLine));
  }
  if (!end.empty()) pieces.push_back("z");
  return pieces;
}

std::vector<LineCase> long_lines() {
  std::vector<LineCase> cases;
  for (const std::size_t length : {254, 255, 256, 300, 510, 511, 765}) {
    for (const std::string end : {"", "\n", "\r", "\r\n"}) {
      cases.push_back({std::to_string(length) + " bytes, end " + testing::escaped(end),
                       text_of(length) + end + "z\n", expected_pieces(length, end)});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pieces, LineRules, ::testing::ValuesIn(long_lines()),
                         [](const auto& param_info) {
                           return ::tolvern::test_names::case_name(param_info.index,
                                                                   param_info.param.name);
                         });

TEST(LineReaderPieces, AFullPieceAtTheEndOfTheFileTakesItsLineEnd) {
  for (const std::string end : {"\n", "\r", "\r\n"}) {
    EXPECT_EQ(read_all(text_of(255) + end, kWhole), Lines{text_of(255)});
    EXPECT_EQ(read_all(text_of(510) + end, 1), (Lines{text_of(255), text_of(510).substr(255)}));
  }
}

// The reader fills a buffer of kBufferSize bytes at a time. This builds a
// file whose line of `length` bytes has its CR at byte `cr_at` and its LF
// right after, with short lines in front and a last line "end".
struct Straddle {
  std::string input;
  Lines expected;
};

Straddle straddling(std::size_t length, std::size_t cr_at) {
  Straddle s;
  const std::size_t prefix = cr_at - length;
  while (s.input.size() < prefix) {
    const std::size_t content = std::min<std::size_t>(prefix - s.input.size(), 200) - 1;
    const std::string line = text_of(content, static_cast<char>('A' + s.expected.size() % 5));
    s.input += line + "\n";
    s.expected.push_back(line);
  }
  s.input += text_of(length, 'a') + "\r\n" + "end";
  s.expected.push_back(text_of(length, 'a'));
  s.expected.push_back("end");
  return s;
}

TEST(LineReaderBuffer, CrLfAcrossTwoFillsIsOneLineEnd) {
  const std::size_t last = LineReader::kBufferSize - 1;  // the first fill's last byte
  const struct {
    std::size_t length;
    std::size_t cr_at;
  } cases[] = {{100, last}, {254, last}, {255, last}, {255, last + 1}};
  for (const auto& c : cases) {
    const Straddle s = straddling(c.length, c.cr_at);
    ASSERT_EQ(s.input[c.cr_at], '\r');
    ASSERT_EQ(s.input[c.cr_at + 1], '\n');
    for (const std::size_t chunk : {std::size_t{1}, kWhole}) {
      EXPECT_EQ(read_all(s.input, chunk), s.expected)
          << c.length << "-byte line, CR at " << c.cr_at << ", chunk " << chunk;
    }
  }
}

TEST(LineReaderCtrlZ, BytesAfterCtrlZAreNeverRead) {
  const std::string input = "abc\ndef\x1a" + std::string(100'000, 'x');
  std::size_t handed_out = 0;
  EXPECT_EQ(read_all(input, 1, &handed_out), (Lines{"abc", "def"}));
  EXPECT_EQ(handed_out, input.find('\x1a') + 1);
}

TEST(LineReaderCtrlZ, NoReadAfterTheChunkThatHeldCtrlZ) {
  const std::string input = "abc\x1a" + std::string(3 * LineReader::kBufferSize, 'x');
  std::size_t handed_out = 0;
  EXPECT_EQ(read_all(input, kWhole, &handed_out), Lines{"abc"});
  EXPECT_EQ(handed_out, LineReader::kBufferSize);
}

TEST(LineReaderStorage, ALongFileComesThroughByteForByte) {
  // Lines of every length from 0 to 600 with varying ends: joined back with
  // their ends the pieces give the file again.
  std::string input;
  Lines expected;
  const std::string ends[] = {"\r\n", "\n", "\r"};
  for (std::size_t length = 0; length <= 600; ++length) {
    const std::string line = text_of(length, static_cast<char>('A' + length % 7));
    input += line + ends[length % 3];
    if (line.empty()) expected.push_back("");
    for (std::size_t at = 0; at < line.size(); at += LineReader::kMaxLine) {
      expected.push_back(line.substr(at, LineReader::kMaxLine));
    }
  }
  for (const std::size_t chunk : {std::size_t{3}, std::size_t{4096}, kWhole}) {
    EXPECT_EQ(read_all(input, chunk), expected) << "chunk " << chunk;
  }
}

class FailingSource : public ByteSource {
 public:
  std::size_t read(std::span<char> buffer) override {
    if (reads_++ == 0) {
      std::memcpy(buffer.data(), "ab\n", 3);
      return 3;
    }
    throw SystemFailure{57, 5, "read failed"};
  }

 private:
  int reads_ = 0;
};

TEST(LineReaderFailure, AReadFailureReachesTheCaller) {
  LineReader reader(std::make_unique<FailingSource>());
  std::string line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "ab");
  try {
    reader.next(line);
    FAIL() << "no failure";
  } catch (const SystemFailure& failure) {
    EXPECT_EQ(failure.number, 57);
  }
}

// What the one pass over each line notes, whatever the chunks: the
// backslashes' places in the piece handed out, and whether it holds a byte
// above 127 or an ESC.
struct MarkedLine {
  std::string line;
  std::vector<std::size_t> backslashes;
  bool high_or_escape;
  friend bool operator==(const MarkedLine&, const MarkedLine&) = default;
};

void PrintTo(const MarkedLine& marked, std::ostream* os) {
  *os << testing::escaped(marked.line) << " backslashes";
  for (const std::size_t at : marked.backslashes) *os << " " << at;
  *os << (marked.high_or_escape ? " high or ESC" : "");
}

struct MarksCase {
  const char* name;
  std::string input;
  std::vector<MarkedLine> expected;
};

class LineMarksRules : public ::testing::TestWithParam<MarksCase> {};

TEST_P(LineMarksRules, EachPieceComesWithItsOwnMarks) {
  for (const std::size_t chunk : kChunkings) {
    std::size_t ignored = 0;
    LineReader reader(std::make_unique<ChunkSource>(GetParam().input, chunk, &ignored));
    std::vector<MarkedLine> got;
    std::string line;
    LineMarks marks;
    while (reader.next(line, marks)) got.push_back({line, marks.backslashes, marks.high_or_escape});
    EXPECT_EQ(got, GetParam().expected) << "chunk " << chunk;

    LineReader viewing(std::make_unique<ChunkSource>(GetParam().input, chunk, &ignored));
    std::vector<MarkedLine> viewed;
    std::string_view view;
    std::string storage;
    while (viewing.next(view, storage, marks)) {
      viewed.push_back({std::string(view), marks.backslashes, marks.high_or_escape});
    }
    EXPECT_EQ(viewed, GetParam().expected) << "views, chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, LineMarksRules,
    ::testing::Values(
        MarksCase{"Plain", "abc\r\ndef\n", {{"abc", {}, false}, {"def", {}, false}}},
        MarksCase{"Backslashes",
                  "a\\b\\\\c\n\\\n",
                  {{"a\\b\\\\c", {1, 3, 4}, false}, {"\\", {0}, false}}},
        MarksCase{"EscAndHighByte",
                  "\x1b(8U\n\xC3\xA9\nx\n",
                  {{"\x1b(8U", {}, true}, {"\xC3\xA9", {}, true}, {"x", {}, false}}},
        // Nothing past the line's end counts, the next line's bytes included.
        MarksCase{"OnlyUpToTheLineEnd", "ab\r\\\xFF\n", {{"ab", {}, false}, {"\\\xFF", {0}, true}}},
        MarksCase{"CtrlZEndsTheMarksToo", "a\\\x1a\\\xFF", {{"a\\", {1}, false}}},
        // A long line's pieces: each counts from its own start.
        MarksCase{"LongLinePieces",
                  std::string(10, 'x') + "\\" + std::string(250, 'y') + "\\\x1b" + "\n",
                  {{std::string(10, 'x') + "\\" + std::string(244, 'y'), {10}, false},
                   {std::string(6, 'y') + "\\\x1b", {6}, true}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A line as a scan must see it, worked out byte by byte: the stop, the
// backslashes before it (from `offset`) and whether a byte above 127 or an
// ESC stands before it.
struct Scanned {
  std::size_t stop;
  std::vector<std::size_t> backslashes;
  bool high_or_escape;
  friend bool operator==(const Scanned&, const Scanned&) = default;
};

Scanned scanned_plainly(std::string_view bytes, std::size_t offset) {
  Scanned scanned{bytes.size(), {}, false};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n' || c == '\x1a') {
      scanned.stop = i;
      break;
    }
    if (c == '\\') scanned.backslashes.push_back(offset + i);
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\x1b') scanned.high_or_escape = true;
  }
  return scanned;
}

// Every scan this machine runs (a byte at a time, SSE2, AVX2) on buffers of
// the bytes that matter, with the room ending anywhere and the bytes past it
// (which a block reads) holding the same bytes.
TEST(LineScans, EveryScanFindsWhatTheBytesHold) {
  const std::string alphabet = std::string("ab\\\r\n\x1a\x1b\x80\xC3\xFF", 10);
  std::uint32_t random = 12345;
  const auto next_random = [&random] {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return random;
  };
  for (const NamedLineScan& named : line_scans_here()) {
    SCOPED_TRACE(std::string(named.name));
    for (int round = 0; round < 3000; ++round) {
      const std::size_t room = next_random() % 200;
      // Mostly plain bytes, so the stops come at every distance.
      std::string buffer(room + kLineScanOverrun, 'a');
      for (char& c : buffer) {
        if (next_random() % 16 == 0) c = alphabet[next_random() % alphabet.size()];
      }
      const std::size_t offset = next_random() % 300;
      LineMarks marks;
      marks.backslashes = {7};  // what came before: kept, added to
      marks.high_or_escape = round % 2 == 0;
      const char* stop = named.scan(buffer.data(), buffer.data() + room, offset, marks);
      Scanned expected = scanned_plainly(std::string_view(buffer).substr(0, room), offset);
      expected.backslashes.insert(expected.backslashes.begin(), 7);
      expected.high_or_escape = expected.high_or_escape || round % 2 == 0;
      ASSERT_EQ((Scanned{static_cast<std::size_t>(stop - buffer.data()), marks.backslashes,
                         marks.high_or_escape}),
                expected)
          << "round " << round << ": " << testing::escaped(buffer.substr(0, room));
    }
  }
}

// ---- where a piece stands in the file ----------------------------------

struct Piece {
  std::string text;
  std::int64_t number;
  bool continues;
  friend bool operator==(const Piece&, const Piece&) = default;
};

void PrintTo(const Piece& piece, std::ostream* os) {
  *os << piece.number << (piece.continues ? "+" : " ") << testing::escaped(piece.text);
}

std::vector<Piece> pieces_of(const std::string& bytes, std::size_t chunk) {
  std::size_t ignored = 0;
  LineReader reader(std::make_unique<ChunkSource>(bytes, chunk, &ignored));
  std::vector<Piece> pieces;
  std::string line;
  while (reader.next(line)) pieces.push_back({line, reader.line_number(), reader.continues()});
  return pieces;
}

// The file's lines as an editor counts them (each end a CR LF, a lone CR or
// a lone LF; a Ctrl-Z ends the file), each cut into pieces of 255 bytes.
std::vector<Piece> expected_places(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(line);
  std::vector<Piece> pieces;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& text = lines[n];
    for (std::size_t at = 0; at == 0 || at < text.size(); at += LineReader::kMaxLine) {
      pieces.push_back(
          {text.substr(at, LineReader::kMaxLine), static_cast<std::int64_t>(n + 1), at > 0});
    }
  }
  return pieces;
}

TEST_P(LineRules, EachPieceKnowsItsLineNumber) {
  for (const std::size_t chunk : kChunkings) {
    EXPECT_EQ(pieces_of(GetParam().input, chunk), expected_places(GetParam().input))
        << "chunk " << chunk;
  }
}

// Lines of every kind in turn: plain ones, which a reading that only follows
// the pages passes by, among empty, long, coded, high and controlled ones.
std::string mixed_text(unsigned seed) {
  const std::vector<std::string> kinds = {"plain words of a line",
                                          "",
                                          std::string(254, 'p'),
                                          std::string(255, 'q'),
                                          std::string(256, 'r'),
                                          "a \\B code",
                                          "caf\xc3\xa9",
                                          "tab\there",
                                          "form\ffeed",
                                          "x",
                                          "DEL\x7f"};
  const std::vector<std::string> ends = {"\n", "\r", "\r\n", "\n\n"};
  std::string text;
  unsigned state = seed;
  for (int i = 0; i < 400; ++i) {
    state = state * 1103515245 + 12345;
    text += kinds[(state >> 8) % kinds.size()] + ends[(state >> 20) % ends.size()];
  }
  return text;
}

bool plain(const std::string& text) {
  return !text.empty() && text.size() <= LineReader::kMaxLine &&
         std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7f && c != '\\'; });
}

// Passing the plain lines by leaves every other line as a reading of all
// of them gives it, with its number; those passed are plain, whole lines.
TEST(LineReaderPass, PassesPlainLinesAndNothingElse) {
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    const std::string text = mixed_text(seed);
    const std::vector<Piece> all = pieces_of(text, kWhole);
    for (const std::size_t chunk : {std::size_t{7}, std::size_t{4096}, kWhole}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " chunk " + std::to_string(chunk));
      std::size_t ignored = 0;
      LineReader reader(std::make_unique<ChunkSource>(text, chunk, &ignored));
      std::size_t at = 0;
      std::int64_t passed = 0;
      std::string line;
      while (true) {
        for (std::int64_t n = reader.pass_plain_lines(); n > 0; --n, ++at, ++passed) {
          ASSERT_LT(at, all.size());
          EXPECT_TRUE(plain(all[at].text)) << testing::escaped(all[at].text);
          EXPECT_FALSE(all[at].continues);
          EXPECT_TRUE(at + 1 == all.size() || !all[at + 1].continues);
        }
        if (!reader.next(line)) break;
        ASSERT_LT(at, all.size());
        EXPECT_EQ((Piece{line, reader.line_number(), reader.continues()}), all[at]);
        ++at;
      }
      EXPECT_EQ(at, all.size());
      if (chunk != 7) {
        EXPECT_GT(passed, 50);
      }
    }
  }
}

// Passing them by with their bytes, a few at a time: the lines handed out
// are the plain lines a reading of all of them gives, in order, never more
// at once than asked for.
TEST(LineReaderPass, HandsOutThePlainLinesItPasses) {
  for (const unsigned seed : {1u, 2u}) {
    const std::string text = mixed_text(seed);
    const std::vector<Piece> all = pieces_of(text, kWhole);
    for (const std::int64_t most : {std::int64_t{1}, std::int64_t{3}, std::int64_t{1000}}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " at most " + std::to_string(most));
      std::size_t ignored = 0;
      LineReader reader(std::make_unique<ChunkSource>(text, 4096, &ignored));
      std::vector<std::string_view> lines;
      std::size_t at = 0;
      std::int64_t passed = 0;
      std::string line;
      while (true) {
        lines.clear();
        const std::int64_t n = reader.pass_plain_lines(most, &lines);
        ASSERT_LE(n, most);
        ASSERT_EQ(static_cast<std::int64_t>(lines.size()), n);
        for (const std::string_view passed_line : lines) {
          ASSERT_LT(at, all.size());
          EXPECT_EQ(passed_line, all[at].text);
          EXPECT_TRUE(plain(all[at].text)) << testing::escaped(all[at].text);
          ++at;
          ++passed;
        }
        if (n > 0) {
          EXPECT_EQ(reader.line_number(), all[at - 1].number);
        }
        if (!reader.next(line)) break;
        ASSERT_LT(at, all.size());
        EXPECT_EQ((Piece{line, reader.line_number(), reader.continues()}), all[at]);
        ++at;
      }
      EXPECT_EQ(at, all.size());
      EXPECT_GT(passed, 50);
    }
  }
}

}  // namespace
}  // namespace tolvern

namespace tolvern {
namespace {

// A source that has only the bytes it was given so far, like a pipe whose
// writer has not written the rest: reading past them fails the test.
class StalledSource : public ByteSource {
 public:
  explicit StalledSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(std::span<char> buffer) override {
    if (at_ == bytes_.size()) {
      ADD_FAILURE() << "read past the bytes that have come: the reader would wait";
      return 0;
    }
    const std::size_t n = std::min(buffer.size(), bytes_.size() - at_);
    std::memcpy(buffer.data(), bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

struct StallCase {
  const char* name;
  std::string arrived;  // what the writer has written so far
  std::string line;     // the line handed out before anything more comes
};

class LineBeforeTheNextByte : public ::testing::TestWithParam<StallCase> {};

// A line end is known once its CR or LF has come: the reader hands the
// line out without asking for the byte after it, which may be long in coming.
TEST_P(LineBeforeTheNextByte, IsHandedOutWithoutReadingFurther) {
  LineReader reader(std::make_unique<StalledSource>(GetParam().arrived));
  std::string line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(testing::escaped(line), testing::escaped(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, LineBeforeTheNextByte,
    ::testing::Values(StallCase{"Lf", "first\n", "first"}, StallCase{"Cr", "first\r", "first"},
                      StallCase{"CrLf", "first\r\n", "first"},
                      StallCase{"FullPiece", std::string(255, 'p'), std::string(255, 'p')},
                      StallCase{"FullPieceAndCr", std::string(255, 'p') + "\r",
                                std::string(255, 'p')}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tolvern
