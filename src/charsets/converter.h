#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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
// followed.
class Converter {
 public:
  Converter(const SetTables& tables, Encoding encoding, const SetList& list);

  // Rewrites the line in place; `scratch` is working room a caller keeps.
  // A line with nothing to convert is left as it is.
  void convert(std::string& line, std::string& scratch, CharsetState& state,
               StandIns& stand_ins) const;

  // Whether even a line of ASCII alone needs converting in this state: one
  // that completes a held character, or holds a PC-8 sign after the
  // converter left PC-8. A caller that knows a line holds no byte above 127
  // and no ESC may skip the others.
  bool looks_at_every_line(const CharsetState& state) const;

  // What is still held at the end of the text: the start of a character
  // that never came whole, as any other byte that is not UTF-8.
  std::string finish(CharsetState& state, StandIns& stand_ins) const;

 private:
  static constexpr std::uint8_t kNoSet = 0xFF;

  // ESC "(" and a set's ID, in a block of eight that is copied whole.
  struct SetEscape {
    std::array<char, 8> bytes{};
    std::size_t size = 0;
  };

  bool needs_work(std::string_view line, const CharsetState& state) const;

  const SetTables* tables_;
  Encoding encoding_;
  std::vector<std::uint8_t> first_in_list_;  // by row number: the set to switch to
  std::array<SetEscape, kSymbolSetCount> escapes_{};
};

}  // namespace tolvern::charsets
