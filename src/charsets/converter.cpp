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
  for (std::size_t i = 0; i < kSymbolSetCount; ++i) {
    const std::string_view id = info(static_cast<SymbolSet>(i)).id;
    SetEscape& escape = escapes_[i];
    escape.bytes[0] = kEsc;
    escape.bytes[1] = '(';
    std::copy(id.begin(), id.end(), escape.bytes.begin() + 2);
    escape.size = 2 + id.size();
  }
}

namespace {

// A byte above 127 or an ESC: most lines hold neither and leave here untouched.
bool has_high_byte_or_escape(std::string_view line) {
  return has_high_byte_or<kEsc>(line);
}

// The first byte from `at` on that may need more than a copy: one above
// 127, a control code or DEL.
std::size_t next_to_look_at(std::string_view text, std::size_t at) {
  const char* const first = text.data() + at;
  return at + static_cast<std::size_t>(find_first_not_printable(first, text.data() + text.size()) -
                                       first);
}

}  // namespace

bool Converter::looks_at_every_line(const CharsetState& state) const {
  return encoding_ != Encoding::Raw && (state.held_size != 0 || back_to_pc8(state));
}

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
  const std::string_view text = std::string_view(line).substr(0, line.size() - cut);

  // At most six bytes for one (a set change and the code), and room for
  // blocks of eight copied whole.
  std::string& out_text = scratch;
  out_text.resize(text.size() * 6 + 16);
  char* out = out_text.data();
  // The set in force as its table column and bit (no bit when unknown),
  // read for every character.
  std::size_t column = 0;
  std::uint32_t bit = 0;
  const auto take_state = [&] {
    column = state.in_force ? index_of(*state.in_force) : 0;
    bit = state.in_force ? 1u << column : 0;
  };
  take_state();
  const auto select = [&](SymbolSet set) {
    const SetEscape& escape = escapes_[index_of(set)];
    std::memcpy(out, escape.bytes.data(), escape.bytes.size());
    out += escape.size;
    state = CharsetState{set, true};
    take_state();
  };
  const auto put_code = [&](const CharacterRow& row) {
    if ((row.transparent & bit) != 0) {
      std::memcpy(out, "\x1b&p1X", 5);
      out += 5;
    }
    *out++ = static_cast<char>(row.code[column]);
  };
  const SetTables::View tables = tables_->view();
  const std::uint8_t* const first_in_list = first_in_list_.data();
  const auto place = [&](char32_t c) {
    if (const std::uint16_t number = tables.row_number(c); number != 0) {
      const CharacterRow& row = tables.row(number);
      if ((row.held & bit) != 0) return put_code(row);
      if (const std::uint8_t first = first_in_list[number]; first != kNoSet) {
        select(static_cast<SymbolSet>(first));
        return put_code(row);
      }
    }
    if (const auto plain = plain_form(c)) {
      std::memcpy(out, plain->data(), plain->size());
      out += plain->size();
      return;
    }
    *out++ = '?';
    note_stand_in(stand_ins, c);
  };

  std::size_t at = 0;
  while (at < text.size()) {
    const auto code = static_cast<std::uint8_t>(text[at]);
    if (code >= 0x80) {
      // Two bytes (the letters of the Latin, Greek and Cyrillic scripts) are
      // decoded here, without the general decoder's checks.
      const bool two_bytes = code >= 0xC2 && code <= 0xDF && at + 1 < text.size() &&
                             (static_cast<std::uint8_t>(text[at + 1]) & 0xC0) == 0x80;
      const Decoded decoded =
          two_bytes
              ? Decoded{static_cast<char32_t>(((code & 0x1Fu) << 6) |
                                              (static_cast<std::uint8_t>(text[at + 1]) & 0x3Fu)),
                        2}
              : decode_utf8(text, at);
      if (decoded.length != 0) {
        place(decoded.character);
        at += decoded.length;
      } else if (encoding_ == Encoding::Auto) {
        if (back_to_pc8(state)) select(SymbolSet::Pc8);
        *out++ = text[at++];
      } else {
        *out++ = '?';
        ++stand_ins.invalid_bytes;
        ++at;
      }
    } else if (code < 0x20 || code == 0x7F) {
      if (text[at] == kEsc) {
        follow_escape(text, at, state);
        take_state();
      } else if (pc_sign_code(code) && back_to_pc8(state)) {
        select(SymbolSet::Pc8);
      }
      *out++ = text[at++];
    } else {
      // Plain text up to the next byte that may need more than a copy.
      const std::size_t next = next_to_look_at(text, at + 1);
      out = copy_bytes(out, text.data() + at, next - at);
      at = next;
    }
  }
  out_text.resize(static_cast<std::size_t>(out - out_text.data()));
  std::copy(line.end() - static_cast<std::ptrdiff_t>(cut), line.end(), state.held.begin());
  state.held_size = static_cast<std::uint8_t>(cut);
  line.swap(out_text);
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
