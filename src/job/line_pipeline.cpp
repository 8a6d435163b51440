#include "job/line_pipeline.h"

#include <string_view>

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

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

Directives find_directives(std::string_view line) {
  Directives found;
  for (std::size_t at = line.find('\\'); at != std::string_view::npos && at + 2 < line.size();
       at = line.find('\\', at + 1)) {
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
  return found;
}

// A directive replaced by a control byte and two blanks keeps the line's length.
void replace_with_control(std::string& line, std::size_t at, char control) {
  if (at == std::string::npos) return;
  line[at] = control;
  line[at + 1] = ' ';
  line[at + 2] = ' ';
}

}  // namespace

LineKind apply_line_directives(std::string& line, int literal_mode) {
  if (literal_mode != 0) return LineKind::Text;
  if (line.find('\\') == std::string::npos) return LineKind::Text;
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
  if (cancelled()) return false;
  while (line.find('\\') != std::string::npos) {
    codes::translate_code(line, state);
    if (cancelled()) return false;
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
