/*
 * Turns a stream of printer commands into a listing, one line per item: its offset, its bytes as
 * shown characters and its meaning in words. The methods from text to pjl each take one kind of
 * item with its offset. Text and control codes are gathered into runs, and every other listed item
 * first flushes the run in hand, so the lines stay in stream order. The shift state, the primary
 * and secondary symbol sets and the HP-GL/2 flag carry over between items and decide how a later
 * byte is read. Lines collect in one buffer, so finish has to come last: it writes out the last
 * run and the rest of the buffer.
 */
#include "pages/explainer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/byte_scan.h"
#include "base/cp437.h"
#include "pages/paper.h"
#include "pages/pcl_commands.h"

namespace tolvern::pages {
namespace {

// Width of the column that shows an item's bytes, between the offset and the meaning. kTextHead
// and kHpglHead spell these blanks out, so they have to change along with it.
constexpr std::size_t kBytesColumn = 22;
// The two digits of n start at index 2n: 42 stands at index 84. begin_line copies them from here
// in pairs.
constexpr std::string_view kDigitPairs =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A number as a printer reads it: whole numbers without a point.
std::string number(double value) {
  char buffer[32];
  // The limit keeps "%.0f" to 15 digits and a sign, well inside the buffer; a whole number from
  // 1e15 on takes the exponent form below.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
  } else {
    // Four significant digits, not four decimals: 16.6667 becomes "16.67" and 1234.6 becomes
    // "1235".
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
  }
  return buffer;
}

// The most bytes `put_shown` writes for one byte.
constexpr std::size_t kMostShownBytes = 4;

// Bytes for the screen: ESC as "ESC", other bytes outside printable ASCII as
// \xHH; written at `out`, giving the end. `escaped`, when given, tells
// whether a byte went out as \xHH.
char* put_shown(char* out, std::string_view bytes, bool* escaped = nullptr) {
  // Nothing here checks the room at `out`: the caller provides kMostShownBytes for each input
  // byte. The bytes 1B 45 come out as "ESC E", and E9 as "\xE9".
  constexpr std::string_view kHex = "0123456789ABCDEF";
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at != end) {
    // Printable ASCII, most of any text, goes as it is, a run at a time.
    const char* const special = find_first_not_printable(at, end);
    out = copy_bytes(out, at, static_cast<std::size_t>(special - at));
    // No special byte is left, so `special` points past the input and must not be read.
    if (special == end) break;
    at = special + 1;
    const auto byte = static_cast<unsigned char>(*special);
    if (byte == 0x1b) {
      // The blank after ESC is part of the four bytes and parts it from what follows. ESC does not
      // count as escaped.
      std::memcpy(out, "ESC ", 4);
      out += 4;
    } else {
      // The flag is only ever raised here, so the caller starts it at false.
      if (escaped != nullptr) *escaped = true;
      *out++ = '\\';
      *out++ = 'x';
      *out++ = kHex[byte >> 4];
      *out++ = kHex[byte & 15];
    }
  }
  return out;
}

std::string shown(std::string_view bytes) {
  // Sized for the worst case, four characters a byte, then cut to what put_shown really wrote.
  std::string out(bytes.size() * kMostShownBytes, ' ');
  out.resize(static_cast<std::size_t>(put_shown(out.data(), bytes) - out.data()));
  return out;
}

// Most of what is put is short: no call to memcpy for up to 32 bytes.
char* put(char* out, std::string_view text) {
  // Returns the new end, so that calls can be chained. There is no bounds check: the text must fit
  // the room asked of begin_line.
  return copy_bytes(out, text.data(), text.size());
}

// The empty bytes' column of a text run's line and its first words.
constexpr std::string_view kTextHead = "                      text, ";
constexpr std::string_view kHpglHead = "                      HP-GL/2 instructions, ";
// The 6 is the length of "text, " and the 22 that of "HP-GL/2 instructions, "; the rest of each
// head must be exactly the empty bytes column.
static_assert(kTextHead.size() == kBytesColumn + 6 && kHpglHead.size() == kBytesColumn + 22);

// flush_controls allows 32 characters for a name (kLongestName) and writes without a check, so a
// longer name here needs a larger allowance there. The longest now, the default, has 29.
std::string_view control_name(char code) {
  switch (code) {
    case '\r':
      return "carriage return";
    case '\n':
      return "line feed";
    case '\f':
      return "form feed";
    case '\t':
      return "tab";
    case '\b':
      return "back space";
    case '\x0e':
      return "shift out: secondary font";
    case '\x0f':
      return "shift in: primary font";
    default:
      return "control code, nothing printed";
  }
}

std::string_view control_mnemonic(char code) {
  static constexpr std::array<std::string_view, 32> kNames = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  // The cast comes first because a plain char may be negative; the mask then keeps the index
  // within the 32 names.
  return kNames[static_cast<unsigned char>(code) & 31];
}

// The value is the position in `names`, counted from 0. With the orientation names, 1 gives
// "orientation: landscape" and 7 gives "orientation: 7 (not a known value)".
std::string pick(int value, std::initializer_list<std::string_view> names, std::string_view what) {
  if (value >= 0 && static_cast<std::size_t>(value) < names.size()) {
    return std::string(what) + ": " + std::string(names.begin()[value]);
  }
  return std::string(what) + ": " + std::to_string(value) + " (not a known value)";
}

std::string lines_per_inch(double lpi) {
  return number(lpi) + " lines per inch";
}

std::string position(const PclGroup& g, std::string_view unit, std::string_view axis) {
  // A signed value is a move relative to the cursor, an unsigned one an absolute position. `value`
  // holds the magnitude alone, so the sign is put back from `negative`: "horizontal move: -3
  // columns".
  if (g.has_sign) {
    return std::string(axis) + " move: " + (g.negative ? "-" : "+") + number(g.value) + " " +
           std::string(unit);
  }
  return std::string(axis) + " position: " + number(g.value) + " " + std::string(unit);
}

// Meanings of the ESC &l commands, chosen by the final letter. An empty result means the letter is
// not known; group then writes "unknown command".
std::string page_command(const PclGroup& g) {
  const int v = g.whole();
  switch (g.final) {
    case 'A': {
      const auto paper = paper_for_code(v);
      return paper ? "page size: " + std::string(paper->name)
                   : "page size: " + std::to_string(v) + " (not a known size)";
    }
    case 'O':
      return pick(v, {"portrait", "landscape", "reverse portrait", "reverse landscape"},
                  "orientation");
    case 'C':
      // The index is the height of a line in 1/48 inch, so 48 divided by it gives the lines per
      // inch: 8 gives 6 and 6 gives 8. Zero must not reach the division.
      if (g.value > 0) {
        return "line spacing: " + lines_per_inch(48 / g.value) + " (VMI " + number(g.value) +
               "/48 inch)";
      }
      return "line spacing: VMI 0, lines print over each other";
    case 'D':
      // Here the value is the lines per inch itself, except that 0 stands for 12.
      return "line spacing: " + lines_per_inch(v == 0 ? 12 : v);
    case 'P':
      return "page length: " + number(g.value) + " lines";
    case 'H': {
      const auto source = paper_source_for_code(v);
      return source ? "paper source: " + std::string(source->word) + " (" +
                          std::string(source->meaning) + ")"
                    : "paper source: " + std::to_string(v) + " (not a known source)";
    }
    case 'X':
      return "copies: " + number(g.value);
    case 'S':
      return pick(v, {"one-sided", "two-sided, long edge", "two-sided, short edge"}, "sides");
    case 'E':
      return "top margin: " + number(g.value) + " lines";
    case 'F':
      return "text length: " + number(g.value) + " lines";
    case 'L':
      return pick(v, {"off", "on"}, "perforation skip");
    case 'U':
      // Offsets may point either way, so the signed value is shown, not the magnitude as for the
      // margins and lengths above.
      return "left offset registration: " + number(g.signed_value()) + " decipoints";
    case 'Z':
      return "top offset registration: " + number(g.signed_value()) + " decipoints";
    case 'M':
      return "media type: " + number(g.value);
    case 'G':
      return "output bin: " + number(g.value);
    case 'T':
      return "job separation";
    default:
      return {};
  }
}

std::string cursor_command(const PclGroup& g) {
  switch (g.final) {
    case 'L':
      return "left margin: column " + number(g.value);
    case 'M':
      return "right margin: column " + number(g.value);
    case 'C':
      return position(g, "columns", "horizontal");
    case 'H':
      return position(g, "decipoints", "horizontal");
    case 'V':
      return position(g, "decipoints", "vertical");
    case 'R':
      // Without a sign the value is the number of one row, so it reads "row 5" and not "5 rows".
      return g.has_sign ? position(g, "rows", "vertical")
                        : "vertical position: row " + number(g.value);
    case 'P':
      return "print direction: " + number(g.value) + " degrees";
    case 'G':
      return pick(g.whole(), {"next side", "front side", "back side"}, "duplex page side");
    default:
      return {};
  }
}

std::string typeface(int number_value) {
  switch (number_value) {
    // A face can go by two numbers, 4096 apart: 3 and 4099 here, 6 and 4102 below.
    case 3:
    case 4099:
      return std::to_string(number_value) + " (Courier)";
    case 6:
    case 4102:
      return std::to_string(number_value) + " (Letter Gothic)";
    case 0:
      return "0 (Line Printer)";
    case 4101:
      return "4101 (CG Times)";
    case 4148:
      return "4148 (Univers)";
    case 16602:
      return "16602 (Arial)";
    case 16901:
      return "16901 (Times New Roman)";
    default:
      return std::to_string(number_value);
  }
}

std::string font_command(const PclGroup& g, std::string_view which) {
  const std::string w(which);
  // No group character: the command picks a symbol set or a whole font. X and @ have to be tested
  // first, since any other final letter is taken as part of a set's ID, as the U in "10U".
  if (g.group == 0) {
    if (g.final == 'X') return w + " font: soft font " + number(g.value);
    if (g.final == '@') return w + " font: the printer's default";
    const std::string id = number(g.value) + g.final;
    const auto name = symbol_set_name(g.whole(), g.final);
    return w + " symbol set: " + id + " (" +
           (name.empty() ? "not a known set" : std::string(name)) + ")";
  }
  if (g.group != 's') return {};
  switch (g.final) {
    case 'P':
      return w + " spacing: " + (g.whole() == 1 ? "proportional" : "fixed");
    case 'H':
      return w + " pitch: " + number(g.value) + " characters per inch";
    case 'V':
      return w + " height: " + number(g.value) + " points";
    case 'S':
      return g.whole() == 0   ? "italic off (upright)"
             : g.whole() == 1 ? "italic on"
                              : w + " style: " + number(g.value);
    case 'B':
      // The sign counts for the weight: 3 is bold, but -3 falls through to the plain stroke
      // weight.
      if (g.signed_value() == 3) return "bold on";
      if (g.signed_value() == 0) return "bold off (medium)";
      return w + " stroke weight: " + number(g.signed_value());
    case 'T':
      return w + " typeface: " + typeface(g.whole());
    default:
      return {};
  }
}

// A block of data the stepping over of which is all there is to say.
std::string data_block(const PclGroup& g) {
  // A command that carries no data gets the empty meaning, which group turns into "unknown
  // command".
  if (data_length(g) > 0) return "data block: " + number(g.value) + " bytes";
  return {};
}

// The printer draws a fixed underline for 0 and 1 and a floating one for
// 3; it draws none for any other kind.
std::string underline_command(int kind) {
  if (kind == 0 || kind == 1) return "underline on (fixed)";
  if (kind == 3) return "underline on (floating)";
  return "underline: kind " + std::to_string(kind) + " (not one the printer draws: no underline)";
}

std::string font_control(int value) {
  return pick(value,
              {"delete all soft fonts", "delete the temporary soft fonts",
               "delete the soft font of the font ID", "delete the character of the character code",
               "make the soft font temporary", "make the soft font permanent",
               "copy the current font to the font ID"},
              "font control");
}

// A PJL line's words: the command and its options, a quoted value without
// its quotes, names upper-cased as the printer reads them.
struct PjlWords {
  std::string command;
  // In the order of the line, repeats included. A KEY alone and a KEY with an empty value look the
  // same here: both have "".
  std::vector<std::pair<std::string, std::string>> options;  // KEY=VALUE, or a KEY alone
  std::string rest;  // the line after the command, for COMMENT and ECHO
};

// Changes ASCII letters only, whatever the locale; other bytes pass as they are.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The line end counts as blank, so a line can be split into words with its CR LF still on it.
bool pjl_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "@PJL set resolution = 600" gives the command SET, the option RESOLUTION with the value 600, and
// the rest "resolution = 600" in its own case.
PjlWords pjl_words(std::string_view line) {
  PjlWords words;
  // The first four bytes are dropped unread, so the line has to start with the prefix. The minimum
  // guards a shorter line, as removing more than a view holds is undefined.
  line.remove_prefix(std::min<std::size_t>(4, line.size()));  // "@PJL"
  const auto skip_blanks = [&] {
    while (!line.empty() && pjl_blank(line.front())) line.remove_prefix(1);
  };
  // A word ends at a blank or at "=". It is empty when the line starts with "=", and the loop
  // below must still move on in that case.
  const auto take_word = [&] {
    std::size_t length = 0;
    while (length < line.size() && !pjl_blank(line[length]) && line[length] != '=') ++length;
    const std::string_view word = line.substr(0, length);
    line.remove_prefix(length);
    return word;
  };
  skip_blanks();
  words.command = upper(take_word());
  skip_blanks();
  // Copied before the loop uses the line up. COMMENT and ECHO need the words as written, with
  // their case, quotes and inner blanks.
  words.rest = std::string(line);
  while (!words.rest.empty() && pjl_blank(words.rest.back())) words.rest.pop_back();
  // Blanks are already skipped at the top of each turn, so a turn takes at least a key or an "="
  // and the loop comes to its end.
  while (!line.empty()) {
    std::string key = upper(take_word());
    skip_blanks();
    std::string value;
    if (!line.empty() && line.front() == '=') {
      line.remove_prefix(1);
      skip_blanks();
      if (!line.empty() && line.front() == '"') {
        line.remove_prefix(1);
        // A quoted value keeps its case and its blanks. If the closing quote is missing, the value
        // is the whole rest of the line and nothing is left to read.
        const auto close = line.find('"');
        value = std::string(line.substr(0, close));
        line.remove_prefix(close == std::string_view::npos ? line.size() : close + 1);
      } else {
        value = upper(take_word());
      }
    } else if (key.empty()) {
      line.remove_prefix(1);  // a stray byte
    }
    // A value with no key before it, as in "=600", is read past and dropped.
    if (!key.empty()) words.options.emplace_back(std::move(key), std::move(value));
    skip_blanks();
  }
  return words;
}

// The first option of that name wins. Keys were upper-cased on reading, so `key` has to be given
// in capitals. A missing option and one without a value both give "".
std::string option_value(const PjlWords& words, std::string_view key) {
  for (const auto& [name, value] : words.options) {
    if (name == key) return value;
  }
  return {};
}

// Passes through shown, so that a control byte inside a name cannot break the listing's line.
std::string quoted(std::string_view text) {
  return "\"" + shown(text) + "\"";
}

// An empty result means the variable is not known; ustatus_meaning then shows its name instead.
std::string_view status_kind(std::string_view variable) {
  if (variable == "JOB") return "the start and end of each job";
  if (variable == "PAGE") return "each page printed";
  if (variable == "DEVICE") return "the printer's state";
  if (variable == "TIMED") return "the printer's state at intervals";
  return {};
}

std::string ustatus_meaning(const PjlWords& words) {
  if (words.options.empty()) return "PJL: unsolicited status, no variable given";
  const auto& [variable, value] = words.options.front();
  const std::string_view kind = status_kind(variable);
  const std::string what = kind.empty() ? shown(variable) : std::string(kind);
  // Tested before TIMED, so that TIMED=OFF reads as a stop and not as an interval of "OFF"
  // seconds. TIMED=30 goes on to "every 30 s".
  if (value == "OFF") return "PJL: stop reporting " + what;
  if (variable == "TIMED") return "PJL: report the printer's state every " + shown(value) + " s";
  return "PJL: report " + what + " back to the computer";
}

std::string pjl_meaning(std::string_view line) {
  const PjlWords words = pjl_words(line);
  const std::string& c = words.command;
  // A bare "@PJL" line has no command word.
  if (c.empty()) return "PJL: the lines that follow are PJL commands";
  if (c == "JOB") {
    std::string meaning = "PJL: job begins";
    const std::string name = option_value(words, "NAME");
    const std::string display = option_value(words, "DISPLAY");
    if (!name.empty()) meaning += ", named " + quoted(name);
    if (!display.empty()) meaning += ", the panel shows " + quoted(display);
    return meaning;
  }
  if (c == "EOJ") {
    const std::string name = option_value(words, "NAME");
    return "PJL: job ends" + (name.empty() ? std::string() : ", named " + quoted(name));
  }
  if (c == "ENTER") {
    const std::string language = option_value(words, "LANGUAGE");
    return "PJL: what follows is " +
           (language.empty() ? std::string("in no language named") : shown(language));
  }
  if (c == "USTATUS") return ustatus_meaning(words);
  if (c == "USTATUSOFF") return "PJL: stop every unsolicited status report";
  if (c == "INFO") {
    // The category is a word without "=", so it was read as a key and stands in `first`.
    const std::string category = words.options.empty() ? "" : words.options.front().first;
    if (category == "PAGECOUNT") return "PJL: asks for the printer's page counter";
    return "PJL: asks for the printer's " + (category.empty() ? "information" : shown(category));
  }
  if (c == "SET" || c == "DEFAULT") {
    if (words.options.empty()) return "PJL: " + upper(c) + " with no variable";
    // The variable is the last option, not the first, because a qualifier may stand before it: in
    // "SET LPARM:PCL PITCH=12", LPARM:PCL is read as a key of its own and PITCH=12 follows it.
    const auto& [variable, value] = words.options.back();
    return std::string(c == "SET" ? "PJL: for this job, " : "PJL: from now on, ") +
           shown(variable) + " = " + shown(value);
  }
  if (c == "COMMENT") return "PJL comment: " + shown(words.rest);
  if (c == "ECHO") return "PJL: the printer sends back " + quoted(words.rest);
  if (c == "RESET") return "PJL: every PJL setting back to its default";
  return "PJL command " + shown(c) + ": unknown to this explainer";
}

}  // namespace

// Without the symbol sets: bytes beyond ASCII stay as \xHH, and the tables are not built for it.
Explainer::Explainer(std::ostream& out)
    : out_(out), read_sets_(false), tables_(nullptr), form_(TextForm::Ascii), scanner_(*this) {}

// Keeps a pointer to the caller's tables, which must outlive the explainer.
Explainer::Explainer(std::ostream& out, const charsets::SetTables& tables, TextForm form)
    : out_(out), read_sets_(true), tables_(&tables), form_(form), scanner_(*this) {}

// Reads the sets too, but builds its own tables the first time a byte needs them.
Explainer::Explainer(std::ostream& out, TextForm form)
    : out_(out), read_sets_(true), tables_(nullptr), form_(form), scanner_(*this) {}

const charsets::SetTables& Explainer::tables() {
  // Building happens once, on first need. own_tables_ keeps the tables alive, while tables_ is
  // what the rest reads, whoever owns them.
  if (tables_ == nullptr) {
    own_tables_ = std::make_unique<charsets::SetTables>(charsets::SetTables::build());
    tables_ = own_tables_.get();
  }
  return *tables_;
}

// The lines are written through a pointer into a buffer that goes to the
// stream when it holds kOutputBlock bytes, and at the end.
char* Explainer::begin_line(std::uint64_t offset, std::size_t room) {
  constexpr std::size_t kOffsetColumns = 10;
  constexpr std::size_t kHead = 32;  // the offset (up to 20 digits) and two blanks
  // The extra byte is for end_line's newline. Resizing may move the buffer, so a pointer from an
  // earlier begin_line is no longer good. `used_` does not change until end_line, so a line begun
  // and given up is simply written over by the next.
  if (output_.size() < used_ + kHead + room + 1) output_.resize(used_ + kHead + room + 1);
  char* out = output_.data() + used_;
  constexpr std::uint64_t kWidest = 9'999'999'999;  // the most the column holds
  if (offset > kWidest) {
    // A larger offset is written in full and pushes the rest of its line to the right. It has at
    // most 20 digits, which with the two blanks stay inside kHead.
    out = std::to_chars(out, out + 24, offset).ptr;
  } else {
    // Right-aligned in the column: blanks, then the digits from the right.
    std::memcpy(out, "            ", kOffsetColumns);
    char* digit = out + kOffsetColumns;
    // Two digits at a time, in 32 bits where the offset fits (it nearly always does).
    const auto put_digits = [&digit](auto value) {
      // Works from the right: 12345 puts "45", then "23", and the 1 left over goes in alone below.
      while (value >= 100) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        digit -= 2;
        std::memcpy(digit, kDigitPairs.data() + pair, 2);
      }
      // The last one or two digits. A value under 10 takes one place, so that 0 shows as "0" and 5
      // does not become "05".
      if (value >= 10) {
        digit -= 2;
        std::memcpy(digit, kDigitPairs.data() + static_cast<std::size_t>(value) * 2, 2);
      } else {
        *--digit = static_cast<char>('0' + value);
      }
    };
    if (offset <= 0xFFFFFFFF) {
      put_digits(static_cast<std::uint32_t>(offset));
    } else {
      put_digits(offset);
    }
    out += kOffsetColumns;
  }
  std::memcpy(out, "  ", 2);
  return out + 2;
}

void Explainer::end_line(char* end) {
  *end++ = '\n';
  // `end` must come from the latest begin_line, as it is measured against the buffer where it
  // stands now.
  used_ = static_cast<std::size_t>(end - output_.data());
  // The buffer is emptied only here and at the end, between whole lines, so it may grow past
  // kOutputBlock by part of a line.
  if (used_ >= kOutputBlock) write_output();
}

void Explainer::write_output() {
  out_.write(output_.data(), static_cast<std::streamsize>(used_));
  // The buffer keeps its size; the next line starts over at its front.
  used_ = 0;
}

// The bytes' column, padded to its width (one blank at least).
char* Explainer::put_bytes_column(char* out, std::string_view bytes) {
  out = put(out, bytes);
  const std::size_t pad = bytes.size() < kBytesColumn ? kBytesColumn - bytes.size() : 1;
  std::memset(out, ' ', pad);
  return out + pad;
}

void Explainer::line(std::uint64_t offset, std::string_view bytes, std::string_view meaning) {
  // The kBytesColumn in the room covers the padding, which is the full 22 blanks when `bytes` is
  // empty.
  char* out = begin_line(offset, bytes.size() + kBytesColumn + meaning.size());
  out = put_bytes_column(out, bytes);
  end_line(put(out, meaning));
}

// Whether the set in force prints the code, by the symbol sets' table; with
// no table only the codes from 32 on count as text.
bool Explainer::prints(std::uint8_t code, bool transparent) {
  // Shift out and shift in choose between the two sets; the answer holds for this moment of the
  // stream only.
  const TextSet set = shifted_out_ ? secondary_ : primary_;
  // A TextSet can also hold values that are no SymbolSet, so the cast below is valid only under
  // kSymbolSetCount.
  if (!read_sets_ || set >= charsets::kSymbolSetCount) return code >= 0x20;
  const auto converted = static_cast<charsets::SymbolSet>(set);
  return (transparent ? tables().printed_transparent(converted, code)
                      : tables().printed(converted, code)) != 0;
}

// " in PC-8", or the set a reset left: the printer's own, PC-8 on many, as
// Tolvern takes it.
std::string Explainer::text_set_words() const {
  // Goes by the set noted when the run began, not by the one in force now, which may have changed
  // since.
  const std::string name =
      text_set_ == kAsciiSet ? std::string("ASCII")
      : text_set_ < charsets::kSymbolSetCount
          ? std::string(charsets::info(static_cast<charsets::SymbolSet>(text_set_)).name)
          : std::string("a set not known here");
  return text_set_named_ ? " in " + name : " in the printer's own set (taken as " + name + ")";
}

// The start of the run as the page shows it: in UTF-8 the characters of its
// set, else (or for a code the set prints nothing at) \xHH.
std::string Explainer::shown_text() {
  if (!read_sets_ || form_ != TextForm::Utf8 || text_set_ >= charsets::kSymbolSetCount) {
    return shown(text_start_.view());
  }
  const auto set = static_cast<charsets::SymbolSet>(text_set_);
  const charsets::SetTables& sets = tables();
  std::string out;
  for (const char c : text_start_.view()) {
    const auto code = static_cast<std::uint8_t>(c);
    // Printable ASCII stands for itself without a look at the table. Other codes are looked up as
    // transparent data or as plain text, whichever the run is.
    const char32_t printed = code >= 0x20 && code < 0x7F ? code
                             : text_transparent_         ? sets.printed_transparent(set, code)
                                                         : sets.printed(set, code);
    // Zero means the set prints nothing at this code.
    if (printed == 0) {
      out += shown(std::string_view(&c, 1));
    } else {
      append_utf8(out, printed);
    }
  }
  return out;
}

void Explainer::flush_text() {
  // With no run in hand there is no line, so callers may flush without asking first.
  if (text_count_ == 0) return;
  // Text that shows a character beyond ASCII names its set and shows in it.
  char* out = begin_line(text_offset_, kBytesColumn + 64 + text_start_.size * kMostShownBytes);
  // The head already contains the empty bytes column. The 64 bytes of room above cover the longest
  // wording: 22 for the instructions, 20 digits, 13 for " characters: " and 4 for " ...".
  out = put(out, text_is_hpgl_ ? kHpglHead : kTextHead);
  out = std::to_chars(out, out + 24, text_count_).ptr;
  out = put(out, text_count_ == 1 ? " character: " : " characters: ");
  bool escaped = false;
  // HP-GL/2 bytes are not characters of a symbol set, so for them no flag is passed and the line
  // keeps this plain form.
  out = put_shown(out, text_start_.view(), text_is_hpgl_ ? nullptr : &escaped);
  // Text that shows a byte beyond ASCII names its set and shows in it: the
  // line begun is written over.
  if (escaped) return flush_text_in_its_set();
  // text_count_ counts the whole run but text_start_ holds only its beginning; the dots tell that
  // more followed. Blanks before them are trimmed, which ends at the colon at the latest.
  if (text_count_ > text_start_.size) {
    while (out[-1] == ' ') --out;
    out = put(out, " ...");
  }
  end_line(out);
  // A count of zero is what marks that no run is in hand.
  text_count_ = 0;
  text_start_.clear();
}

void Explainer::flush_text_in_its_set() {
  std::string meaning = "text, " + std::to_string(text_count_) +
                        (text_count_ == 1 ? " character" : " characters") + text_set_words() +
                        ": " + shown_text();
  if (text_count_ > text_start_.size) {
    while (meaning.back() == ' ') meaning.pop_back();
    meaning += " ...";
  }
  // Starts at the same place in the buffer as the line flush_text left unfinished, and so replaces
  // it.
  line(text_offset_, "", meaning);
  text_count_ = 0;
  text_start_.clear();
}

void Explainer::flush_controls() {
  if (controls_.empty()) return;
  constexpr std::size_t kLongestName = 32;
  // For each code: a mnemonic of up to three letters and a blank, a name, and the ", " between
  // names. The padding is in kBytesColumn.
  char* out = begin_line(controls_offset_, kBytesColumn + controls_.size * (4 + kLongestName + 2));
  // Most runs are the same as the one before (CR LF after every line of text).
  if (controls_.same_as(last_controls_)) {
    // The kept text holds the bytes column and the names; only the offset in front is new.
    end_line(put(out, last_controls_text_));
    controls_.clear();
    return;
  }
  char* const text_start = out;
  char* const bytes_start = out;
  for (const char c : controls_.view()) {
    // CR LF gives "CR LF" padded to the column, then "carriage return, line feed".
    if (out != bytes_start) *out++ = ' ';
    out = put(out, control_mnemonic(c));
  }
  const auto bytes_size = static_cast<std::size_t>(out - bytes_start);
  const std::size_t pad = bytes_size < kBytesColumn ? kBytesColumn - bytes_size : 1;
  std::memset(out, ' ', pad);
  out += pad;
  bool first = true;
  for (const char c : controls_.view()) {
    if (!first) out = put(out, ", ");
    first = false;
    out = put(out, control_name(c));
  }
  last_controls_ = controls_;
  // Taken without the offset and the newline, so it fits any later line with the same codes.
  last_controls_text_.assign(text_start, static_cast<std::size_t>(out - text_start));
  end_line(out);
  controls_.clear();
}

void Explainer::flush_pending() {
  // At most one of the two is in hand: add_text flushes the controls and control flushes the text
  // before adding its own, so this order cannot swap lines.
  flush_text();
  flush_controls();
}

void Explainer::text(std::string_view bytes, std::uint64_t offset) {
  add_text(bytes, offset, false);
}

void Explainer::add_text(std::string_view bytes, std::uint64_t offset, bool transparent) {
  flush_controls();
  // Transparent and plain bytes are looked up differently, so one run cannot hold both.
  if (text_count_ != 0 && text_transparent_ != transparent) flush_text();
  // The run notes its set and mode at its first byte; later pieces join it and keep the first
  // offset.
  if (text_count_ == 0) {
    text_offset_ = offset;
    text_is_hpgl_ = in_hpgl_;
    text_transparent_ = transparent;
    text_set_ = shifted_out_ ? secondary_ : primary_;
    text_set_named_ = shifted_out_ ? secondary_named_ : primary_named_;
  }
  text_count_ += bytes.size();
  text_start_.append(bytes);
}

void Explainer::control(char code, std::uint64_t offset) {
  // A code the set prints a sign at is text on the page; BS to SI, the
  // codes of every line, print in no set.
  const bool never_printed = code >= '\b' && code <= '\x0f';
  // In HP-GL/2 mode, or when the sets are not read, such a code stays a control code.
  if (!never_printed && !in_hpgl_ && read_sets_ && prints(static_cast<std::uint8_t>(code), false)) {
    return add_text(std::string_view(&code, 1), offset, false);
  }
  // Switching before the flush below is harmless: the run in hand keeps the set it noted at its
  // start.
  if (code == '\x0e') shifted_out_ = true;
  if (code == '\x0f') shifted_out_ = false;
  flush_text();
  // A full line goes out before the code is added, so a long row of codes spreads over several
  // lines, each with its own offset.
  if (controls_.size == kControlsPerLine) flush_controls();
  if (controls_.empty()) controls_offset_ = offset;
  controls_.append(std::string_view(&code, 1));
}

void Explainer::escape(char code, std::uint64_t offset) {
  flush_pending();
  std::string meaning;
  switch (code) {
    case 'E':
      meaning = "reset: every setting back to the printer's own";
      // A reset also ends HP-GL/2 mode, so text after it is listed as text again.
      in_hpgl_ = false;
      reset_sets();
      break;
    case '9':
      meaning = "clear horizontal margins";
      break;
    case '=':
      meaning = "half line feed";
      break;
    case 'Y':
      meaning = "display functions on";
      break;
    case 'Z':
      meaning = "display functions off";
      break;
    case 'z':
      meaning = "self test";
      break;
    default:
      meaning = "unknown command";
  }
  const char bytes[2] = {'\x1b', code};
  line(offset, shown(std::string_view(bytes, 2)), meaning);
}

// Chooses by the parameterized character, then the group character, then the final letter: "&",
// "l", "O" with the value 1 gives "orientation: landscape". Empty means not known. It also stores
// the font ID as it goes, so it has to run once for each command, in stream order.
std::string Explainer::meaning_of(const PclGroup& g) {
  switch (g.parameterized) {
    case '&':
      switch (g.group) {
        case 'l':
          return page_command(g);
        case 'a':
          return cursor_command(g);
        case 'k':
          if (g.final == 'H') {
            // The index is the width of a column in 1/120 inch: 10 gives 120/10 = 12 characters
            // per inch. At 0 the pitch is left out, as it would divide by zero.
            return "horizontal motion index: " + number(g.value) + "/120 inch" +
                   (g.value > 0 ? " (" + number(120 / g.value) + " characters per inch)" : "");
          }
          if (g.final == 'G') return "line termination: " + number(g.value);
          if (g.final == 'S') {
            const int mode = g.whole();
            if (mode == 0 || mode == 2 || mode == 4) {
              return std::string("pitch mode: ") +
                     (mode == 0   ? "10"
                      : mode == 2 ? "16.7"
                                  : "12") +
                     " characters per inch";
            }
            return "pitch mode: " + number(g.value) + " (not a known mode)";
          }
          return {};
        case 's':
          return g.final == 'C' ? pick(g.whole(), {"on", "off"}, "end-of-line wrap") : "";
        case 'd':
          if (g.final == 'D') return underline_command(g.whole());
          return g.final == '@' ? "underline off" : "";
        case 'f':
          if (g.final == 'S') return pick(g.whole(), {"push", "pop"}, "cursor position");
          if (g.final == 'Y') return "macro ID: " + number(g.value);
          if (g.final == 'X') return "macro control: " + number(g.value);
          return {};
        case 'p':
          return g.final == 'X' ? "transparent print data: " + number(g.value) + " bytes" : "";
        case 'n':
          return g.final == 'W' ? "alphanumeric ID: " + number(g.value) + " bytes" : "";
        case 'u':
          return g.final == 'D' ? "unit of measure: " + number(g.value) + " units per inch" : "";
        case 't':
          return g.final == 'P' ? "text parsing method: " + number(g.value) : "";
        default:
          return {};
      }
    case '*':
      switch (g.group) {
        case 'c':
          if (g.final == 'D') {
            // Remembered because the commands that load a font header or a character do not carry
            // the ID themselves.
            font_id_ = g.whole();
            return "font ID: " + number(g.value);
          }
          if (g.final == 'E') return "character code: " + number(g.value);
          if (g.final == 'F') return font_control(g.whole());
          if (g.final == 'A') return "rectangle width: " + number(g.value) + " units";
          if (g.final == 'B') return "rectangle height: " + number(g.value) + " units";
          if (g.final == 'H') return "rectangle width: " + number(g.value) + " decipoints";
          if (g.final == 'V') return "rectangle height: " + number(g.value) + " decipoints";
          if (g.final == 'P') return "fill rectangle";
          if (g.final == 'G') return "pattern ID: " + number(g.value);
          return {};
        case 'p':
          if (g.final == 'X') return position(g, "dots", "horizontal");
          if (g.final == 'Y') return position(g, "dots", "vertical");
          return {};
        case 't':
          return g.final == 'R' ? "raster resolution: " + number(g.value) + " dots per inch" : "";
        case 'r':
          if (g.final == 'A') return "start raster graphics";
          if (g.final == 'B' || g.final == 'C') return "end raster graphics";
          if (g.final == 'S') return "raster width: " + number(g.value) + " dots";
          if (g.final == 'T') return "raster height: " + number(g.value) + " rows";
          if (g.final == 'F') {
            if (g.whole() == 0) return "raster presentation: in the logical page's orientation";
            if (g.whole() == 3) return "raster presentation: along the physical page's width";
            return "raster presentation: " + number(g.value) + " (not a known mode)";
          }
          return {};
        case 'v':
          if (g.final == 'T') {
            return pick(g.whole(),
                        {"solid black", "solid white", "shading", "cross-hatch", "user-defined"},
                        "current pattern");
          }
          if (g.final == 'N') {
            return pick(g.whole(), {"transparent", "opaque"}, "source transparency");
          }
          if (g.final == 'O') {
            return pick(g.whole(), {"transparent", "opaque"}, "pattern transparency");
          }
          // Any other final letter still gets a line of its own if data follows it.
          return data_block(g);
        case 'o':
          if (g.final == 'Q') return "raster shingling: " + number(g.value);
          return data_block(g);
        case 'b':
          if (g.final == 'W') return "raster row: " + number(g.value) + " bytes";
          if (g.final == 'V') return "raster plane: " + number(g.value) + " bytes";
          if (g.final == 'M') return "raster compression: " + number(g.value);
          if (g.final == 'Y') return "raster offset: " + number(g.value) + " rows";
          return {};
        default:
          return data_block(g);
      }
    case '(':
      // The loading commands are sorted out before font_command, which has no meaning for W in the
      // group "s".
      if (g.group == 's' && g.final == 'W') {
        return "character data for soft font " + std::to_string(font_id_) + ": " + number(g.value) +
               " bytes";
      }
      if (g.group == 'f' && g.final == 'W') {
        return "symbol set definition: " + number(g.value) + " bytes";
      }
      return font_command(g, "primary");
    case ')':
      if (g.group == 's' && g.final == 'W') {
        return "font header for soft font " + std::to_string(font_id_) + ": " + number(g.value) +
               " bytes";
      }
      return font_command(g, "secondary");
    case '%':
      // The sign is held apart from the value, so -12345 is tested as `negative` and 12345.
      if (g.final == 'X' && g.negative && g.value == 12345) return "universal exit language";
      if (g.final == 'B') return "enter HP-GL/2 mode";
      if (g.final == 'A') return "enter PCL mode";
      return {};
    default:
      return {};
  }
}

std::uint64_t Explainer::group(const PclGroup& g) {
  // The run in hand stands before this command, so it goes out before the command's own line.
  flush_pending();
  std::string meaning = meaning_of(g);
  if (meaning.empty()) meaning = "unknown command";
  if (g.parameterized == '%' && g.final == 'B') in_hpgl_ = true;
  if (g.parameterized == '%' && (g.final == 'A' || g.final == 'X')) in_hpgl_ = false;
  // The universal exit is a reset too.
  if (g.parameterized == '%' && g.final == 'X' && g.negative && g.value == 12345) reset_sets();
  select_set(g);
  const std::string bytes = shown(g.bytes);
  // A command that goes on in a combined sequence is set in by two blanks, to show that it belongs
  // to the line above.
  line(g.offset, g.first ? bytes : "  " + bytes, meaning);
  // Set anew by each command, so only data right after ESC &p#X is read as text.
  transparent_ = is(g, '&', 'p', 'X');
  // The number of data bytes that follow this command, for the caller to pass over or hand to
  // data.
  return data_length(g);
}

void Explainer::data(std::string_view bytes, std::uint64_t offset) {
  if (!transparent_) return;  // stepped over: a data block is never read as commands
  // Transparent data is text even in HP-GL/2 mode. The flag is put aside so that add_text marks
  // the run as text, and is restored after.
  const bool hpgl = in_hpgl_;
  in_hpgl_ = false;
  add_text(bytes, offset, true);
  in_hpgl_ = hpgl;
}

void Explainer::reset_sets() {
  primary_ = secondary_ = kSetAfterReset;
  // Not named means that no command chose the set, which text_set_words turns into "the printer's
  // own set".
  primary_named_ = secondary_named_ = false;
  shifted_out_ = false;
}

// ESC "(" or ")" with a set's ID, or a font by ID or the default font.
void Explainer::select_set(const PclGroup& g) {
  // Only the commands without a group character choose a set; W brings data and leaves the sets
  // alone.
  if ((g.parameterized != '(' && g.parameterized != ')') || g.group != 0 || g.final == 'W') return;
  // "@" goes back to what a reset leaves. A font chosen by its ID does not tell its set here, so
  // the set becomes unknown; any other letter is part of a set's ID.
  const TextSet set = g.final == '@'   ? kSetAfterReset
                      : g.final == 'X' ? kUnknownSet
                                       : text_set_for(g.whole(), g.final);
  const bool named = g.final != '@';
  if (g.parameterized == '(') {
    primary_ = set;
    primary_named_ = named;
  } else {
    secondary_ = set;
    secondary_named_ = named;
  }
}

void Explainer::malformed(std::string_view bytes, std::uint64_t offset) {
  // Flushed first so that the ignored bytes are listed after the text before them.
  flush_pending();
  line(offset, shown(bytes), "not a command: the printer ignores these bytes");
}

void Explainer::pjl(std::string_view line, std::uint64_t offset) {
  flush_pending();
  std::string_view bytes = line;
  // The line feed goes first, as it stands last in CR LF; the other way round the CR would stay
  // and show as \x0D.
  if (bytes.ends_with('\n')) bytes.remove_suffix(1);
  if (bytes.ends_with('\r')) bytes.remove_suffix(1);
  // `this->` is needed because the parameter hides the method of the same name. The meaning is
  // read from the full line, whose end counts as blank.
  this->line(offset, shown(bytes), pjl_meaning(line));
}

void Explainer::finish() {
  // The order matters: the scanner may still hand over items as it finishes, these can leave a run
  // in hand, and flushing that run adds a line to the buffer written next.
  scanner_.finish();
  flush_pending();
  write_output();
  out_.flush();
}

}  // namespace tolvern::pages
