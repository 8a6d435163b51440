#include "job/text_line.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/ascii.h"
#include "base/byte_scan.h"
#include "codes/translate_code.h"

namespace tolvern {
namespace {

// The first "\FF", "\LF" and "\SP" of a line, letters in either case. The
// three replacements never touch each other's bytes, so one pass over the
// backslashes of the line finds what three searches one after the other would.
struct Directives {
  std::size_t form_feed = std::string::npos;
  std::size_t line_feed = std::string::npos;
  std::size_t perforation_skip = std::string::npos;
};

void note_directive(std::string_view line, std::size_t at, Directives& found) {
  if (at + 2 >= line.size()) return;
  const char first = ascii_upper(line[at + 1]);
  const char second = ascii_upper(line[at + 2]);
  if (first == 'F' && second == 'F') {
    if (found.form_feed == std::string::npos) found.form_feed = at;
  } else if (first == 'L' && second == 'F') {
    if (found.line_feed == std::string::npos) found.line_feed = at;
  } else if (first == 'S' && second == 'P') {
    if (found.perforation_skip == std::string::npos) found.perforation_skip = at;
  }
}

// Every backslash of the line is looked at; lines with codes have several.
Directives find_directives(std::string_view line, const std::vector<std::size_t>& backslashes) {
  Directives found;
  for (const std::size_t at : backslashes) note_directive(line, at, found);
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
// text. Those before the first other code go in one pass into `rebuilt`,
// found from the list of backslashes, so the tail of the line does not move
// once for each of them; the cancel check still comes after each.
struct LeadingCodes {
  bool translated = false;  // the line with them is in `rebuilt`, `size` bytes
  std::size_t size = 0;
  std::size_t next = std::string::npos;  // the first backslash left, or kCancelled
};

LeadingCodes translate_leading_fixed_codes(std::string_view line,
                                           const std::vector<std::size_t>& backslashes,
                                           std::string& rebuilt,
                                           const std::function<bool()>& cancelled) {
  // Room for the worst case, where every two characters become five, and
  // for an escape copied as a whole block of eight. The room only grows, so
  // it is not cleared for every line.
  if (const std::size_t room = line.size() / 2 * 5 + 8; rebuilt.size() < room) rebuilt.resize(room);
  char* const start = rebuilt.data();
  char* out = start;
  std::size_t done = 0;  // bytes of the line already copied out
  std::size_t index = 0;
  std::size_t at = backslashes.front();
  while (at != std::string::npos) {
    const char letter = at + 1 < line.size() ? line[at + 1] : ' ';
    const codes::FixedCode& code = codes::fixed_code(letter);
    if (code.size == 0) break;
    out = copy_bytes(out, line.data() + done, at - done);
    std::memcpy(out, code.bytes.data(), code.bytes.size());
    out += code.size;
    done = at + 2;
    if (cancelled && cancelled()) return {false, 0, kCancelled};
    ++index;
    at = index < backslashes.size() ? backslashes[index] : std::string::npos;
  }
  if (done == 0) return {false, 0, at};
  const auto resume = static_cast<std::size_t>(out - start);
  out = copy_bytes(out, line.data() + done, line.size() - done);
  return {true, static_cast<std::size_t>(out - start),
          at == std::string::npos ? at : resume + (at - done)};
}

// Whether every backslash of the line starts a code of two characters with a
// fixed escape that leaves the symbol sets alone (not a reset, not a bare
// escape the text completes): such a line needs none of the other steps of
// the codes, and the converter finds nothing in their escapes.
bool only_fixed_codes_the_converter_passes(std::string_view line,
                                           const std::vector<std::size_t>& backslashes) {
  return std::all_of(backslashes.begin(), backslashes.end(), [line](std::size_t at) {
    if (at + 1 >= line.size()) return false;
    const char letter = line[at + 1];
    return codes::fixed_code(letter).size > 1 && ascii_upper(letter) != 'Z';
  });
}

// The steps, each a function of the line and the state it touches.

// A directive's backslash is gone once it is replaced, and the bytes after
// "\SP" move with its longer escape: the list then still names the line's
// backslashes.
void apply_line_directives(std::string& line, std::vector<std::size_t>& backslashes) {
  const Directives found = find_directives(line, backslashes);
  const std::size_t skip = found.perforation_skip;
  if (found.form_feed == std::string::npos && found.line_feed == std::string::npos &&
      skip == std::string::npos) {
    return;
  }
  replace_with_control(line, found.form_feed, '\f');
  replace_with_control(line, found.line_feed, '\n');
  constexpr std::string_view kSkipEscape = "\x1b&l1L";
  if (skip != std::string::npos) line.replace(skip, 3, kSkipEscape);
  const std::size_t moved = kSkipEscape.size() - 3;
  std::size_t kept = 0;
  for (const std::size_t at : backslashes) {
    if (at == found.form_feed || at == found.line_feed || at == skip) continue;
    backslashes[kept++] = (skip != std::string::npos && at > skip) ? at + moved : at;
  }
  backslashes.resize(kept);
}

// The formatting codes, one backslash per call. Codes of two characters with
// a fixed escape are most of the codes of a text: those before the first
// other code go in one pass from the list. False when cancelled.
bool translate_codes(std::string& line, codes::CodeState& codes,
                     const std::vector<std::size_t>& backslashes, std::string& rebuilt,
                     const std::function<bool()>& cancelled) {
  if (cancelled && cancelled()) return false;
  if (backslashes.empty()) return true;
  std::size_t next = backslashes.front();
  if (codes.literal_mode == 0) {
    const LeadingCodes leading =
        translate_leading_fixed_codes(line, backslashes, rebuilt, cancelled);
    if (leading.next == kCancelled) return false;
    if (leading.translated) line.assign(rebuilt.data(), leading.size);
    next = leading.next;
  }
  // Each code leaves the text before it free of backslashes, so the next
  // search starts where the last code stood; text a code copies may hold one.
  while (next != std::string::npos) {
    next = codes::translate_code(line, codes, next);
    if (next != std::string::npos && cancelled && cancelled()) return false;
  }
  return true;
}

// The backslashes held as "/" written back, the list emptied.
void restore_literal_backslashes(std::string& line, std::vector<std::size_t>& positions) {
  for (const auto at : positions) {
    if (at < line.size()) line[at] = '\\';
  }
  positions.clear();
}

// The shift-in byte 15 directly before the first ESC "(" of the run.
void insert_shift_in(std::string& line, bool& shift_in_done) {
  if (shift_in_done) return;
  const auto at = line.find(std::string_view{"\x1b(", 2});
  if (at == std::string::npos) return;
  line.insert(at, 1, '\x0f');
  shift_in_done = true;
}

// "\LOAD\" alone opens a soft-font block, outside literal mode.
bool opens_soft_font_block(std::string_view line, int literal_mode) {
  return literal_mode == 0 && line == "\\LOAD\\";
}

// Only a full piece of a long line may go on in the next; the codes change
// the line's length, so this is told before them.
charsets::Converter::Piece piece_of(std::string_view line) {
  return line.size() == kLongestLinePiece ? charsets::Converter::Piece::MayGoOn
                                          : charsets::Converter::Piece::WholeLine;
}

}  // namespace

LineOutcome TextLine::take(std::string& line, const std::function<bool()>& cancelled) {
  mark_line(line, marks_);
  return take(line, marks_, cancelled);
}

LineOutcome TextLine::take(std::string& line, LineMarks& marks,
                           const std::function<bool()>& cancelled) {
  codes::CodeState& codes = state_.codes;
  if (opens_soft_font_block(line, codes.literal_mode)) return LineOutcome::FontBlock;
  const charsets::Converter::Piece piece = piece_of(line);
  std::vector<std::size_t>& backslashes = marks.backslashes;
  // A line without backslashes, bytes above 127 and ESCs has no code and no
  // ESC "(" for the shift-in, and leaves the symbol sets as they are unless
  // they carry something over from the line before.
  const bool may_convert = marks.high_or_escape || !backslashes.empty();
  if (!may_convert &&
      (converter_ == nullptr || !converter_->looks_at_every_line(state_.charsets))) {
    return cancelled && cancelled() ? LineOutcome::Cancelled : LineOutcome::Printed;
  }
  if (codes.literal_mode == 0) apply_line_directives(line, backslashes);
  if (!translate_codes(line, codes, backslashes, scratch_, cancelled)) {
    return LineOutcome::Cancelled;
  }
  restore_literal_backslashes(line, codes.literal_backslashes);
  if (converter_ != nullptr && (may_convert || converter_->looks_at_every_line(state_.charsets))) {
    // The codes are done with their working room.
    converter_->convert(line, scratch_, state_.charsets, state_.stand_ins, piece);
  }
  insert_shift_in(line, state_.shift_in_done);
  return LineOutcome::Printed;
}

LineOutcome TextLine::take(std::string_view& line, std::string& room, LineMarks& marks,
                           const std::function<bool()>& cancelled) {
  // No backslash, so no code and no font block; no ESC "(" for the shift-in.
  if (marks.backslashes.empty() && !marks.high_or_escape &&
      (converter_ == nullptr || !converter_->looks_at_every_line(state_.charsets))) {
    return cancelled && cancelled() ? LineOutcome::Cancelled : LineOutcome::Printed;
  }
  if (state_.shift_in_done && (marks.backslashes.empty() ||
                               (state_.codes.literal_mode == 0 &&
                                only_fixed_codes_the_converter_passes(line, marks.backslashes)))) {
    return take_lent(line, marks, cancelled);
  }
  room.assign(line);
  const LineOutcome outcome = take(room, marks, cancelled);
  line = room;
  return outcome;
}

// The steps a lent line with no code but fixed ones, and no shift-in due,
// goes through, each writing into working room of its own, so the line is
// never copied back: the codes' escapes, then the symbol sets where the
// line holds a byte above 127 or an ESC of its own (the codes' escapes are
// none the converter acts on) or the state asks for every line.
LineOutcome TextLine::take_lent(std::string_view& line, LineMarks& marks,
                                const std::function<bool()>& cancelled) {
  if (cancelled && cancelled()) return LineOutcome::Cancelled;
  const charsets::Converter::Piece piece = piece_of(line);
  if (!marks.backslashes.empty()) {
    const LeadingCodes leading =
        translate_leading_fixed_codes(line, marks.backslashes, scratch_, cancelled);
    if (leading.next == kCancelled) return LineOutcome::Cancelled;
    line = std::string_view(scratch_.data(), leading.size);
    marks.backslashes.clear();
  }
  if (converter_ != nullptr &&
      (marks.high_or_escape || converter_->looks_at_every_line(state_.charsets))) {
    line = converter_->convert(line, converted_, state_.charsets, state_.stand_ins, piece);
  }
  return LineOutcome::Printed;
}

bool TextLine::leaves_as_it_is(std::string_view line) const {
  return printable_ascii_without<'\\'>(line) &&
         (converter_ == nullptr || !converter_->looks_at_every_line(state_.charsets));
}

std::string TextLine::finish() {
  if (converter_ == nullptr) return {};
  return converter_->finish(state_.charsets, state_.stand_ins);
}

}  // namespace tolvern
