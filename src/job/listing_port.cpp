#include "job/listing_port.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/byte_scan.h"

namespace tolvern {
namespace {

using pages::Coord;
using pages::PclGroup;

constexpr char kShiftOut = '\x0e';
constexpr char kShiftIn = '\x0f';
// A line's number stands right-aligned in five columns, a blank after it;
// the rest of a long line stands under the text, not under the number.
constexpr int kNumberColumns = 5;
constexpr std::string_view kUnderTheNumber = "      ";
// A long line waits whole for its wrap up to this size; a longer one is
// wrapped piece by piece.
constexpr std::size_t kLongestHeldLine = 16 * 1024;

// The shortest text of `value` with at most `places` decimals: 7.2, 3974.4, 10.
std::string decimal(double value, int places) {
  if (value == std::floor(value) && std::abs(value) < 1e15) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  std::int64_t scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  std::int64_t scaled = std::llround(value * static_cast<double>(scale));
  std::string text;
  if (scaled < 0) {
    text += '-';
    scaled = -scaled;
  }
  text += std::to_string(scaled / scale);
  std::int64_t fraction = scaled % scale;
  if (fraction == 0) return text;
  text += '.';
  for (std::int64_t digit = scale / 10; digit > 0 && fraction > 0; digit /= 10) {
    text += static_cast<char>('0' + fraction / digit);
    fraction %= digit;
  }
  return text;
}

// ESC "&a#H": a place across the page in decipoints.
std::string across(Coord x) {
  return "\x1b&a" + decimal(static_cast<double>(x) / 10, 1) + "H";
}

bool holds_controls(std::string_view bytes) {
  return holds_control(bytes);
}

// Where the first printable text of a line stands, past its commands; the
// line's end when it has none.
class FirstText final : public pages::PclHandler {
 public:
  std::optional<std::uint64_t> at;
  void text(std::string_view, std::uint64_t offset) override {
    if (!at) at = offset;
  }
  void control(char, std::uint64_t) override {}
  void escape(char, std::uint64_t) override {}
  std::uint64_t group(const PclGroup& group) override { return pages::data_length(group); }
  void data(std::string_view, std::uint64_t) override {}
  void malformed(std::string_view, std::uint64_t) override {}
  void pjl(std::string_view, std::uint64_t) override {}
};

std::size_t first_text(std::string_view line) {
  if (!holds_controls(line)) return 0;
  FirstText found;
  pages::PclScanner scanner(found);
  scanner.feed(line);
  return found.at ? static_cast<std::size_t>(*found.at) : line.size();
}

std::string number_text(std::int64_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < kNumberColumns) digits.insert(0, kNumberColumns - digits.size(), ' ');
  return digits + ' ';
}

struct Discard final : pages::PageSink {
  void page(pages::Page&&) override {}
};

// The header's words in one line of its columns: the name at the left, the
// date in the middle, the page at the right edge. A name too long for its
// room loses its start; with no room for the date, the date goes.
std::string header_line(std::string name, const std::string& date, const std::string& page,
                        int columns) {
  const int page_column = std::max(0, columns - static_cast<int>(page.size()));
  const int date_column = (columns - static_cast<int>(date.size())) / 2;
  const bool date_fits =
      date_column >= 12 && date_column + static_cast<int>(date.size()) + 2 <= page_column;
  const int name_room = (date_fits ? date_column : page_column) - 2;
  if (static_cast<int>(name.size()) > name_room) {
    const auto keep = static_cast<std::size_t>(std::max(0, name_room - 3));
    name = name_room > 3 ? "..." + name.substr(name.size() - keep) : std::string();
  }
  std::string line = std::move(name);
  if (date_fits) {
    line.resize(static_cast<std::size_t>(date_column), ' ');
    line += date;
  }
  line.resize(static_cast<std::size_t>(page_column), ' ');
  return line + page;
}

bool same_font(const pages::FontState& a, const pages::FontState& b) {
  return a.pitch == b.pitch && a.proportional == b.proportional && a.italic == b.italic &&
         a.weight == b.weight && a.symbol_set == b.symbol_set;
}

// The bytes of a group as a printer reads them back: the escape and the
// family on the first group of a sequence, the terminator in capitals on
// the last.
std::string group_bytes(const PclGroup& group) {
  std::string bytes;
  if (group.first) {
    bytes += '\x1b';
    bytes += group.parameterized;
    if (group.group != 0) bytes += group.group;
  }
  if (group.has_sign) bytes += group.negative ? '-' : '+';
  bytes += decimal(group.value, 4);
  bytes += group.last ? group.final : static_cast<char>(group.final - 'A' + 'a');
  return bytes;
}

}  // namespace

ListingPort::ListingPort(std::unique_ptr<Port> inner, ListingPlan plan, std::string_view sent)
    : inner_(std::move(inner)),
      plan_(std::move(plan)),
      watch_(sheets_, pages::ModelOptions{.keep_cells = false, .keep_lines = false}, *plan_.tables),
      scanner_(*this) {
  watch_.feed(sent);
  header_left_ = watch_.state().left;
  header_right_ = watch_.state().right;
}

bool ListingPort::hears_printer() const {
  return inner_ && inner_->hears_printer();
}

PrinterWords ListingPort::listen(std::chrono::milliseconds wait) {
  return inner_ ? inner_->listen(wait) : PrinterWords{};
}

void ListingPort::write(std::string_view bytes) {
  finish_held_line();
  edit(bytes);
  send();
}

void ListingPort::flush() {
  send();
  if (inner_) inner_->flush();
}

void ListingPort::finish() {
  finish_held_line();
  send();
  if (inner_) inner_->finish();
}

void ListingPort::cancel() noexcept {
  out_.clear();
  if (inner_) inner_->cancel();
}

void ListingPort::write_line(std::string_view line, const LinePlace& place) {
  if (!holding_ && !plan_.wrap && !plan_.line_numbers && pass_plain_row(line)) return;
  const bool goes_on_held = holding_ && place.continues;
  if (holding_ && !goes_on_held) finish_held_line();
  if (plan_.wrap && (goes_on_held || place.may_go_on)) {
    if (!holding_) {
      held_.clear();
      held_place_ = place;
      holding_ = true;
    }
    held_ += line;
    if (!place.may_go_on || held_.size() >= kLongestHeldLine) finish_held_line();
    send();
    return;
  }
  print_line(line, place);
  send();
}

// The common line: plain text that does not end the page, and nothing to
// add to it. It goes to the printer as it is, its line end after it, and the
// model needs no look at its bytes. False, with nothing sent, for any other.
bool ListingPort::pass_plain_row(std::string_view line) {
  if (!scanner_.between_commands() || holds_control(line)) return false;
  const bool has_text = !line.empty();
  if (has_text && !watch_.state().in_hpgl) before_marks();
  if (!watch_.plain_row(has_text)) return false;
  page_marked_ = page_marked_ || has_text;
  if (!kept()) {
    behind_ = true;
    send();
    return true;
  }
  sheet_marked_ = sheet_marked_ || has_text;
  if (out_.empty() && inner_) {
    inner_->write(line, "\r\n");
  } else {
    emit(line);
    emit("\r\n");
    send();
  }
  return true;
}

void ListingPort::end_of_text() {
  finish_held_line();
  text_ended_ = true;
  send();
}

void ListingPort::finish_held_line() {
  if (!holding_) return;
  holding_ = false;
  print_line(held_, held_place_);
}

// ---- the lines of the text ---------------------------------------------

void ListingPort::print_line(std::string_view line, const LinePlace& place) {
  std::string composed;
  std::size_t text_from = 0;  // where the text begins, past its number
  if (plan_.line_numbers) {
    const std::size_t at = first_text(line);
    composed.reserve(line.size() + kUnderTheNumber.size());
    composed.append(line.substr(0, at));
    composed += place.continues ? std::string(kUnderTheNumber) : number_text(place.number);
    text_from = composed.size();
    composed.append(line.substr(at));
    line = composed;
  }
  if (!plan_.wrap) return print_row(line);
  std::string rest(line);
  bool wrapped = false;
  while (const auto point = wrap_point(rest, text_from)) {
    text_from = plan_.line_numbers ? kUnderTheNumber.size() : 0;
    print_row(std::string_view(rest).substr(0, point->first));
    wrapped = true;
    std::string next = plan_.line_numbers ? std::string(kUnderTheNumber) : std::string();
    next.append(rest, point->second);
    rest = std::move(next);
  }
  print_row(rest);
  if (wrapped) ++lines_wrapped_;
}

// A row the printer cannot hold whole is broken at its last blank before the
// right edge or margin, or at the edge when the text before it has none:
// where the row ends and where the rest goes on. The codes of the row stay
// in force, as the rest goes out right after it.
std::optional<std::pair<std::size_t, std::size_t>> ListingPort::wrap_point(std::string_view row,
                                                                           std::size_t text_from) {
  if (!scanner_.between_commands()) return std::nullopt;
  Discard discard;
  pages::PageModel trial(discard, pages::ModelOptions{.keep_cells = false, .keep_lines = false},
                         *plan_.tables, pages::Checkpoint{0, watch_.page_number(), watch_.state()});
  trial.feed(row);
  const auto cut = trial.first_cut();
  if (!cut || *cut > row.size()) return std::nullopt;
  const auto edge = static_cast<std::size_t>(*cut);
  // Breaking before the row's first word would gain nothing; the number in
  // front of the text, or the blanks under it, are no word of it.
  std::size_t first_word = std::max(first_text(row), text_from);
  while (first_word < row.size() && row[first_word] == ' ') ++first_word;
  for (std::size_t at = std::min(edge, row.size() - 1) + 1; at-- > first_word;) {
    const char c = row[at];
    if (c == '\r' || c == '\n' || c == '\f') break;
    if (c == ' ') return std::pair{at, at + 1};
  }
  if (edge > first_word) return std::pair{edge, edge};
  return std::nullopt;
}

// A row and its line end. A row of plain text that does not end the page
// (nearly every row) goes by without a scan of its bytes or a look at each
// code.
void ListingPort::print_row(std::string_view row) {
  const char* at = row.data();
  const char* const end = at + row.size();
  const char* control = find_first_control(at, end);
  if (!scanner_.between_commands() || (control != end && std::find(control, end, '\x1b') != end)) {
    edit(row);
    edit("\r\n");
    return;
  }
  if (control == end) {
    const bool has_text = !row.empty();
    if (has_text && !watch_.state().in_hpgl) before_marks();
    if (watch_.plain_row(has_text)) {
      if (kept()) {
        emit(row);
        emit("\r\n");
        sheet_marked_ = sheet_marked_ || has_text;
      } else {
        behind_ = true;
      }
      page_marked_ = page_marked_ || has_text;
      return;
    }
  }
  // Text and control codes alone: each run and each code as a scan of the
  // bytes would hand them on.
  while (true) {
    if (control != at) text(std::string_view(at, static_cast<std::size_t>(control - at)), 0);
    if (control == end) break;
    this->control(*control, 0);
    at = control + 1;
    control = find_first_control(at, end);
  }
  this->control('\r', 0);
  this->control('\n', 0);
}

bool ListingPort::plain_rows_will_do() const {
  const pages::PrinterState& now = watch_.state();
  return !inner_ && !plan_.wrap && !holding_ && scanner_.between_commands() && !now.wrap &&
         !now.in_hpgl && now.line_termination == 0;
}

void ListingPort::plain_rows(std::int64_t rows) {
  // The words of the rows do not count: any printable text does as well.
  constexpr std::string_view kSomeText = "x";
  while (rows > 0) {
    before_marks();
    page_marked_ = true;
    // The rows up to the end of the page go at once, the one that ends it
    // on its own.
    if (const std::int64_t taken = watch_.plain_rows(rows)) {
      rows -= taken;
      continue;
    }
    text(kSomeText, 0);
    control('\r', 0);
    control('\n', 0);
    --rows;
  }
}

std::int64_t ListingPort::plain_room() const {
  if (!inner_ || plan_.wrap || plan_.line_numbers || holding_ || !scanner_.between_commands()) {
    return 0;
  }
  return watch_.plain_room();
}

void ListingPort::print_plain_lines(const std::vector<std::string_view>& lines) {
  if (lines.empty()) return;
  before_marks();
  send();  // the page's header goes before its text
  const std::size_t taken =
      static_cast<std::size_t>(watch_.plain_rows(static_cast<std::int64_t>(lines.size())));
  page_marked_ = true;
  if (!kept()) {
    behind_ = true;  // a page left out: its rows move the model alone
  } else {
    sheet_marked_ = true;
    for (std::size_t i = 0; i < taken; ++i) inner_->write(lines[i], "\r\n");
  }
  // More lines than plain_room() gave are taken one by one.
  for (std::size_t i = taken; i < lines.size(); ++i) write_line(lines[i], LinePlace{});
}

// ---- the stream, command by command -----------------------------------

void ListingPort::edit(std::string_view bytes) {
  scanner_.feed(bytes);
}

void ListingPort::send() {
  if (out_.empty()) return;
  if (!inner_) {
    out_.clear();
    return;
  }
  try {
    inner_->write(out_);
  } catch (...) {
    out_.clear();
    throw;
  }
  out_.clear();
}

// Bytes of the listing's own: the printer gets them, and the model follows.
void ListingPort::emit_and_follow(std::string_view bytes) {
  emit(bytes);
  watch_.feed(bytes);
}

// A command of the listing's own, one escape sequence: written out for the
// printer (where `shown`) and handed to the model as it is, with no scan.
void ListingPort::own_group(char parameterized, char group, std::optional<double> value, char final,
                            bool shown) {
  pages::PclGroup command;
  command.parameterized = parameterized;
  command.group = group;
  command.final = final;
  command.has_value = value.has_value();
  command.value = std::abs(value.value_or(0));
  command.has_sign = value && *value < 0;
  command.negative = command.has_sign;
  own_bytes_.assign(1, '\x1b');
  own_bytes_ += parameterized;
  if (group != 0) own_bytes_ += group;
  if (value) own_bytes_ += decimal(*value, 4);
  own_bytes_ += final;
  command.bytes = own_bytes_;
  if (shown) emit(own_bytes_);
  watch_.commands().group(command);
}

// ESC "&a#H": a place across the page, in decipoints.
void ListingPort::own_move_across(Coord x, bool shown) {
  own_group('&', 'a', static_cast<double>(x) / 10, 'H', shown);
}

// ESC "&k#H": the HMI in 1/120 inch.
void ListingPort::own_hmi(Coord hmi, bool shown) {
  own_group('&', 'k', static_cast<double>(hmi) / (pages::kInch / 120), 'H', shown);
}

void ListingPort::text(std::string_view bytes, std::uint64_t offset) {
  if (!watch_.state().in_hpgl) before_marks();
  if (kept()) {
    emit(bytes);
    sheet_marked_ = true;
  }
  watch_.commands().text(bytes, offset);
  page_marked_ = true;
}

void ListingPort::control(char code, std::uint64_t offset) {
  if (!watch_.control_ends_page(code)) {
    if (kept() || code == kShiftIn || code == kShiftOut) {
      emit(std::string_view(&code, 1));
    } else {
      behind_ = true;  // the cursor's moves on a page left out stay out
    }
    watch_.commands().control(code, offset);
    return;
  }
  // The job's last form feed on a page the text left empty: that page is
  // none of the text's. It feeds out only a sheet that holds something
  // still (the left half, of two-up), and no empty one.
  if (text_ended_ && !page_marked_ && !header_drawn_) {
    if (!watch_.state().marked) return;
    if (sheet_marked_) emit(std::string_view(&code, 1));
    watch_.commands().control(code, offset);
    after_sheet_ended(false);
    return;
  }
  // An empty page that ends gets its header all the same.
  before_marks();
  if (plan_.two_up && half_ == 0 && !text_ended_) {
    end_text_page();
    to_right_half();
    return;
  }
  // An empty sheet is not fed out: the pages on it were all left out.
  if (kept() || sheet_marked_) {
    emit(std::string_view(&code, 1));
  } else {
    behind_ = true;
  }
  watch_.commands().control(code, offset);
  end_text_page();
  after_sheet_ended(false);
}

void ListingPort::escape(char code, std::uint64_t offset) {
  if (code == '9' && plan_.two_up) {
    // Clearing the margins gives the text its half again, not the sheet.
    set_margins(half_margins(half_));
    return;
  }
  const char bytes[] = {'\x1b', code};
  emit(std::string_view(bytes, 2));
  const int sheets = sheets_.ended;
  watch_.commands().escape(code, offset);
  if (sheets_.ended != sheets) {
    end_text_page();
    after_sheet_ended(code == 'E');
  }
}

std::uint64_t ListingPort::group(const PclGroup& group) {
  PclGroup sent = group;
  if (const auto moved = plan_.two_up ? shifted_value(group) : std::nullopt) {
    sent.value = *moved;
    emit(group_bytes(sent));
  } else {
    emit(group.bytes);
  }
  const int sheets = sheets_.ended;
  const std::uint64_t data = watch_.commands().group(sent);
  if (sheets_.ended != sheets) {
    end_text_page();
    // The universal exit resets the printer as ESC "E" does.
    after_sheet_ended(group.parameterized == '%');
  }
  return data;
}

void ListingPort::data(std::string_view bytes, std::uint64_t offset) {
  // A group's data goes with its group, or the printer would read it as
  // commands; transparent data prints.
  if (watch_.state().transparent) {
    before_marks();
    sheet_marked_ = true;
    page_marked_ = true;
  }
  emit(bytes);
  watch_.commands().data(bytes, offset);
}

void ListingPort::malformed(std::string_view bytes, std::uint64_t offset) {
  emit(bytes);
  watch_.commands().malformed(bytes, offset);
}

void ListingPort::pjl(std::string_view line, std::uint64_t offset) {
  emit(line);
  watch_.commands().pjl(line, offset);
}

// ---- pages ---------------------------------------------------------------

// Before the first marks of a page: its header.
void ListingPort::before_marks() {
  if (plan_.header && !header_drawn_) draw_header();
}

// One bold line two lines above the text area, in the secondary font (so
// the text's own font, whatever its codes made it, is the primary one still
// when the header is done): the name, the date and "Page N of M". The
// cursor, the underline and the HMI are put back as the text had them, so
// what the header leaves behind is a marked page and its font as the
// secondary one: the model is told that much and no more, which keeps a
// page's header from costing as much as its text.
void ListingPort::draw_header() {
  header_drawn_ = true;
  const pages::PrinterState& now = watch_.state();
  if (now.in_hpgl) return;
  const bool shown = kept();
  const bool font_needed = !same_font(now.secondary, header_font_) || (shown && !header_font_sent_);
  if (shown) {
    if (inner_) emit(header_bytes(font_needed));
    sheet_marked_ = true;
  }
  if (font_needed) set_header_font(shown);
  watch_.mark_unseen();
}

std::string ListingPort::header_bytes(bool with_font) {
  const pages::PrinterState& now = watch_.state();
  std::string page = "Page " + std::to_string(page_);
  if (plan_.total_pages) page += " of " + std::to_string(*plan_.total_pages);
  // The font chosen again sets the HMI by its pitch: an HMI of the text's
  // own making is given back.
  const Coord hmi_back =
      now.hmi != std::llround(static_cast<double>(pages::kInch) / now.primary.pitch) ||
              now.shifted_out
          ? now.hmi
          : 0;
  HeaderPieces& pieces = header_pieces_;
  const HeaderPieces key{now.underline, now.shifted_out, with_font, hmi_back,
                         half_,         page.size(),     {},        {}};
  if (!pieces.same_kind(key)) {
    pieces = key;
    const Coord left = plan_.two_up ? plan_.two_up->left(half_) : header_left_;
    const Coord right = plan_.two_up ? plan_.two_up->right(half_) : header_right_;
    const Coord step =
        std::llround(static_cast<double>(pages::kInch) * 100 / plan_.pitch_hundredths);
    const int columns = step > 0 ? static_cast<int>((right - left) / step) : 0;
    std::string& head = pieces.head;
    head = "\x1b&f0S";
    if (now.underline) head += "\x1b&d@";
    head += "\x1b&a0R\x1b&a-2R";
    if (with_font) head += header_font_bytes();
    head += kShiftOut;
    head += across(left);
    const std::string line = header_line(plan_.name, plan_.date, page, columns);
    head += line.substr(0, line.size() - page.size());
    std::string& tail = pieces.tail;
    tail = now.shifted_out ? kShiftOut : kShiftIn;
    if (hmi_back != 0) {
      tail += "\x1b&k" + decimal(static_cast<double>(hmi_back) / (pages::kInch / 120), 4) + "H";
    }
    if (now.underline) tail += "\x1b&d3D";
    tail += "\x1b&f1S";
  }
  return pieces.head + page + pieces.tail;
}

// The secondary font as the header has it: PC-8, fixed pitch, upright,
// bold Courier at the header's pitch.
std::string ListingPort::header_font_bytes() const {
  return "\x1b)10U\x1b)s0p" + decimal(plan_.pitch_hundredths / 100.0, 2) + "h0s3b4099T";
}

// The model learns the header's font as the printer does.
void ListingPort::set_header_font(bool shown) {
  own_group(')', 0, 10, 'U', false);
  own_group(')', 's', 0, 'P', false);
  own_group(')', 's', plan_.pitch_hundredths / 100.0, 'H', false);
  own_group(')', 's', 0, 'S', false);
  own_group(')', 's', 3, 'B', false);
  own_group(')', 's', 4099, 'T', false);
  header_font_ = watch_.state().secondary;
  header_font_sent_ = shown;
}

void ListingPort::end_text_page() {
  ++pages_ended_;
  if (kept()) ++pages_printed_;
  ++page_;
  header_drawn_ = false;
  page_marked_ = false;
}

// A new sheet: its first page is on the left half; after a reset in the
// text the halves are laid out again. A page that reaches paper after pages
// left out finds the printer's cursor where they left it: it goes to the top
// of the sheet (on an empty sheet, ESC "&l0H" feeds nothing) and across to
// where the model has it.
void ListingPort::after_sheet_ended(bool by_reset) {
  const int half = half_;
  half_ = 0;
  sheet_marked_ = false;
  if (plan_.two_up && !text_ended_) {
    if (by_reset) {
      emit_and_follow(plan_.setup_sequence);
    } else {
      set_margins(move_margins(half, 0));
      own_move_across(watch_.state().left, true);
    }
  }
  catch_up();
}

void ListingPort::catch_up() {
  if (!behind_ || !kept()) return;
  behind_ = false;
  emit("\x1b&l0H");
  const pages::PrinterState& now = watch_.state();
  if (now.x != now.left) emit(across(now.x));
}

// The left half is full: the text goes on at the top of the right one, its
// margins as far in from that half's edge as they were from the left's.
void ListingPort::to_right_half() {
  half_ = 1;
  behind_ = false;
  set_margins(move_margins(0, 1));
  own_group('&', 'a', 0, 'R', true);
  own_move_across(watch_.state().left, true);
}

// The text's margins where they stand on the half `from`, at the same
// places of the half `to`.
ListingPort::Margins ListingPort::move_margins(int from, int to) const {
  const pages::TwoUpLayout& layout = *plan_.two_up;
  const Coord by = layout.left(to) - layout.left(from);
  return Margins{watch_.state().left + by, watch_.state().right + by};
}

// The margins of the half as the set-up has them: its 80 columns.
ListingPort::Margins ListingPort::half_margins(int half) const {
  return Margins{plan_.two_up->left(half), plan_.two_up->right(half)};
}

// The margins are set in columns of the layout's pitch, whatever pitch the
// text has come to, which is given back after them.
void ListingPort::set_margins(const Margins& margins) {
  const pages::TwoUpLayout& layout = *plan_.two_up;
  const Coord hmi = watch_.state().hmi;
  const auto column = [&](Coord at) {
    return static_cast<double>(
        std::llround(static_cast<double>(at) / static_cast<double>(layout.hmi)));
  };
  own_hmi(layout.hmi, true);
  emit(
      "\x1b"
      "9");
  watch_.commands().escape('9', 0);
  own_group('&', 'a', column(margins.left), 'L', true);
  own_group('&', 'a', column(margins.right) - 1, 'M', true);
  own_hmi(hmi, true);
}

// Two-up: the text's own margins and places across the page count from the
// left edge of its half. The value moved there, or nothing when the group
// is no such command.
std::optional<double> ListingPort::shifted_value(const PclGroup& group) const {
  if (group.has_sign) return std::nullopt;
  const pages::PrinterState& now = watch_.state();
  const Coord offset = plan_.two_up->left(half_);
  if (group.parameterized == '&' && group.group == 'a') {
    switch (group.final) {
      case 'L':
      case 'M':
      case 'C':
        if (now.hmi <= 0) return std::nullopt;
        return group.value + std::round(static_cast<double>(offset) / static_cast<double>(now.hmi));
      case 'H':
        return group.value + static_cast<double>(offset) / 10;
      default:
        return std::nullopt;
    }
  }
  if (group.parameterized == '*' && group.group == 'p' && group.final == 'X' && now.unit > 0) {
    return group.value + static_cast<double>(offset) / static_cast<double>(now.unit);
  }
  return std::nullopt;
}

}  // namespace tolvern
