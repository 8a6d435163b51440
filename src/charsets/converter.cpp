#include "charsets/converter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/byte_scan.h"
#include "charsets/plain_forms.h"
#include "charsets/utf8.h"

namespace tolvern::charsets {
namespace {

constexpr char kEsc = '\x1b';

// A raw byte after the converter switched away from PC-8 goes back to it.
bool back_to_pc8(const CharsetState& state) {
  return state.chosen_here && state.in_force != SymbolSet::Pc8;
}

// ESC "(" with digits and a capital letter selects a symbol set; with "X"
// a font by its ID and with "@" the default font, whose sets are not known
// here. ESC "E" resets the printer.
void follow_escape(std::string_view line, std::size_t at, CharsetState& state) {
  if (at + 1 >= line.size()) return;
  if (line[at + 1] == 'E') {
    state = CharsetState{};
    return;
  }
  if (line[at + 1] != '(') return;
  std::size_t end = at + 2;
  while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == '.')) ++end;
  if (end == at + 2 || end >= line.size()) return;
  const char letter = line[end];
  if (letter == 'X' || letter == '@') {
    state = CharsetState{std::nullopt, false, true};
  } else if (letter >= 'A' && letter <= 'Z') {
    state = CharsetState{set_with_id(line.substr(at + 2, end - at - 1)), false, true};
  }
}

// The length of a character's start that ends the line without its last
// bytes: a lead byte and the continuation bytes it allows so far.
std::size_t cut_character_start(std::string_view line) {
  const std::size_t size = line.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto lead = static_cast<std::uint8_t>(line[size - back]);
    if (lead >= 0x80 && lead < 0xC0) continue;  // a continuation byte: look further back
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || length <= back) return 0;
    // The bytes there are a valid start when some last bytes make the
    // character whole: the smallest second byte the lead allows, then 0x80s.
    std::string whole(line.substr(size - back));
    if (back == 1) whole += lead == 0xE0 ? '\xA0' : lead == 0xF0 ? '\x90' : '\x80';
    whole.resize(length, '\x80');
    return decode_utf8(whole, 0).length == length ? back : 0;
  }
  return 0;
}

void note_stand_in(StandIns& stand_ins, char32_t c) {
  ++stand_ins.characters;
  auto& examples = stand_ins.examples;
  if (std::find(examples.begin(), examples.end(), c) != examples.end()) return;
  if (examples.size() < StandIns::kExamples) {
    examples.push_back(c);
  } else {
    stand_ins.more_examples = true;
  }
}

std::string code_point(char32_t c) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(c));
  return text.data();
}

std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string stand_in_summary(const StandIns& stand_ins) {
  if (stand_ins.total() == 0) return {};
  return counted(stand_ins.total(), "character", "characters") + std::string(kPrintedAsStandIn);
}

std::string stand_in_report(const StandIns& stand_ins) {
  if (stand_ins.total() == 0) return {};
  std::string why;
  if (stand_ins.characters > 0) {
    why = "no symbol set holds";
    for (const char32_t c : stand_ins.examples) why += " " + code_point(c);
    if (stand_ins.more_examples) why += " ...";
  }
  if (stand_ins.invalid_bytes > 0) {
    if (!why.empty()) why += "; ";
    why += counted(stand_ins.invalid_bytes, "byte", "bytes") + " not valid UTF-8";
  }
  return stand_in_summary(stand_ins) + " (" + why + ")";
}

Converter::Converter(Encoding encoding, const SetList& list) : encoding_(encoding), list_(list) {
  for (std::size_t i = 0; i < kSymbolSetCount; ++i) {
    const std::string_view id = info(static_cast<SymbolSet>(i)).id;
    SetEscape& escape = escapes_[i];
    escape.bytes[0] = kEsc;
    escape.bytes[1] = '(';
    std::copy(id.begin(), id.end(), escape.bytes.begin() + 2);
    escape.size = 2 + id.size();
  }
}

Converter::Converter(const SetTables& tables, Encoding encoding, const SetList& list)
    : Converter(encoding, list) {
  tables_ = &tables;
}

const SetTables& Converter::tables() {
  return first_in_list_.empty() ? build_tables() : *tables_;
}

// The tables, built or borrowed, and the set each character goes to first.
const SetTables& Converter::build_tables() {
  if (tables_ == nullptr) {
    own_tables_ = std::make_unique<SetTables>(SetTables::build());
    tables_ = own_tables_.get();
  }
  first_in_list_.assign(tables_->row_count() + 1, kNoSet);
  for (std::size_t number = 1; number <= tables_->row_count(); ++number) {
    const CharacterRow& row = tables_->row(static_cast<std::uint16_t>(number));
    for (const SymbolSet set : list_) {
      if (row.in(set)) {
        first_in_list_[number] = static_cast<std::uint8_t>(index_of(set));
        break;
      }
    }
  }
  return *tables_;
}

const std::vector<SymbolSet>& Converter::missing_code_pages() const {
  static const std::vector<SymbolSet> kNone;
  return first_in_list_.empty() ? kNone : tables_->missing();
}

const std::uint8_t* Converter::two_byte_codes(SymbolSet set) {
  const std::unique_ptr<TwoByteCodes>& codes = two_byte_codes_[index_of(set)];
  return codes ? codes->data() : build_two_byte_codes(set);
}

// Built the first time a two-byte character comes while the set is in force.
const std::uint8_t* Converter::build_two_byte_codes(SymbolSet set) {
  const SetTables& all = tables();
  std::unique_ptr<TwoByteCodes>& codes = two_byte_codes_[index_of(set)];
  codes = std::make_unique<TwoByteCodes>();
  for (char32_t c = 0x80; c < 0x800; ++c) {
    const std::uint16_t number = all.row_number(c);
    if (number == 0) continue;
    const CharacterRow& row = all.row(number);
    if (!row.in(set) || row.needs_transparent(set)) continue;
    const auto pair = static_cast<std::size_t>((0xC0 | c >> 6) << 8 | (0x80 | (c & 0x3F)));
    (*codes)[pair] = row.code[index_of(set)];
  }
  return codes->data();
}

namespace {

// Whether a line holds what the converter acts on: a byte above 127, a
// printer reset (ESC "E") or a set or font selection (ESC "(" and a digit
// or a point). The other escapes of the codes (bold, underline, pitch,
// margins) pass as they are, so a line of ASCII with codes is not looked at
// byte by byte.
bool holds_what_converter_acts_on(std::string_view line) {
  return any_high_byte_or<kEsc>(line, [line](std::size_t at) {
    if (line[at] != kEsc) return true;
    const std::size_t left = line.size() - at;
    if (left > 1 && line[at + 1] == 'E') return true;
    return left > 2 && line[at + 1] == '(' &&
           ((line[at + 2] >= '0' && line[at + 2] <= '9') || line[at + 2] == '.');
  });
}

// The two bytes at `in` as a number, the first one high: where a character
// of two UTF-8 bytes stands in a set's TwoByteCodes.
std::size_t byte_pair(const char* in) {
  return static_cast<std::size_t>(static_cast<std::uint8_t>(in[0])) << 8 |
         static_cast<std::uint8_t>(in[1]);
}

// Whether a character of two UTF-8 bytes starts at `in`; and which.
bool two_bytes_at(const char* in, const char* end) {
  const auto lead = static_cast<std::uint8_t>(in[0]);
  return lead >= 0xC2 && lead <= 0xDF && end - in >= 2 &&
         (static_cast<std::uint8_t>(in[1]) & 0xC0) == 0x80;
}
char32_t two_byte_character(const char* in) {
  return static_cast<char32_t>((static_cast<std::uint8_t>(in[0]) & 0x1Fu) << 6 |
                               (static_cast<std::uint8_t>(in[1]) & 0x3Fu));
}

}  // namespace

bool Converter::looks_at_every_line(const CharsetState& state) const {
  return encoding_ != Encoding::Raw && (state.held_size != 0 || back_to_pc8(state));
}

// A code below 128 that PC-8 prints as a sign, by the one table of which
// codes print in which set: a DOS file's raw byte there needs PC-8 as much as
// one above 127. Asked only once the converter left PC-8.
bool Converter::pc_sign(std::uint8_t code) {
  const bool control_range = code < 0x20 || code == 0x7F;
  return control_range && tables().printed(SymbolSet::Pc8, code) != 0;
}

bool Converter::needs_work(std::string_view line, const CharsetState& state) {
  if (state.held_size != 0 || holds_what_converter_acts_on(line)) return true;
  if (!back_to_pc8(state)) return false;
  return std::any_of(line.begin(), line.end(),
                     [this](char c) { return pc_sign(static_cast<std::uint8_t>(c)); });
}

char* Converter::select(char* out, SymbolSet set, CharsetState& state) const {
  const SetEscape& escape = escapes_[index_of(set)];
  std::memcpy(out, escape.bytes.data(), escape.bytes.size());
  state = CharsetState{set, true, true};
  return out + escape.size;
}

char* Converter::place(char* out, char32_t c, CharsetState& state, StandIns& stand_ins) {
  const SetTables::View tables = this->tables().view();
  if (const std::uint16_t number = tables.row_number(c); number != 0) {
    const CharacterRow& row = tables.row(number);
    const bool held = state.in_force && row.in(*state.in_force);
    if (!held) {
      const std::uint8_t first = first_in_list_[number];
      if (first == kNoSet) return place_plainly(out, c, stand_ins);
      out = select(out, static_cast<SymbolSet>(first), state);
    } else if (!state.named) {
      out = select(out, *state.in_force, state);
    }
    if (row.needs_transparent(*state.in_force)) {
      std::memcpy(out, "\x1b&p1X", 5);
      out += 5;
    }
    *out++ = static_cast<char>(row.code[index_of(*state.in_force)]);
    return out;
  }
  return place_plainly(out, c, stand_ins);
}

// No set of the list holds the character: its plain form, or "?".
char* Converter::place_plainly(char* out, char32_t c, StandIns& stand_ins) {
  if (const auto plain = plain_form(c)) {
    std::memcpy(out, plain->data(), plain->size());
    return out + plain->size();
  }
  note_stand_in(stand_ins, c);
  *out = '?';
  return out + 1;
}

void Converter::convert(std::string& line, std::string& scratch, CharsetState& state,
                        StandIns& stand_ins, Piece piece) {
  const std::string_view converted =
      convert(std::string_view(line), scratch, state, stand_ins, piece);
  if (converted.data() != line.data()) line.assign(converted);
}

// Kept out of the print loop, which has registers of its own to keep.
[[gnu::noinline]] std::string_view Converter::convert(std::string_view line, std::string& room,
                                                      CharsetState& state, StandIns& stand_ins,
                                                      Piece piece) {
  if (encoding_ == Encoding::Raw || !needs_work(line, state)) return line;
  if (state.held_size != 0) {
    joined_.assign(state.held.data(), state.held_size);
    joined_.append(line);
    line = joined_;
    state.held_size = 0;
  }
  const std::size_t cut = piece == Piece::MayGoOn ? cut_character_start(line) : 0;
  const std::string_view text = line.substr(0, line.size() - cut);

  // At most six bytes for one (a set change and the code), and room for
  // blocks of eight copied whole. The room only grows, so it is not
  // cleared for every line.
  if (const std::size_t need = text.size() * 6 + 16; room.size() < need) room.resize(need);
  char* const start = room.data();
  char* out = start;
  // The in-force set's codes of the two-byte characters, looked up once one
  // comes after the set changed.
  const std::uint8_t* two_byte = nullptr;
  bool two_byte_looked_up = false;

  const char* in = text.data();
  const char* const end = in + text.size();
  while (in != end) {
    const auto code = static_cast<std::uint8_t>(*in);
    if (code >= 0x20 && code < 0x7F) {
      // Plain text, copied as it is, 16 bytes at a time.
      copy_printable_run(in, end, out);
      continue;
    }
    if (code < 0x80) {
      // A control code or DEL.
      if (code == static_cast<std::uint8_t>(kEsc)) {
        follow_escape(text, static_cast<std::size_t>(in - text.data()), state);
        two_byte_looked_up = false;
      } else if (back_to_pc8(state) && pc_sign(code)) {
        out = select(out, SymbolSet::Pc8, state);
        two_byte_looked_up = false;
      }
      *out++ = *in++;
      continue;
    }
    // Two bytes (the letters of the Latin, Greek and Cyrillic scripts) are
    // looked up by their pair in the set in force, a word of them at a time;
    // one the set lacks is placed the long way, which may change the set.
    if (two_bytes_at(in, end)) {
      if (!two_byte_looked_up) {
        two_byte = state.in_force ? two_byte_codes(*state.in_force) : nullptr;
        two_byte_looked_up = true;
      }
      std::uint8_t in_set = two_byte != nullptr ? two_byte[byte_pair(in)] : 0;
      if (in_set == 0) {
        out = place(out, two_byte_character(in), state, stand_ins);
        two_byte_looked_up = false;
        in += 2;
        continue;
      }
      if (!state.named) out = select(out, *state.in_force, state);
      for (;;) {
        *out++ = static_cast<char>(in_set);
        in += 2;
        if (end - in < 2) break;
        in_set = two_byte[byte_pair(in)];
        if (in_set != 0) continue;
        // One blank or sign between two words of the script: the word after
        // it is looked up here too.
        const auto between = static_cast<std::uint8_t>(*in);
        if (between < 0x20 || between >= 0x7F || end - in < 3) break;
        in_set = two_byte[byte_pair(in + 1)];
        if (in_set == 0) break;
        *out++ = *in++;
      }
      continue;
    }
    const Decoded decoded = decode_utf8(text, static_cast<std::size_t>(in - text.data()));
    if (decoded.length != 0) {
      out = place(out, decoded.character, state, stand_ins);
      in += decoded.length;
    } else if (encoding_ == Encoding::Auto) {
      if (back_to_pc8(state)) out = select(out, SymbolSet::Pc8, state);
      *out++ = *in++;
    } else {
      *out++ = '?';
      ++stand_ins.invalid_bytes;
      ++in;
    }
    two_byte_looked_up = false;
  }
  std::copy(line.end() - static_cast<std::ptrdiff_t>(cut), line.end(), state.held.begin());
  state.held_size = static_cast<std::uint8_t>(cut);
  return {start, static_cast<std::size_t>(out - start)};
}

std::string Converter::finish(CharsetState& state, StandIns& stand_ins) const {
  std::string rest(state.held.data(), state.held_size);
  state.held_size = 0;
  if (rest.empty()) return rest;
  if (encoding_ == Encoding::Utf8) {
    stand_ins.invalid_bytes += rest.size();
    return std::string(rest.size(), '?');
  }
  if (!back_to_pc8(state)) return rest;
  state = CharsetState{SymbolSet::Pc8, true, true};
  return std::string(1, kEsc) + "(" + std::string(info(SymbolSet::Pc8).id) + rest;
}

}  // namespace tolvern::charsets
