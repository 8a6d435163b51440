#include "job/line_pipeline.h"

#include <string_view>

#include "codes/translate_code.h"

namespace tolvern {
namespace {

// Position of a three-byte directive "\XY" with its letters in either case.
std::size_t find_directive(std::string_view line, char first, char second) {
  for (std::size_t at = line.find('\\'); at != std::string_view::npos;
       at = line.find('\\', at + 1)) {
    if (at + 2 < line.size() && (line[at + 1] & ~0x20) == first &&
        (line[at + 2] & ~0x20) == second) {
      return at;
    }
  }
  return std::string_view::npos;
}

void replace_with_control(std::string& line, char first, char second, char control) {
  const auto at = find_directive(line, first, second);
  if (at == std::string::npos) return;
  line[at] = control;
  line[at + 1] = ' ';
  line[at + 2] = ' ';
}

}  // namespace

LineKind apply_line_directives(std::string& line, int literal_mode) {
  if (literal_mode != 0) return LineKind::Text;
  if (line == "\\LOAD\\") return LineKind::SoftFontBlock;
  if (line.find('\\') == std::string::npos) return LineKind::Text;
  replace_with_control(line, 'F', 'F', '\f');
  replace_with_control(line, 'L', 'F', '\n');
  const auto at = find_directive(line, 'S', 'P');
  if (at != std::string::npos) line.replace(at, 3, "\x1b&l1L");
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
