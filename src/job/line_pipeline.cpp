#include "job/line_pipeline.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codes/translate_code.h"

namespace tolvern {
namespace {

// The positions of the backslashes of a text from a start on, left to right,
// found 16 bytes at a time: the directives and the codes of a line are all
// found in one pass over it instead of one search per backslash.
class Backslashes {
 public:
  Backslashes(std::string_view text, std::size_t from) : text_(text), block_(from) { load(); }

  std::size_t next() {
    while (mask_ == 0) {
      block_ += kBlock;
      if (block_ >= text_.size()) return std::string_view::npos;
      load();
    }
    const std::size_t at = block_ + static_cast<std::size_t>(__builtin_ctz(mask_));
    mask_ &= mask_ - 1;
    return at;
  }

 private:
  static constexpr std::size_t kBlock = 16;

  // One bit for each backslash of the block that starts at block_.
  void load() {
    mask_ = 0;
    if (block_ >= text_.size()) return;
    const std::size_t size = std::min(kBlock, text_.size() - block_);
#if defined(__SSE2__)
    if (text_.size() >= kBlock) {
      // A short last block is read as the 16 bytes that end the text, and
      // the bits of the bytes before block_ are shifted out.
      const std::size_t start = block_ + size - kBlock;
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + start));
      const auto bits =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))));
      mask_ = bits >> (block_ - start);
      return;
    }
#endif
    const char* const bytes = text_.data() + block_;
    for (std::size_t i = 0; i < size; ++i) {
      if (bytes[i] == '\\') mask_ |= 1u << i;
    }
  }

  std::string_view text_;
  std::size_t block_;
  unsigned mask_ = 0;
};

// The first "\FF", "\LF" and "\SP" of a line, letters in either case. The
// three replacements never touch each other's bytes, so one pass over the
// backslashes of the line finds what three searches one after the other would.
struct Directives {
  std::size_t form_feed = std::string::npos;
  std::size_t line_feed = std::string::npos;
  std::size_t perforation_skip = std::string::npos;
};

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void note_directive(std::string_view line, std::size_t at, Directives& found) {
  if (at + 2 >= line.size()) return;
  const char first = upper(line[at + 1]);
  const char second = upper(line[at + 2]);
  if (first == 'F' && second == 'F') {
    if (found.form_feed == std::string::npos) found.form_feed = at;
  } else if (first == 'L' && second == 'F') {
    if (found.line_feed == std::string::npos) found.line_feed = at;
  } else if (first == 'S' && second == 'P') {
    if (found.perforation_skip == std::string::npos) found.perforation_skip = at;
  }
}

// Every backslash of the line is looked at; lines with codes have several.
Directives find_directives(std::string_view line) {
  Directives found;
  Backslashes backslashes(line, 0);
  for (std::size_t at = backslashes.next(); at != std::string_view::npos; at = backslashes.next()) {
    note_directive(line, at, found);
  }
  return found;
}

// A directive replaced by a control byte and two blanks keeps the line's length.
void replace_with_control(std::string& line, std::size_t at, char control) {
  if (at == std::string::npos) return;
  line[at] = control;
  line[at + 1] = ' ';
  line[at + 2] = ' ';
}

constexpr std::size_t kCancelled = std::string::npos - 1;

// Codes of two characters with a fixed escape are most of the codes in a
// text. Those before the first other code go in one pass into `scratch`, so
// the tail of the line does not move once for each of them; the cancel check
// still comes after each. Gives the position of the first backslash left
// (npos when none is), or kCancelled.
// Copies a few bytes without a call: the text between two codes is short.
char* copy_bytes(char* out, const char* from, std::size_t count) {
  if (count >= 16) {
    std::memcpy(out, from, count);
  } else if (count >= 8) {
    // Two blocks of eight that overlap in the middle cover 8 to 16 bytes.
    std::memcpy(out, from, 8);
    std::memcpy(out + count - 8, from + count - 8, 8);
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = from[i];
  }
  return out + count;
}

std::size_t translate_leading_fixed_codes(std::string& line, std::string& scratch, std::size_t at,
                                          const std::function<bool()>& cancelled) {
  // Room for the worst case, where every two characters become five, and
  // for an escape copied as a whole block of eight.
  scratch.resize(line.size() / 2 * 5 + 8);
  char* out = scratch.data();
  std::size_t done = 0;  // bytes of the line already copied out
  Backslashes backslashes(line, at + 1);
  while (at != std::string::npos) {
    const char letter = at + 1 < line.size() ? line[at + 1] : ' ';
    const codes::FixedCode& code = codes::fixed_code(letter);
    if (code.size == 0) break;
    out = copy_bytes(out, line.data() + done, at - done);
    std::memcpy(out, code.bytes.data(), code.bytes.size());
    out += code.size;
    done = at + 2;
    if (cancelled && cancelled()) return kCancelled;
    at = backslashes.next();
  }
  if (done == 0) return at;
  const auto resume = static_cast<std::size_t>(out - scratch.data());
  out = copy_bytes(out, line.data() + done, line.size() - done);
  scratch.resize(static_cast<std::size_t>(out - scratch.data()));
  line.swap(scratch);
  return at == std::string::npos ? at : resume + (at - done);
}

}  // namespace

LineKind apply_line_directives(std::string& line, int literal_mode) {
  if (literal_mode != 0) return LineKind::Text;
  if (line == "\\LOAD\\") return LineKind::SoftFontBlock;
  const Directives found = find_directives(line);
  replace_with_control(line, found.form_feed, '\f');
  replace_with_control(line, found.line_feed, '\n');
  if (found.perforation_skip != std::string::npos) {
    line.replace(found.perforation_skip, 3, "\x1b&l1L");
  }
  return LineKind::Text;
}

bool translate_line(std::string& line, codes::CodeState state,
                    const std::function<bool()>& cancelled) {
  std::string scratch;
  return translate_line(line, scratch, state, cancelled);
}

bool translate_line(std::string& line, std::string& scratch, codes::CodeState state,
                    const std::function<bool()>& cancelled) {
  if (cancelled && cancelled()) return false;
  std::size_t next = line.find('\\');
  if (next != std::string::npos && state.literal_mode == 0) {
    next = translate_leading_fixed_codes(line, scratch, next, cancelled);
    if (next == kCancelled) return false;
  }
  // Each code leaves the text before it free of backslashes, so the next
  // search starts where the last code stood.
  while (next != std::string::npos) {
    next = codes::translate_code(line, state, next);
    if (next != std::string::npos && cancelled && cancelled()) return false;
  }
  return true;
}

void restore_literal_backslashes(std::string& line, std::vector<std::size_t>& positions) {
  for (const auto at : positions) {
    if (at < line.size()) line[at] = '\\';
  }
  positions.clear();
}

void insert_shift_in(std::string& line, bool& shift_in_done) {
  if (shift_in_done) return;
  const auto at = line.find(std::string_view{"\x1b(", 2});
  if (at == std::string::npos) return;
  line.insert(at, 1, '\x0f');
  shift_in_done = true;
}

}  // namespace tolvern
