/*
 * Picks the printer's status messages out of its byte stream and turns them into Reports. The
 * reader goes through the bytes one at a time: a message starts with "@PJL" at the beginning of a
 * line and runs to a form feed. State and gathered bytes live on between calls, so a message may
 * arrive in pieces. A finished message is cut into trimmed lines, the first of which decides how
 * the rest is read.
 */
#include "pjl/reports.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/ascii.h"

namespace tolvern::pjl {
namespace {

constexpr std::string_view kPrefix = "@PJL";
constexpr char kFormFeed = '\f';

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Upper case, one blank between words: "@PJL  ustatus\tJOB" reads "@PJL USTATUS JOB".
std::string normalized(std::string_view line) {
  std::string out;
  bool gap = false;
  for (const char c : trimmed(line)) {
    if (is_blank(c)) {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += ascii_upper(c);
  }
  return out;
}

std::optional<std::int64_t> whole_number(std::string_view text) {
  text = trimmed(text);
  // Eighteen digits always fit in 64 bits, so from_chars cannot overflow; a sign or any other
  // character makes the text no number.
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// "KEY=VALUE" or "KEY = VALUE": the key upper-cased and the value, or nothing.
struct Field {
  std::string key;
  std::string_view value;
};
std::optional<Field> field_of(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Field{normalized(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

// A quoted string without its quotes; an unquoted value as it stands.
std::string unquoted(std::string_view value) {
  if (value.empty() || value.front() != '"') return std::string(value);
  value.remove_prefix(1);
  // Without a closing quote find gives npos, and the rest of the value is taken.
  return std::string(value.substr(0, value.find('"')));
}

std::vector<std::string_view> lines_of(std::string_view message) {
  std::vector<std::string_view> lines;
  while (!message.empty()) {
    const auto end = message.find('\n');
    const std::string_view line = trimmed(message.substr(0, end));
    if (!line.empty()) lines.push_back(line);
    if (end == std::string_view::npos) break;
    message.remove_prefix(end + 1);
  }
  return lines;
}

void read_job_lines(const std::vector<std::string_view>& lines, Report& report) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string word = normalized(lines[i]);
    if (word == "START") {
      report.kind = Report::Kind::JobStart;
      continue;
    }
    if (word == "END") {
      report.kind = Report::Kind::JobEnd;
      continue;
    }
    const auto field = field_of(lines[i]);
    if (!field) continue;
    if (field->key == "NAME") {
      report.name = unquoted(field->value);
    } else if (field->key == "PAGES") {
      report.pages = whole_number(field->value);
    } else if (field->key == "RESULT") {
      // Upper-cased so that it can match the spellings in result_words, whatever case the printer
      // sent.
      report.result = normalized(field->value);
    }
  }
}

// The first line after the first that is a number, or NAME=number.
std::optional<std::int64_t> number_in(const std::vector<std::string_view>& lines,
                                      std::string_view key) {
  // For the key "PAGE" both "3" and "Page = 3" give 3; "PAGE=x" is passed over and the search goes
  // on.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (auto number = whole_number(lines[i])) return number;
    if (const auto field = field_of(lines[i]); field && field->key == key) {
      if (auto number = whole_number(field->value)) return number;
    }
  }
  return std::nullopt;
}

Report parse(std::string_view message) {
  const std::vector<std::string_view> lines = lines_of(message);
  Report report;
  if (lines.empty()) return report;
  report.first_line = std::string(lines.front());
  const std::string head = normalized(lines.front());
  if (head == "@PJL USTATUS JOB") {
    read_job_lines(lines, report);
  } else if (head == "@PJL USTATUS PAGE") {
    // The kind is set only once a number has been found, so a Page or PageCount report made here
    // has its `number`.
    report.number = number_in(lines, "PAGE");
    if (report.number) report.kind = Report::Kind::Page;
  } else if (head == "@PJL INFO PAGECOUNT") {
    report.number = number_in(lines, "PAGECOUNT");
    if (report.number) report.kind = Report::Kind::PageCount;
  }
  return report;
}

}  // namespace

std::vector<Report> ReportReader::feed(std::string_view bytes) {
  std::vector<Report> reports;
  for (const char c : bytes) take(c, reports);
  return reports;
}

void ReportReader::take(char c, std::vector<Report>& reports) {
  switch (state_) {
    case State::LineStart:
      if (c == '\n' || c == kFormFeed) {
        gathered_.clear();
        return;
      }
      gathered_ += c;
      // Compared after each byte, so a line is given up at its first wrong character: "@PX" goes
      // to Outside at the X. Case must match here, unlike in the rest of the head.
      if (kPrefix.substr(0, gathered_.size()) != gathered_) {
        gathered_.clear();
        state_ = State::Outside;
      } else if (gathered_.size() == kPrefix.size()) {
        state_ = State::Message;
        line_begin_ = 0;
      }
      return;
    case State::Outside:
      if (c == '\n' || c == kFormFeed) state_ = State::LineStart;
      return;
    case State::Message:
      if (c == kFormFeed) {
        reports.push_back(parse(gathered_));
        gathered_.clear();
        state_ = State::LineStart;
        return;
      }
      gathered_ += c;
      // While this is zero the message is still in its first line, whose own "@PJL" must not be
      // taken for a new message.
      if (c == '\n') line_begin_ = gathered_.size();
      // A message whose form feed was lost ends where the next one begins.
      if (line_begin_ > 0 && gathered_.size() - line_begin_ == kPrefix.size() &&
          std::string_view(gathered_).substr(line_begin_) == kPrefix) {
        // For "@PJL INFO PAGECOUNT\n123\n@PJL" line_begin_ is 24: those 24 bytes are parsed, and
        // the 4 left over open the next message as if LineStart had just read them.
        reports.push_back(parse(std::string_view(gathered_).substr(0, line_begin_)));
        gathered_.erase(0, line_begin_);
        line_begin_ = 0;
      }
      // Bounds the memory when no form feed comes. The message is lost whole, and line feeds do
      // not end the skipping, so none of its later lines is read as a new message.
      if (gathered_.size() > kLongestMessage) {
        gathered_.clear();
        state_ = State::Dropping;
      }
      return;
    case State::Dropping:
      if (c == kFormFeed) state_ = State::LineStart;
      return;
  }
}

std::string result_words(std::string_view result) {
  struct Words {
    std::string_view result;
    std::string_view words;
  };
  static constexpr std::array<Words, 4> kWords = {{
      {"OK", "printed, the last page in the output bin"},
      {"USER_CANCELED", "cancelled at the printer's panel"},
      {"HOST_CANCELED", "cancelled by a computer"},
      {"RESOURCE_CANCELED",
       "cancelled for want of something it needed, such as the paper asked for"},
  }};
  const auto known = std::find_if(kWords.begin(), kWords.end(),
                                  [&](const Words& w) { return w.result == result; });
  // The match is exact; a result not in the table gives an empty string.
  return known == kWords.end() ? std::string() : std::string(known->words);
}

}  // namespace tolvern::pjl
