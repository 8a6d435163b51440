// Feeds arbitrary lines through the text line value the print loop takes
// them with: the line directives, the formatting codes, the literal
// backslashes put back, the symbol sets and the shift-in byte.
// The first byte picks the literal mode and whether the text is converted to
// the printer's symbol sets, the next two the font count; the rest is a run
// of lines separated by NUL bytes, which share the state as the lines of one
// job do.
//
// Checked besides memory safety: only "\LOAD\" alone outside literal mode
// starts a font block, and its line is left as it is; only errors 5 and 6
// are raised; every code takes a backslash away, so the asks for a key are
// bounded and no line ends with more backslashes than it had; literal mode
// stays 0 or 1 and the held backslashes are all put back; the shift-in byte
// stands directly before ESC "(" (the text's or the converter's) and changes
// nothing else. Each line is also read as a number, and its decimal form
// must read back as the same value and be written plainly.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "charsets/converter.h"
#include "charsets/set_tables.h"
#include "codes/code_state.h"
#include "codes/number_rules.h"
#include "job/text_line.h"

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "line_pipeline_fuzz: %s\n", what);
    std::abort();
  }
}

std::size_t backslashes(std::string_view line) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\\'));
}

void check_number_rules(std::string_view line) {
  using namespace tolvern::codes;
  const double value = read_number(line);
  require(std::isfinite(value), "read_number gave a value that is not finite");

  const std::string text = decimal_form(value);
  require(text.find_first_not_of("-.0123456789") == std::string::npos,
          "decimal form is not plain notation");
  require(text == "0" || text.back() != '0' || text.find('.') == std::string::npos,
          "decimal form has a trailing zero after the point");
  require(text.back() != '.', "decimal form ends in a point");
  require(text.rfind("0.", 0) != 0 && text.rfind("-0", 0) != 0,
          "decimal form has a zero in front of the point");
  double back = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
  require(result.ptr == text.data() + text.size() && back == value,
          "decimal form does not read back as the same value");

  try {
    const int whole = whole_form(value);
    require(std::fabs(whole - value) <= 0.5, "whole form is not the nearest whole number");
    require(std::fabs(whole - value) < 0.5 || whole % 2 == 0, "whole form took a half to odd");
  } catch (const CodeError& error) {
    require(error.number == 6, "whole form raised an error other than 6");
    // -32768.5 goes to the even -32768; 32767.5 to 32768, which is out.
    require(!(value >= -32768.5 && value < 32767.5), "whole form refused a value in range");
  }
}

tolvern::charsets::Converter& converter() {
  using namespace tolvern::charsets;
  static const SetTables tables = SetTables::build();
  static Converter built(tables, Encoding::Auto, default_set_list());
  return built;
}

using tolvern::LineOutcome;
using tolvern::TextLine;

// The line's outcome, or the number of a code error if one ends the run.
struct Taken {
  LineOutcome outcome = LineOutcome::Printed;
  std::optional<int> error;
  friend bool operator==(const Taken&, const Taken&) = default;
};

Taken take(TextLine& job, std::string& line) {
  // The key is asked for once before the codes and once after each code, and
  // every code takes at least one backslash away (a code that copies one
  // moves it, it does not add one), so the asks are bounded.
  const std::size_t backslashes_before = backslashes(line);
  std::size_t asks = 0;
  const auto never_cancel = [&] {
    ++asks;
    require(asks <= backslashes_before + 1, "more codes translated than backslashes");
    return false;
  };
  try {
    const LineOutcome outcome = job.take(line, never_cancel);
    require(outcome != LineOutcome::Cancelled, "the line was cancelled without a cancel");
    return Taken{outcome, std::nullopt};
  } catch (const tolvern::codes::CodeError& error) {
    require(error.number == 5 || error.number == 6, "a code error other than 5 or 6");
    return Taken{LineOutcome::Printed, error.number};
  }
}

// One line through the steps; false when a code error ends the run. The
// same line is also prepared from a copy of the state with the shift-in
// already done: the two must differ by the shift-in byte alone.
bool print_line(TextLine& job, std::string line) {
  const std::string given = line;
  const std::size_t backslashes_before = backslashes(line);
  TextLine without_shift_in = job;
  without_shift_in.state().shift_in_done = true;
  std::string expected = line;
  const Taken expected_taken = take(without_shift_in, expected);

  const bool shift_in_before = job.state().shift_in_done;
  const bool font_block = job.state().codes.literal_mode == 0 && line == "\\LOAD\\";
  const Taken taken = take(job, line);
  require(taken == expected_taken, "the shift-in state changed the outcome or the code errors");
  require((taken.outcome == LineOutcome::FontBlock) == font_block,
          "a font block other than \"\\LOAD\\\" alone outside literal mode");
  if (taken.error) return false;
  if (font_block) {
    // The soft-font download takes the block, not the codes.
    require(line == given, "the first line of a font block was changed");
    return true;
  }

  const tolvern::codes::CodeState& codes = job.state().codes;
  require(codes.literal_mode == 0 || codes.literal_mode == 1, "literal mode other than 0 or 1");
  require(codes.literal_mode == without_shift_in.state().codes.literal_mode &&
              codes.font_count == without_shift_in.state().codes.font_count,
          "the shift-in state changed the code state");
  require(codes.literal_backslashes.empty(), "the put-back left the list filled");
  require(backslashes(line) <= backslashes_before, "the steps added a backslash");

  const bool shift_in_done = job.state().shift_in_done;
  const auto designation = expected.find("\x1b(");
  if (!shift_in_before && designation != std::string::npos) {
    expected.insert(designation, 1, '\x0f');
    require(shift_in_done, "shift-in not marked done");
  }
  require(shift_in_done == (shift_in_before || designation != std::string::npos),
          "shift-in marked done without ESC \"(\"");
  require(line == expected, "shift-in byte not exactly once, directly before ESC \"(\"");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  TextLine job((data[0] & 2) != 0 ? &converter() : nullptr);
  job.state().codes.literal_mode = data[0] & 1;
  job.state().codes.font_count =
      static_cast<std::int16_t>(static_cast<std::uint16_t>(data[1] | (data[2] << 8)));

  std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  for (;;) {
    const auto end = rest.find('\0');
    const std::string_view line = rest.substr(0, end);
    check_number_rules(line);
    if (!print_line(job, std::string(line))) break;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return 0;
}
