#include "charsets/converter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "base/byte_scan.h"
#include "charsets/plain_forms.h"
#include "charsets/utf8.h"

namespace tolvern::charsets {
namespace {

constexpr char kEsc = '\x1b';

// Codes below 128 that print a sign in the PC sets and nothing in the
// others: a DOS file's raw byte there needs PC-8 as much as one above 127.
bool pc_sign_code(std::uint8_t code) {
  return (code >= 1 && code <= 6) || (code >= 16 && code <= 26) || (code >= 28 && code <= 31) ||
         code == 127;
}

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
    state = CharsetState{std::nullopt, false};
  } else if (letter >= 'A' && letter <= 'Z') {
    state = CharsetState{set_with_id(line.substr(at + 2, end - at - 1)), false};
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
  return counted(stand_ins.total(), "character", "characters") + " printed as ?";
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

Converter::Converter(const SetTables& tables, Encoding encoding, const SetList& list)
    : tables_(&tables), encoding_(encoding), first_in_list_(tables.row_count() + 1, kNoSet) {
  for (std::size_t number = 1; number <= tables.row_count(); ++number) {
    const CharacterRow& row = tables.row(static_cast<std::uint16_t>(number));
    for (const SymbolSet set : list) {
      if (row.in(set)) {
        first_in_list_[number] = static_cast<std::uint8_t>(index_of(set));
        break;
      }
    }
  }
}

namespace {

// A byte above 127 or an ESC: most lines hold neither and leave here untouched.
bool has_high_byte_or_escape(std::string_view line) {
  return has_high_byte_or<kEsc>(line);
}

}  // namespace

bool Converter::needs_work(std::string_view line, const CharsetState& state) const {
  if (state.held_size != 0 || has_high_byte_or_escape(line)) return true;
  if (!back_to_pc8(state)) return false;
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return pc_sign_code(static_cast<std::uint8_t>(c)); });
}

void Converter::convert(std::string& line, std::string& scratch, CharsetState& state,
                        StandIns& stand_ins) const {
  if (encoding_ == Encoding::Raw || !needs_work(line, state)) return;
  if (state.held_size != 0) {
    line.insert(0, state.held.data(), state.held_size);
    state.held_size = 0;
  }
  const std::size_t cut = cut_character_start(line);

  std::string& out = scratch;
  out.clear();
  // At most six bytes for one: a set change and the code.
  out.reserve(line.size() * 6 + 8);
  const auto select = [&](SymbolSet set) {
    out += kEsc;
    out += '(';
    out += info(set).id;
    state = CharsetState{set, true};
  };
  const auto put_code = [&](const CharacterRow& row, SymbolSet set) {
    if (row.needs_transparent(set)) out += "\x1b&p1X";
    out += static_cast<char>(row.code[index_of(set)]);
  };
  const auto place = [&](char32_t c) {
    if (const std::uint16_t number = tables_->row_number(c); number != 0) {
      const CharacterRow& row = tables_->row(number);
      if (state.in_force && row.in(*state.in_force)) return put_code(row, *state.in_force);
      if (const std::uint8_t first = first_in_list_[number]; first != kNoSet) {
        const auto set = static_cast<SymbolSet>(first);
        select(set);
        return put_code(row, set);
      }
    }
    if (const auto plain = plain_form(c)) {
      out += *plain;
      return;
    }
    out += '?';
    note_stand_in(stand_ins, c);
  };

  const std::string_view text = std::string_view(line).substr(0, line.size() - cut);
  std::size_t copied = 0;  // the text before it is in `out`
  std::size_t at = 0;
  while (at < text.size()) {
    const auto code = static_cast<std::uint8_t>(text[at]);
    if (code < 0x80) {
      if (text[at] == kEsc) {
        follow_escape(text, at, state);
      } else if (pc_sign_code(code) && back_to_pc8(state)) {
        out.append(text.substr(copied, at - copied));
        copied = at;
        select(SymbolSet::Pc8);
      }
      ++at;
      continue;
    }
    out.append(text.substr(copied, at - copied));
    const Decoded decoded = decode_utf8(text, at);
    if (decoded.length != 0) {
      place(decoded.character);
      at += decoded.length;
    } else if (encoding_ == Encoding::Auto) {
      if (back_to_pc8(state)) select(SymbolSet::Pc8);
      out += text[at];
      ++at;
    } else {
      out += '?';
      ++stand_ins.invalid_bytes;
      ++at;
    }
    copied = at;
  }
  out.append(text.substr(copied));
  std::copy(line.end() - static_cast<std::ptrdiff_t>(cut), line.end(), state.held.begin());
  state.held_size = static_cast<std::uint8_t>(cut);
  line.swap(out);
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
  state = CharsetState{SymbolSet::Pc8, true};
  return std::string(1, kEsc) + "(" + std::string(info(SymbolSet::Pc8).id) + rest;
}

}  // namespace tolvern::charsets
