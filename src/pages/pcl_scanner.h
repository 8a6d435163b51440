#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvern::pages {

// One parameterized command of a PCL stream: ESC, the parameterized
// character, the group character and one value with its terminator. A
// combined sequence (ESC "&l26a1o6c66p0h3X") arrives as one group per value,
// each with the same parameterized and group characters.
struct PclGroup {
  char parameterized = 0;  // '!'..'/': the command family, such as '&' or '('
  char group = 0;          // '`'..'~', or 0 where the family has none (ESC "(8U")
  char final = 0;          // the terminator, upper case ('A', 'W', '@' ...)
  double value = 0;        // absolute value; 0 when the command has none
  bool has_value = false;
  bool has_sign = false;  // a "+" or "-": a relative move
  bool negative = false;
  bool first = true;         // the first group of its escape sequence
  bool last = true;          // the group that ends the escape sequence
  std::uint64_t offset = 0;  // where the group's bytes begin in the stream
  std::string_view bytes;    // the group's bytes as sent (ESC and prefix on the first only)

  double signed_value() const { return negative ? -value : value; }
  int whole() const { return value > 2e9 ? 2000000000 : static_cast<int>(value); }
};

// What the scanner finds, in stream order. Offsets count bytes from the
// start of the stream.
class PclHandler {
 public:
  virtual ~PclHandler() = default;
  // Printable bytes (32..255): text to be placed on the page.
  virtual void text(std::string_view bytes, std::uint64_t offset) = 0;
  // A control code (0..31 other than ESC).
  virtual void control(char code, std::uint64_t offset) = 0;
  // A two-character escape sequence: ESC and one character of '0'..'~'.
  virtual void escape(char code, std::uint64_t offset) = 0;
  // A parameterized group; returns how many data bytes follow it (a font
  // header, a character, a raster row), which the scanner passes to `data`
  // and never reads as commands.
  virtual std::uint64_t group(const PclGroup& group) = 0;
  // Data bytes of the last group, in one or more pieces.
  virtual void data(std::string_view bytes, std::uint64_t offset) = 0;
  // Bytes after ESC that make no command: ESC and what follows as sent.
  virtual void malformed(std::string_view bytes, std::uint64_t offset) = 0;
  // A PJL line after the universal exit (ESC "%-12345X"): "@PJL" and what
  // follows up to its line feed, which the line includes. The printer reads
  // such lines until "@PJL ENTER LANGUAGE" or a line that is no PJL; none of
  // it is printed.
  virtual void pjl(std::string_view line, std::uint64_t offset) = 0;
};

// Splits a PCL byte stream into text, control codes, escape sequences and
// their data, and the PJL lines between a universal exit and the language
// they switch to. Fed piece by piece: a sequence or a line may span pieces.
class PclScanner {
 public:
  explicit PclScanner(PclHandler& handler) : handler_(handler) {}

  void feed(std::string_view bytes);
  // The end of the stream: a sequence left open is reported as malformed.
  void finish();
  std::uint64_t offset() const { return offset_; }
  // Whether the bytes fed so far end between commands, not inside one.
  bool between_commands() const { return state_ == State::Text; }

 private:
  // A PJL line may be as long as this; the rest of a longer one is read
  // and passed over.
  static constexpr std::size_t kLongestPjlLine = 1024;

  enum class State { Text, Escape, Parameterized, Group, Value, Data, PjlStart, PjlLine };

  void feed_escape_byte(char c);
  const char* feed_pjl(const char* p, const char* end);
  void end_pjl_line();
  void read_held_prefix_as_text();
  void start_value();
  void end_group(char terminator);
  void report_malformed();

  PclHandler& handler_;
  State state_ = State::Text;
  std::uint64_t offset_ = 0;  // of the next byte fed
  std::uint64_t data_left_ = 0;
  std::uint64_t group_offset_ = 0;  // where the current group's bytes began
  std::string bytes_;               // the current group's bytes so far
  std::string value_text_;
  PclGroup current_;
  std::string pjl_line_;
  std::uint64_t pjl_offset_ = 0;  // where the PJL line being read began
};

}  // namespace tolvern::pages
