#include "pages/pcl_scanner.h"

#include <algorithm>
#include <charconv>

#include "base/byte_scan.h"

namespace tolvern::pages {
namespace {

constexpr char kEsc = '\x1b';
// Digits beyond these add nothing a printer would act on; the bytes still count.
constexpr std::size_t kMaxValueText = 32;

bool is_parameterized(char c) {
  return c >= '!' && c <= '/';
}
bool is_group_or_continuation(char c) {
  return c >= '`' && c <= '~';
}
bool is_terminator(char c) {
  return c >= '@' && c <= '^';
}
bool is_two_character_code(char c) {
  return c >= '0' && c <= '~';
}
bool is_value_byte(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

constexpr std::string_view kPjlPrefix = "@PJL";

bool is_universal_exit(const PclGroup& g) {
  return g.parameterized == '%' && g.group == 0 && g.final == 'X' && g.negative && g.value == 12345;
}

// "@PJL ENTER LANGUAGE=PCL" in any case and spacing: the PJL lines end there.
bool enters_a_language(std::string_view line) {
  std::string words;
  for (const char c : line.substr(kPjlPrefix.size())) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    words += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (words.size() == 13) break;
  }
  return words == "ENTERLANGUAGE";
}

// The first byte below 32 (a control code or ESC), or `end`: a run of text
// is searched 16 bytes at a time.
const char* next_control(const char* from, const char* end) {
  return find_first_control(from, end);
}

}  // namespace

void PclScanner::feed(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    if (state_ == State::Text) {
      const char* const stop = next_control(p, end);
      if (stop != p) {
        handler_.text(std::string_view(p, static_cast<std::size_t>(stop - p)), offset_);
        offset_ += static_cast<std::uint64_t>(stop - p);
        p = stop;
        continue;
      }
      const char c = *p++;
      if (c == kEsc) {
        state_ = State::Escape;
        group_offset_ = offset_;
        bytes_.assign(1, kEsc);
      } else {
        handler_.control(c, offset_);
      }
      ++offset_;
    } else if (state_ == State::PjlStart || state_ == State::PjlLine) {
      p = feed_pjl(p, end);
    } else if (state_ == State::Data) {
      const auto take = static_cast<std::size_t>(
          std::min<std::uint64_t>(data_left_, static_cast<std::uint64_t>(end - p)));
      handler_.data(std::string_view(p, take), offset_);
      p += take;
      offset_ += take;
      data_left_ -= take;
      if (data_left_ == 0) state_ = current_.last ? State::Text : State::Value;
      if (state_ == State::Value) {
        // The sequence goes on after the data: its next group begins here.
        group_offset_ = offset_;
        start_value();
      }
    } else {
      feed_escape_byte(*p++);
    }
  }
}

void PclScanner::feed_escape_byte(char c) {
  switch (state_) {
    case State::Escape:
      if (is_parameterized(c)) {
        bytes_ += c;
        current_ = PclGroup{};
        current_.parameterized = c;
        state_ = State::Parameterized;
        ++offset_;
        return;
      }
      if (is_two_character_code(c)) {
        state_ = State::Text;
        handler_.escape(c, group_offset_);
        ++offset_;
        return;
      }
      break;
    case State::Parameterized:
      if (is_group_or_continuation(c)) {
        bytes_ += c;
        current_.group = c;
        state_ = State::Value;
        start_value();
        ++offset_;
        return;
      }
      // A family without a group character: the byte begins the value.
      state_ = State::Value;
      start_value();
      // ESC "(8U" comes this way: 8 is no group character, so it is read again as the first digit
      // and group stays 0.
      feed_escape_byte(c);
      return;
    case State::Value:
      if (is_value_byte(c) ||
          ((c == '+' || c == '-') && value_text_.empty() && !current_.has_sign)) {
        bytes_ += c;
        if (c == '+' || c == '-') {
          current_.has_sign = true;
          current_.negative = c == '-';
        } else if (value_text_.size() < kMaxValueText) {
          value_text_ += c;
        }
        ++offset_;
        return;
      }
      if (is_group_or_continuation(c) || is_terminator(c)) {
        bytes_ += c;
        ++offset_;
        end_group(c);
        return;
      }
      break;
    default:
      break;
  }
  // Not a command: what was gathered is reported and the byte is read again as text.
  report_malformed();
  state_ = State::Text;
  // The state must be Text before this call, or the byte would come straight back here. It has not
  // been counted yet, so feed adds it to offset_; an ESC here opens a new sequence.
  feed(std::string_view(&c, 1));
}

// At the start of a line after the universal exit, "@PJL" begins a PJL line;
// any other byte ends the PJL lines and is read again as PCL. The bytes of
// the prefix are held until it is known which they are.
const char* PclScanner::feed_pjl(const char* p, const char* end) {
  if (state_ == State::PjlStart) {
    while (p != end && pjl_line_.size() < kPjlPrefix.size()) {
      if (*p != kPjlPrefix[pjl_line_.size()]) {
        read_held_prefix_as_text();
        return p;
      }
      pjl_line_ += *p++;
      ++offset_;  // counted as they come, so offset() is the next byte's
    }
    if (pjl_line_.size() < kPjlPrefix.size()) return p;
    state_ = State::PjlLine;
  }
  const char* const line_end = std::find(p, end, '\n');
  const char* const stop = line_end == end ? end : line_end + 1;
  const auto room = kLongestPjlLine - std::min(kLongestPjlLine, pjl_line_.size());
  pjl_line_.append(p, std::min(room, static_cast<std::size_t>(stop - p)));
  offset_ += static_cast<std::uint64_t>(stop - p);
  if (line_end != end) end_pjl_line();
  return stop;
}

// The bytes held as the start of "@PJL" were PCL after all: read again from
// where they began.
void PclScanner::read_held_prefix_as_text() {
  state_ = State::Text;
  const std::string held = std::move(pjl_line_);
  pjl_line_.clear();
  offset_ -= held.size();
  feed(held);
}

void PclScanner::end_pjl_line() {
  handler_.pjl(pjl_line_, pjl_offset_);
  state_ = enters_a_language(pjl_line_) ? State::Text : State::PjlStart;
  pjl_line_.clear();
  pjl_offset_ = offset_;
}

void PclScanner::start_value() {
  value_text_.clear();
  current_.value = 0;
  current_.has_value = false;
  current_.has_sign = false;
  current_.negative = false;
}

void PclScanner::end_group(char terminator) {
  const bool last = is_terminator(terminator);
  current_.final = last ? terminator : static_cast<char>(terminator - 32);
  current_.last = last;
  current_.has_value = !value_text_.empty();
  current_.value = 0;
  if (current_.has_value) {
    std::from_chars(value_text_.data(), value_text_.data() + value_text_.size(), current_.value);
  }
  current_.offset = group_offset_;
  current_.bytes = bytes_;
  data_left_ = handler_.group(current_);
  current_.first = false;
  bytes_.clear();
  group_offset_ = offset_;
  if (data_left_ > 0) {
    state_ = State::Data;
  } else if (last && is_universal_exit(current_)) {
    state_ = State::PjlStart;
    pjl_offset_ = offset_;
  } else if (last) {
    state_ = State::Text;
  } else {
    start_value();
  }
}

void PclScanner::report_malformed() {
  if (!bytes_.empty()) handler_.malformed(bytes_, group_offset_);
  bytes_.clear();
}

void PclScanner::finish() {
  if (state_ == State::PjlLine) {
    end_pjl_line();
  } else if (state_ == State::PjlStart && !pjl_line_.empty()) {
    // The start of "@PJL" and no more: text after all.
    read_held_prefix_as_text();
  } else if (state_ != State::Text && state_ != State::Data && state_ != State::PjlStart) {
    report_malformed();
  }
  state_ = State::Text;
}

}  // namespace tolvern::pages
