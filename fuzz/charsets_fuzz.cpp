// Feeds arbitrary text through the symbol set converter. The first byte
// picks the encoding and how the list is ordered, the next two which sets
// the list holds, the fourth the set in force at the start; the rest is a
// run of lines separated by LF bytes, which share the state as the lines of
// one job do.
//
// Checked besides memory safety: raw mode and a line with nothing to convert
// come out unchanged; no line grows more than six times. For a line without
// control bytes the job's output is read back the way a printer reads it (set
// changes, transparent data, codes in the set in force) and must give the
// text's characters, a character cut between two lines coming out whole: each in a set that holds
// it at that code, a set change only where the set in force lacks the character and then to the
// first set of the list that holds it, a raw byte in PC-8 after the converter changed the set, and
// a character no set holds as its plain form or "?".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "charsets/converter.h"
#include "charsets/plain_forms.h"
#include "charsets/utf8.h"

namespace {

using namespace tolvern::charsets;

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "charsets_fuzz: %s\n", what);
    std::abort();
  }
}

const SetTables& tables() {
  static const SetTables built = SetTables::build();
  return built;
}

bool has_control(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto code = static_cast<std::uint8_t>(c);
    return code < 0x20 || code == 0x7F;
  });
}

bool has_work(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto code = static_cast<std::uint8_t>(c);
    return code >= 0x80 || code < 0x20 || code == 0x7F;
  });
}

// One printed character as the printer sees it.
struct Item {
  std::optional<SymbolSet> set;
  std::uint8_t code = 0;
  bool transparent = false;
  bool after_change = false;
  std::optional<SymbolSet> left;  // the set before the change
};

// Reads the printer stream of a line made from text without control bytes:
// only the converter's escapes can stand in it.
std::vector<Item> read_back(std::string_view out, std::optional<SymbolSet>& in_force) {
  std::vector<Item> items;
  bool changed = false;
  std::optional<SymbolSet> left;
  for (std::size_t at = 0; at < out.size(); ++at) {
    if (out[at] != '\x1b') {
      items.push_back({in_force, static_cast<std::uint8_t>(out[at]), false, changed, left});
      changed = false;
      continue;
    }
    require(at + 1 < out.size(), "an escape at the end of the line");
    if (out[at + 1] == '(') {
      std::size_t end = at + 2;
      while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
      require(end < out.size(), "a set change without its letter");
      const auto set = set_with_id(out.substr(at + 2, end - at - 1));
      require(set.has_value(), "a set change to a set without a table");
      require(!changed, "two set changes in a row");
      left = in_force;
      in_force = set;
      changed = true;
      at = end;
    } else {
      require(out.substr(at, 5) == "\x1b&p1X" && at + 5 < out.size(),
              "an escape that is no set change and no transparent data");
      items.push_back({in_force, static_cast<std::uint8_t>(out[at + 5]), true, changed, left});
      changed = false;
      at += 5;
    }
  }
  require(!changed, "a set change at the end of the line");
  return items;
}

bool holds(const std::optional<SymbolSet>& set, char32_t c) {
  const std::uint16_t number = tables().row_number(c);
  return set && number != 0 && tables().row(number).in(*set);
}

std::optional<SymbolSet> first_holding(const SetList& list, char32_t c) {
  for (const SymbolSet set : list) {
    if (holds(set, c)) return set;
  }
  return std::nullopt;
}

class Checker {
 public:
  Checker(Encoding encoding, SetList list, CharsetState start)
      : encoding_(encoding),
        list_(std::move(list)),
        in_force_(start.in_force),
        chosen_(start.chosen_here),
        named_(start.named) {}

  void check(std::string_view text, std::string_view out) {
    const std::optional<SymbolSet> before = in_force_;
    items_ = read_back(out, in_force_);
    next_ = 0;
    set_ = before;
    for (std::size_t at = 0; at < text.size();) {
      const auto code = static_cast<std::uint8_t>(text[at]);
      if (code < 0x80) {
        expect_plain_byte(text[at]);
        ++at;
        continue;
      }
      const Decoded decoded = decode_utf8(text, at);
      if (decoded.length != 0) {
        expect_character(decoded.character);
        at += decoded.length;
      } else {
        expect_raw_byte(code);
        ++at;
      }
    }
    require(next_ == items_.size(), "more printed than the text holds");
    require(set_ == in_force_, "the set in force read back differs");
  }

 private:
  const Item& take() {
    require(next_ < items_.size(), "less printed than the text holds");
    const Item& item = items_[next_++];
    if (item.after_change) chosen_ = named_ = true;
    set_ = item.set;
    return item;
  }

  void expect_plain_byte(char c) {
    const Item& item = take();
    require(!item.after_change && !item.transparent, "a set change before ASCII");
    require(item.code == static_cast<std::uint8_t>(c), "an ASCII byte changed");
  }

  void expect_character(char32_t c) {
    const std::optional<SymbolSet> now = set_;
    if (holds(now, c)) {
      // The set in force, named first when the stream has not named it since
      // the last reset.
      const bool named = named_;
      const Item& item = take();
      require(item.after_change != named, named ? "a set change the character did not need"
                                                : "a set taken to be in force left unnamed");
      require(item.set == now, "a set change away from the set holding the character");
      expect_code(item, c);
      return;
    }
    if (const auto first = first_holding(list_, c)) {
      const Item& item = take();
      require(item.after_change && item.set == first, "not the first set of the list");
      expect_code(item, c);
      return;
    }
    const auto plain = plain_form(c);
    for (const char p : plain ? *plain : std::string_view("?")) expect_plain_byte(p);
  }

  void expect_code(const Item& item, char32_t c) {
    const CharacterRow& row = tables().row(tables().row_number(c));
    require(item.code == row.code[index_of(*item.set)], "a character at the wrong code");
    require(item.transparent == row.needs_transparent(*item.set), "transparent data wrong");
  }

  void expect_raw_byte(std::uint8_t code) {
    if (encoding_ == Encoding::Utf8) return expect_plain_byte('?');
    const bool back = chosen_ && set_ != SymbolSet::Pc8;
    const Item& item = take();
    require(item.after_change == back, "a raw byte not in PC-8 after a change");
    require(!back || item.set == SymbolSet::Pc8, "a raw byte's change not to PC-8");
    require(item.code == code && !item.transparent, "a raw byte changed");
  }

  Encoding encoding_;
  SetList list_;
  std::optional<SymbolSet> in_force_;  // as read back from the whole output so far
  std::optional<SymbolSet> set_;       // while matching a line
  bool chosen_;
  bool named_;
  std::vector<Item> items_;
  std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const Encoding encoding = data[0] % 3 == 0   ? Encoding::Auto
                            : data[0] % 3 == 1 ? Encoding::Utf8
                                               : Encoding::Raw;
  SetList list;
  const unsigned mask = data[1] | (data[2] << 8);
  for (std::size_t i = 0; i < kSymbolSetCount; ++i) {
    if ((mask >> i) & 1u) list.push_back(static_cast<SymbolSet>(i));
  }
  if (list.empty()) list = default_set_list();
  std::rotate(list.begin(), list.begin() + (data[0] / 3) % list.size(), list.end());
  CharsetState start;
  if (data[3] % 17 < kSymbolSetCount) {
    start = CharsetState{static_cast<SymbolSet>(data[3] % 17), (data[3] & 0x80) != 0,
                         (data[3] & 0x40) != 0};
  } else {
    start = CharsetState{std::nullopt, (data[3] & 0x80) != 0, (data[3] & 0x40) != 0};
  }

  Converter converter(tables(), encoding, list);
  CharsetState state = start;
  StandIns stand_ins;
  std::string scratch;
  std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
  // The text and the printer stream of the whole job: the lines are pieces
  // of one long line, so a character cut between two comes out whole with
  // the second.
  std::string all_text;
  std::string all_out;
  bool readable = true;  // every line free of control bytes
  for (;;) {
    const auto end = rest.find('\n');
    const std::string_view text = rest.substr(0, end);
    std::string line(text);
    const std::uint64_t stand_ins_before = stand_ins.total();
    const bool held_before = state.held_size != 0;
    converter.convert(line, scratch, state, stand_ins, Converter::Piece::MayGoOn);
    require(line.size() <= (text.size() + 3) * 6 + 8, "a line grew more than six times");
    require(stand_ins.total() - stand_ins_before <= text.size() + 3, "more stand-ins than bytes");
    if (encoding == Encoding::Raw || (!held_before && !has_work(text))) {
      require(line == text, "a line with nothing to convert changed");
    }
    readable = readable && !has_control(text);
    all_text += text;
    all_out += line;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  all_out += converter.finish(state, stand_ins);
  require(state.held_size == 0, "bytes held after the end");
  if (readable && encoding != Encoding::Raw)
    Checker(encoding, list, start).check(all_text, all_out);
  return 0;
}
