#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charsets/set_tables.h"
#include "charsets/symbol_set.h"

namespace tolvern::charsets {

// What the printer has in force, carried from line to line of a job.
struct CharsetState {
  // The set in force; none when the text selected one without a table here
  // or a font by its ID. A printer reset brings back PC-8, the set DOS text
  // was written for and the one Tolvern takes a printer to start in.
  std::optional<SymbolSet> in_force = SymbolSet::Pc8;
  bool chosen_here = false;  // the converter selected it, not the text
  // The stream named the set in force since the last reset (the text or
  // the converter did). After a reset a printer takes the set of its control
  // panel, which need not be PC-8: the first character converted after one
  // selects its set even when that is the set taken to be in force.
  bool named = false;

  // The start of a character whose last bytes the next line brings: the
  // text file comes in pieces of at most 255 bytes, cut anywhere.
  std::array<char, 3> held{};
  std::uint8_t held_size = 0;
};

// The characters printed as "?", for the end-of-job note.
struct StandIns {
  static constexpr std::size_t kExamples = 3;

  std::uint64_t characters = 0;     // no set of the list holds them
  std::uint64_t invalid_bytes = 0;  // not UTF-8 (utf-8 mode)
  std::vector<char32_t> examples;   // the first few distinct characters
  bool more_examples = false;

  std::uint64_t total() const { return characters + invalid_bytes; }
};

// The words of such a note after its count. The job goes on past these
// characters: the note is no error.
inline constexpr std::string_view kPrintedAsStandIn = " printed as ?";

// "3 characters printed as ?" (empty when there were none).
std::string stand_in_summary(const StandIns& stand_ins);
// The summary and why: "3 characters printed as ? (no symbol set holds
// U+4E2D U+6587 ...)".
std::string stand_in_report(const StandIns& stand_ins);

// Turns the text of a line into the bytes of the printer's symbol sets. The
// line is what the codes made of it, so the text's own set selections
// (ESC "(" and an ID) and printer resets (ESC "E") stand in it and are
// followed. What it learns while converting (the tables, each set's codes of
// the two-byte characters) is kept for the lines after, so a converter is
// used by one thread at a time.
class Converter {
 public:
  // The tables are built (iconv reads the code pages) the first time a
  // character needs them: a text of ASCII alone builds none.
  Converter(Encoding encoding, const SetList& list);
  // With tables built already, which the converter borrows.
  Converter(const SetTables& tables, Encoding encoding, const SetList& list);

  // Whether the text of a line ends with it, or may go on in the next piece
  // of a long line: only then is a character cut at its end held for the
  // next. At a line's end it is bytes that are no UTF-8, on that line.
  enum class Piece { WholeLine, MayGoOn };

  // Rewrites the line in place; `scratch` is working room a caller keeps
  // (it only grows). A line with nothing to convert is left as it is.
  void convert(std::string& line, std::string& scratch, CharsetState& state, StandIns& stand_ins,
               Piece piece);
  // The same for a line lent as a view: one with nothing to convert is given
  // back as it is, any other is written into `room` (it only grows) and the
  // view given covers what was written there.
  std::string_view convert(std::string_view line, std::string& room, CharsetState& state,
                           StandIns& stand_ins, Piece piece);

  // Whether even a line of ASCII alone needs converting in this state: one
  // that completes a held character, or holds a PC-8 sign after the
  // converter left PC-8. A caller that knows a line holds no byte above 127
  // and no ESC may skip the others.
  bool looks_at_every_line(const CharsetState& state) const;

  // What is still held at the end of the text: the start of a character
  // that never came whole, as any other byte that is not UTF-8.
  std::string finish(CharsetState& state, StandIns& stand_ins) const;

  // The sets whose code page iconv could not open, once the tables are built.
  const std::vector<SymbolSet>& missing_code_pages() const;

 private:
  static constexpr std::uint8_t kNoSet = 0xFF;
  // A set's code for each character of two UTF-8 bytes (U+0080 to U+07FF:
  // the letters of the Latin, Greek and Cyrillic scripts), by its two bytes
  // read as a number, lead byte first; 0 where the set does not hold it, or
  // holds it only as transparent data, and for every other pair of bytes.
  using TwoByteCodes = std::array<std::uint8_t, 0x10000>;

  // ESC "(" and a set's ID, in a block of eight that is copied whole.
  struct SetEscape {
    std::array<char, 8> bytes{};
    std::size_t size = 0;
  };

  bool needs_work(std::string_view line, const CharsetState& state);
  bool pc_sign(std::uint8_t code);
  // Each writes at `out` and gives the end of what it wrote.
  char* select(char* out, SymbolSet set, CharsetState& state) const;
  char* place(char* out, char32_t c, CharsetState& state, StandIns& stand_ins);
  static char* place_plainly(char* out, char32_t c, StandIns& stand_ins);
  const SetTables& tables();
  [[gnu::cold]] const SetTables& build_tables();
  const std::uint8_t* two_byte_codes(SymbolSet set);
  [[gnu::cold]] const std::uint8_t* build_two_byte_codes(SymbolSet set);

  const SetTables* tables_ = nullptr;  // once built or borrowed
  std::unique_ptr<SetTables> own_tables_;
  Encoding encoding_;
  SetList list_;
  std::vector<std::uint8_t> first_in_list_;  // by row number: the set to switch to
  std::array<SetEscape, kSymbolSetCount> escapes_{};
  std::array<std::unique_ptr<TwoByteCodes>, kSymbolSetCount> two_byte_codes_;
  std::string joined_;  // a character held from the line before, then the line
};

}  // namespace tolvern::charsets
