#include "pages/page_model.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/byte_scan.h"

namespace tolvern::pages {
namespace {

constexpr Coord kHalfInch = kInch / 2;
constexpr Coord kDefaultVmi = kInch * 8 / 48;  // 6 lines per inch
// Bounds the memory that one line's cut text can take; cut_count goes on counting past it.
constexpr std::size_t kCutCellsKept = 512;

// A value of a command in 1/7200 inch. Any value farther than this (some
// 2000 km) acts as this one does, so that the sums and small multiples the
// model makes of it stay in range whatever a stream asks for.
constexpr double kFarthest = 1e13;

Coord from_double(double value) {
  return static_cast<Coord>(std::llround(std::clamp(value, -kFarthest, kFarthest)));
}

// A count of lines or columns of the spacing in force.
Coord times(double count, Coord step) {
  return from_double(std::round(count) * static_cast<double>(step));
}

Coord pitch_hmi(double pitch) {
  return pitch > 0 ? from_double(kInch / pitch) : kInch / 10;
}

// The top margin fits on the page, and the text area ends half an inch above
// the bottom of the logical page unless the page is shorter than that.
Coord default_text_length(Coord length, Coord top) {
  // When half an inch or less is left below the top margin, all of it becomes text area;
  // subtracting the half inch would give a zero or negative length.
  const Coord room = length - top;
  return room > kHalfInch ? room - kHalfInch : room;
}

}  // namespace

PageModel::PageModel(PageSink& sink, ModelOptions options, const charsets::SetTables& tables)
    : sink_(sink), options_(options), tables_(&tables), scanner_(*this) {
  reset();
  // The start of the stream is the first page's place: a stream may mark it
  // (with transparent data) before any text or control code comes.
  if (options_.keep_checkpoints) checkpoints_.push_back(Checkpoint{0, page_number_, state_});
}

PageModel::PageModel(PageSink& sink, ModelOptions options, const charsets::SetTables& tables,
                     const Checkpoint& from)
    : sink_(sink),
      options_(options),
      tables_(&tables),
      scanner_(*this),
      state_(from.state),
      page_number_(from.page) {
  page_.number = page_number_;
}

// Clears marked along with the rest, so callers end a marked page first; otherwise its lines would
// stay in page_ with nothing to show that they need printing. The margins come before the cursor
// because home_cursor() reads the left one.
void PageModel::reset() {
  const int page = page_number_;
  state_ = PrinterState{};
  page_number_ = page;
  reset_margins();
  home_cursor();
}

std::uint8_t PageModel::attributes() const {
  std::uint8_t a = 0;
  const FontState& font = state_.font();
  if (font.weight > 0) a |= attribute::kBold;
  if (state_.underline) a |= attribute::kUnderline;
  if (font.italic) a |= attribute::kItalic;
  if (font.proportional) a |= attribute::kApproximate;
  return a;
}

// A page can be laid out again from here: the scanner is between commands
// and nothing of the page is placed yet.
void PageModel::at_clean_point(std::uint64_t offset) {
  if (!checkpoint_wanted_) return;
  checkpoint_wanted_ = false;
  // The offset is that of the callback in progress, recorded before it acts, so feeding from there
  // repeats it. group() takes no checkpoint: settings sent ahead of the first text are already in
  // the copied state.
  checkpoints_.push_back(Checkpoint{offset, page_number_, state_});
}

void PageModel::text(std::string_view bytes, std::uint64_t offset) {
  at_clean_point(offset);
  if (state_.in_hpgl) return;
  run_offset_ = offset;
  run_start_ = bytes.data();
  // Most text is printable ASCII, which every set prints.
  const char* const end = bytes.data() + bytes.size();
  if (find_first_high_byte_or<'\x7f'>(bytes.data(), end) == end) return print_run(bytes);
  print_text(bytes, false);
}

void PageModel::data(std::string_view bytes, std::uint64_t offset) {
  if (!state_.transparent) return;
  run_offset_ = offset;
  run_start_ = bytes.data();
  print_text(bytes, true);
}

// Whether the set in force prints the code: ASCII always, the rest as the
// symbol sets' table says; a set known by name only prints every code from
// 32 on, as most fonts do.
bool PageModel::prints(std::uint8_t code, bool transparent) const {
  const TextSet set = current_set();
  if (set < charsets::kSymbolSetCount) {
    const auto converted = static_cast<charsets::SymbolSet>(set);
    return (transparent ? tables_->printed_transparent(converted, code)
                        : tables_->printed(converted, code)) != 0;
  }
  if (set == kAsciiSet) return code >= 0x20 && code < 0x7F;
  return code >= 0x20;
}

// The runs of codes the set prints, each placed; a code it prints nothing
// at takes no room.
void PageModel::print_text(std::string_view bytes, bool transparent) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (prints(static_cast<std::uint8_t>(bytes[i]), transparent)) continue;
    if (i > start) print_run(bytes.substr(start, i - start));
    start = i + 1;
  }
  if (start < bytes.size()) print_run(bytes.substr(start));
}

// The first line stands three quarters of a line below the top margin, and
// never below the page: a top margin of the whole page puts it at the
// bottom edge, as printers do.
void PageModel::settle_y() {
  state_.y = settled_y();
  state_.y_floats = false;
}

Coord PageModel::settled_y() const {
  return state_.y_floats ? std::min(state_.top + 3 * state_.vmi / 4, state_.length) : state_.y;
}

Line& PageModel::current_line() {
  std::vector<Line>& lines = page_.lines;
  if (have_line_ && lines[line_index_].baseline == state_.y) return lines[line_index_];
  // Text goes down the page, so the line is nearly always the last one.
  auto at = lines.end();
  while (at != lines.begin() && (at - 1)->baseline > state_.y) --at;
  if (at != lines.begin() && (at - 1)->baseline == state_.y) {
    --at;
  } else {
    at = lines.insert(at, Line{});
    at->baseline = state_.y;
    at->vmi = state_.vmi;
    const Coord first = state_.top + 3 * state_.vmi / 4;
    at->row = state_.vmi > 0 ? static_cast<int>(std::llround(static_cast<double>(state_.y - first) /
                                                             static_cast<double>(state_.vmi)))
                             : 0;
  }
  line_index_ = static_cast<std::size_t>(at - lines.begin());
  have_line_ = true;
  return *at;
}

// Without wrap a character is printed when it starts before the right margin
// (or, past the margin, before the right edge of the logical page); the
// cursor then stops at the margin and what follows is cut. With wrap, a
// character that would end past the margin goes to the start of the next line.
void PageModel::print_run(std::string_view bytes) {
  settle_y();
  const Coord w = state_.hmi;
  // Kept for backspace(), which must step back by the width printed, even if the HMI changes in
  // between.
  state_.last_width = w;
  while (!bytes.empty()) {
    const bool before_margin = state_.x <= state_.right;
    const Coord limit = before_margin ? state_.right : state_.width;
    if (state_.wrap) {
      std::size_t fit = bytes.size();
      // Counts the whole characters that end by the limit: 25 units of room at width 10 take 2.
      // Room below one width, negative room included, is caught first, since a negative quotient
      // would become a huge unsigned count. At zero width everything fits.
      if (w > 0) {
        const Coord room = limit - state_.x;
        fit =
            room < w ? 0 : std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(room / w));
      }
      // A new line would start at the left margin with no more room than this, so wrapping again
      // would loop forever.
      if (fit == 0 && state_.x <= state_.left) {
        cut_run(bytes, w);  // not even one character fits between the margins
        return;
      }
      if (fit > 0) {
        print_fitting(bytes.substr(0, fit), w);
        bytes.remove_prefix(fit);
      } else {
        // The line feed may end the page; print_fitting() looks its line up afresh, so the rest
        // lands on the new one.
        carriage_return();
        line_feed(state_.vmi);
      }
      continue;
    }
    std::size_t fit = bytes.size();
    if (state_.x >= limit) {
      fit = 0;
    } else if (w > 0) {
      // Rounds up, because a character needs only to start before the limit: 25 units of room at
      // width 10 take 3, the last starting at 20 and hanging over.
      fit = std::min<std::size_t>(bytes.size(),
                                  static_cast<std::size_t>((limit - state_.x + w - 1) / w));
    }
    if (fit > 0) print_fitting(bytes.substr(0, fit), w);
    // In that example x goes back from 30 to 25. Left past the margin, it would make the next text
    // use the page edge as its limit and print on, where it should be cut.
    state_.x = std::min(state_.x, limit);
    if (fit < bytes.size()) cut_run(bytes.substr(fit), w);
    return;
  }
}

// Marks the page, unless the character stands at or below its bottom edge:
// such a page is printed only when something ejects it. A page with a
// character placed before a checkpoint could be taken (transparent data
// straight after the page before) gets none of its own: it is laid out from
// the checkpoint of an earlier page.
void PageModel::mark_page() {
  if (state_.y < state_.length) state_.marked = true;
  checkpoint_wanted_ = false;
}

TextSet PageModel::current_set() const {
  return state_.font().symbol_set;
}

void PageModel::print_fitting(std::string_view bytes, Coord w) {
  if (!options_.keep_lines) {
    mark_page();
    state_.x += w * static_cast<Coord>(bytes.size());
    return;
  }
  Line& line = current_line();
  mark_page();
  line.placed += static_cast<std::int64_t>(bytes.size());
  if (options_.keep_cells) {
    const Coord step = w > 0 ? w : kInch / 10;
    const auto first = static_cast<std::size_t>((state_.x + step / 2) / step);
    const std::size_t end = w > 0 ? first + bytes.size() : first + 1;
    // Cells past the line's end so far are blank: nothing to lay over there.
    const std::size_t blank_from = std::max(line.cells.size(), first);
    if (line.cells.size() < end) line.cells.resize(end);
    const Cell style{' ', attributes(), current_set()};
    // A character over another one is kept, marked: both are on the paper.
    // A blank prints nothing, so it never takes a character's place.
    const auto place = [&](Cell& cell, char byte) {
      if (cell.byte != ' ') {
        if (byte == ' ') return;
        const bool other = cell.byte != byte || cell.set != style.set;
        cell = style;
        if (other) cell.attributes |= attribute::kOverprinted;
      } else {
        cell = style;
      }
      cell.byte = byte;
    };
    if (w > 0) {
      const std::size_t laid_over = std::min(bytes.size(), blank_from - first);
      for (std::size_t i = 0; i < laid_over; ++i) place(line.cells[first + i], bytes[i]);
      for (std::size_t i = laid_over; i < bytes.size(); ++i) {
        Cell& cell = line.cells[first + i];
        cell = style;
        cell.byte = bytes[i];
      }
    } else {
      for (const char byte : bytes) place(line.cells[first], byte);
    }
  }
  state_.x += w * static_cast<Coord>(bytes.size());
  if (state_.font().proportional) page_.approximate = true;
}

void PageModel::cut_run(std::string_view bytes, Coord w) {
  if (!first_cut_) first_cut_ = run_offset_ + static_cast<std::uint64_t>(bytes.data() - run_start_);
  mark_page();
  if (!options_.keep_lines) return;
  Line& line = current_line();
  if (line.cut_count == 0) {
    const Coord step = w > 0 ? w : kInch / 10;
    line.cut_column = static_cast<int>((state_.x + step - 1) / step);
  }
  line.cut_count += static_cast<std::int64_t>(bytes.size());
  if (!options_.keep_cells) return;
  const Cell style{' ', attributes(), current_set()};
  for (const char c : bytes) {
    if (line.cut.size() >= kCutCellsKept) break;
    line.cut.push_back(style);
    line.cut.back().byte = c;
  }
}

void PageModel::control(char code, std::uint64_t offset) {
  at_clean_point(offset);
  if (state_.in_hpgl) return;
  switch (code) {
    case '\r':
      carriage_return();
      if (state_.line_termination & 1) line_feed(state_.vmi);
      break;
    case '\n':
      if (state_.line_termination & 2) carriage_return();
      line_feed(state_.vmi);
      break;
    case '\f':
      if (state_.line_termination & 2) carriage_return();
      form_feed();
      break;
    case '\b':
      backspace();
      break;
    case '\t':
      tab();
      break;
    case '\x0e':
      shift(true);
      break;
    case '\x0f':
      shift(false);
      break;
    default:
      // The PC sets print signs at most other codes (an arrow at 26);
      // elsewhere they print nothing.
      if (prints(static_cast<std::uint8_t>(code), false)) print_run(std::string_view(&code, 1));
      break;
  }
}

bool PageModel::plain_row(bool has_text) {
  if (options_.keep_cells || state_.wrap || state_.in_hpgl || state_.line_termination != 0) {
    return false;
  }
  const Coord bottom = state_.perforation_skip ? state_.top + state_.text_length : state_.length;
  if (settled_y() + state_.vmi > bottom) return false;  // the line feed ends the page
  settle_y();
  if (has_text) {
    state_.last_width = state_.hmi;
    mark_page();
  }
  state_.y += state_.vmi;
  state_.x = state_.left;
  return true;
}

std::int64_t PageModel::plain_rows(std::int64_t rows) {
  const std::int64_t taken = std::min(rows, plain_room());
  if (taken <= 0) return 0;
  settle_y();
  state_.last_width = state_.hmi;
  mark_page();
  state_.y += taken * state_.vmi;
  state_.x = state_.left;
  return taken;
}

std::int64_t PageModel::plain_room() const {
  if (options_.keep_cells || state_.wrap || state_.in_hpgl || state_.line_termination != 0 ||
      state_.vmi <= 0) {
    return 0;
  }
  const Coord bottom = state_.perforation_skip ? state_.top + state_.text_length : state_.length;
  const Coord room = bottom - settled_y();
  return room < state_.vmi ? 0 : room / state_.vmi;
}

void PageModel::mark_unseen() {
  settle_y();
  mark_page();
}

bool PageModel::control_ends_page(char code) const {
  if (state_.in_hpgl) return false;
  const bool line_feed = code == '\n' || (code == '\r' && (state_.line_termination & 1) != 0);
  if (code == '\f') return true;
  if (!line_feed) return false;
  const Coord bottom = state_.perforation_skip ? state_.top + state_.text_length : state_.length;
  return settled_y() + state_.vmi > bottom;
}

void PageModel::carriage_return() {
  state_.x = state_.left;
}

// A line feed past the bottom of the text area (the logical page with
// perforation skip off) ends the page; the cursor goes to the first line of
// the next one.
void PageModel::line_feed(Coord distance) {
  settle_y();
  const Coord bottom = state_.perforation_skip ? state_.top + state_.text_length : state_.length;
  Coord y = state_.y + distance;
  if (y <= bottom) {
    state_.y = y;
    return;
  }
  // y becomes the distance past the bottom, or the whole move if the cursor was already below it.
  // Up to one line of it lands on the first line; more keeps whole lines: with a spacing of 100,
  // an excess of 250 gives the first line plus 200. A long move can end several pages.
  Coord from = state_.y;
  const Coord vmi = state_.vmi;
  while (y > bottom) {
    eject_page();
    y -= from <= bottom ? bottom : from;
    from = (state_.perforation_skip ? state_.top : 0) + 3 * vmi / 4;
    if (vmi == 0 || y <= vmi) {
      y = from;
      break;
    }
    y += from - 1 - ((y - 1) % vmi);
  }
  state_.y = y;
  state_.y_floats = false;
}

void PageModel::form_feed() {
  // Ends the page even when it is blank, unlike eject_if_marked(). The column is kept.
  eject_page();
  state_.y_floats = true;
  settle_y();
}

void PageModel::backspace() {
  const Coord old_x = state_.x;
  Coord x = old_x - state_.last_width;
  // Stops at the left margin only when coming from its right: with the margin at 100, x = 105 and
  // width 10 give 100, not 95. A cursor already left of the margin can go back to 0.
  if (old_x >= state_.left && x < state_.left) x = state_.left;
  state_.x = std::max<Coord>(0, x);
}

// Tab stops every eight columns from the left margin.
void PageModel::tab() {
  const Coord from_margin = state_.x - state_.left;
  const Coord tab = 8 * state_.hmi;
  Coord x = state_.x;
  if (from_margin < 0) {
    x = state_.left;
  } else if (tab > 0) {
    // At a pitch of 10 units a stop comes every 80: 95 from the margin moves on 65 to 160, and a
    // cursor exactly on a stop moves a full 80. A zero pitch leaves x alone, avoiding a division
    // by zero.
    x += tab - from_margin % tab;
  }
  if (state_.x <= state_.right && x > state_.right) x = state_.right;
  state_.x = std::min(x, state_.width);
}

void PageModel::home_cursor() {
  state_.x = state_.left;
  state_.y_floats = true;
}

// Derives the logical page from paper and orientation, where an odd orientation is landscape and
// swaps the sides. The cursor is not touched and may lie outside the new page, so callers home it
// afterwards.
void PageModel::reset_margins() {
  const bool landscape = (state_.orientation & 1) != 0;
  const Paper& paper = state_.paper;
  if (landscape) {
    state_.width = paper.length - 2 * paper.landscape_offset;
    state_.length = paper.width;
  } else {
    state_.width = paper.width - 2 * paper.portrait_offset;
    state_.length = paper.length;
  }
  state_.left = 0;
  state_.right = state_.width;
  state_.top = state_.length > kHalfInch ? kHalfInch : 0;
  state_.text_length = default_text_length(state_.length, state_.top);
}

void PageModel::eject_page() {
  page_.number = page_number_;
  Layout& layout = page_.layout;
  layout.paper = state_.paper.name;
  layout.landscape = (state_.orientation & 1) != 0;
  layout.lines_per_inch =
      state_.vmi > 0 ? static_cast<double>(kInch) / static_cast<double>(state_.vmi) : 0;
  layout.characters_per_inch =
      state_.hmi > 0 ? static_cast<double>(kInch) / static_cast<double>(state_.hmi) : 0;
  layout.copies = state_.copies;
  layout.width = state_.width;
  layout.columns = state_.hmi > 0 ? static_cast<int>((state_.right - state_.left) / state_.hmi) : 0;

  ++summary_.pages;
  for (const Line& line : page_.lines) {
    ++summary_.lines;
    if (line.cut_count == 0) continue;
    ++summary_.lines_cut;
    summary_.characters_cut += line.cut_count;
    // -1 stands for no cut so far, so the first one is taken whatever its column.
    if (summary_.first_cut_column < 0 || line.cut_column < summary_.first_cut_column) {
      summary_.first_cut_column = line.cut_column;
    }
    summary_.last_cut_column = std::max(summary_.last_cut_column, line.cut_column);
  }
  summary_.approximate = summary_.approximate || page_.approximate;

  sink_.page(std::move(page_));
  // A moved-from page has unspecified contents, so a new one is assigned; the remembered line
  // index belonged to the old page and is dropped with it.
  page_ = Page{};
  have_line_ = false;
  ++page_number_;
  page_.number = page_number_;
  state_.marked = false;
  // The number is already that of the new page: with an interval of 10, pages 1, 11 and 21
  // qualify. An interval of zero or less counts as 1, which keeps the modulo valid.
  checkpoint_wanted_ =
      options_.keep_checkpoints && (page_number_ - 1) % std::max(1, options_.checkpoint_every) == 0;
}

void PageModel::eject_if_marked() {
  if (state_.marked) eject_page();
}

void PageModel::finish() {
  // The scanner finishes first, so that anything it still hands over reaches the last page before
  // that page is ended.
  scanner_.finish();
  eject_if_marked();
  // A page begun but never printed has nothing to lay out again.
  if (!checkpoints_.empty() && checkpoints_.back().page == page_number_) checkpoints_.pop_back();
}

void PageModel::escape(char code, std::uint64_t offset) {
  at_clean_point(offset);
  switch (code) {
    case 'E':
      eject_if_marked();
      reset();
      break;
    case '9':
      state_.left = 0;
      state_.right = state_.width;
      break;
    case '=':
      if (!state_.in_hpgl) line_feed(state_.vmi / 2);
      break;
    default:
      break;
  }
}

std::uint64_t PageModel::group(const PclGroup& g) {
  state_.transparent = false;
  if (g.parameterized == '%') {
    if (g.final == 'B') state_.in_hpgl = true;
    if (g.final == 'A') state_.in_hpgl = false;
    if (g.final == 'X') {
      // The universal exit: a job boundary, like a reset.
      eject_if_marked();
      reset();
    }
    return 0;
  }
  if (state_.in_hpgl) return data_length(g);
  switch (g.parameterized) {
    case '&':
      if (g.group == 'l') page_group(g);
      if (g.group == 'a' || g.group == 'k' || g.group == 'f' || g.group == 'u') cursor_group(g);
      // The printer draws an underline of kind 0, 1 (fixed) and 3 (floating) only.
      if (g.group == 'd' && g.final == 'D') {
        state_.underline = g.whole() == 0 || g.whole() == 1 || g.whole() == 3;
      }
      if (g.group == 'd' && g.final == '@') state_.underline = false;
      if (g.group == 's' && g.final == 'C') state_.wrap = g.whole() == 0;
      if (is(g, '&', 'p', 'X')) state_.transparent = true;
      break;
    case '*':
      if (g.group == 'p') cursor_group(g);
      break;
    case '(':
    case ')':
      font_group(g);
      break;
    default:
      break;
  }
  return data_length(g);
}

void PageModel::select_page_size(int code) {
  eject_if_marked();
  // An unknown code still ends the page and homes the cursor; only the size stays as it was.
  home_cursor();
  const auto paper = paper_for_code(code);
  if (!paper) return;
  state_.paper = *paper;
  reset_margins();
  home_cursor();
}

// A new orientation is a new logical page: margins and text length go back to
// their defaults, and so do the line spacing and the HMI.
void PageModel::select_orientation(int orientation) {
  if (orientation < 0 || orientation > 3 || orientation == state_.orientation) return;
  eject_if_marked();
  state_.orientation = orientation;
  reset_margins();
  home_cursor();
  state_.vmi = kDefaultVmi;
  font_changed();
}

void PageModel::page_group(const PclGroup& g) {
  const Coord lines = times(g.value, state_.vmi);
  switch (g.final) {
    case 'A':
      return select_page_size(g.whole());
    case 'O':
      return select_orientation(g.whole());
    case 'C':
      state_.vmi = from_double(g.value * kInch / 48);
      return;
    case 'D': {
      int lpi = g.whole();
      if (lpi == 0) lpi = 12;
      if (lpi > 0 && 48 % lpi == 0) state_.vmi = kInch / lpi;
      return;
    }
    case 'E':
      if (state_.vmi != 0 && lines <= state_.length) {
        state_.top = lines;
        state_.text_length = default_text_length(state_.length, lines);
        if (!state_.marked && state_.y_floats) home_cursor();
      }
      return;
    case 'F': {
      Coord length = lines;
      if (length == 0) length = default_text_length(state_.length, state_.top);
      if (state_.top + length <= state_.length) state_.text_length = length;
      return;
    }
    case 'L':
      if (g.whole() <= 1) state_.perforation_skip = g.whole() == 1;
      return;
    case 'H':
      eject_if_marked();
      home_cursor();
      return;
    case 'X':
      if (g.whole() >= 1) state_.copies = g.whole();
      return;
    default:
      return;  // page length, duplex, offsets: no effect on the text
  }
}

void PageModel::set_x(Coord x, bool relative) {
  if (relative) x += state_.x;
  state_.x = std::clamp<Coord>(x, 0, state_.width);
}

// Absolute positions count from the top margin, not the page edge. The result is clamped to the
// page, so unlike rows() this can't end it.
void PageModel::set_y(Coord y, bool relative) {
  settle_y();
  y = relative ? state_.y + y : state_.top + y;
  state_.y = std::clamp<Coord>(y, 0, state_.length);
}

// Rows count from the first line of the text area; a relative move down
// past the page ends it and goes on on the next one. A move past the bottom
// of that one too ends it as well and stops at the first line of the page
// after: as printers do, and no stream of a few bytes makes a million pages.
void PageModel::rows(const PclGroup& g) {
  settle_y();
  const Coord distance = from_double(g.value * static_cast<double>(state_.vmi));
  if (g.has_sign) {
    if (g.negative) {
      state_.y = std::max<Coord>(0, state_.y - distance);
    } else {
      const Coord to_next_bottom = 2 * state_.length - state_.y;
      const Coord home = state_.top + 3 * state_.vmi / 4;
      const bool skip = state_.perforation_skip;
      state_.perforation_skip = false;
      line_feed(distance < to_next_bottom ? distance : to_next_bottom + home);
      state_.perforation_skip = skip;
    }
    return;
  }
  state_.y = std::min(state_.top + 3 * state_.vmi / 4 + distance, state_.length);
}

void PageModel::cursor_group(const PclGroup& g) {
  const double v = g.signed_value();
  if (g.parameterized == '*') {
    if (g.final == 'X') set_x(from_double(v * static_cast<double>(state_.unit)), g.has_sign);
    if (g.final == 'Y') set_y(from_double(v * static_cast<double>(state_.unit)), g.has_sign);
    return;
  }
  if (g.group == 'a') {
    switch (g.final) {
      case 'C':
        return set_x(from_double(v * static_cast<double>(state_.hmi)), g.has_sign);
      case 'H':
        return set_x(from_double(v * 10), g.has_sign);
      case 'V':
        return set_y(from_double(v * 10), g.has_sign);
      case 'R':
        return rows(g);
      case 'L': {
        const Coord left = times(g.value, state_.hmi);
        if (left < state_.right) {
          state_.left = left;
          state_.x = std::max(state_.x, left);
        }
        return;
      }
      case 'M': {
        const Coord right = std::min(times(g.value + 1, state_.hmi), state_.width);
        if (right > state_.left) {
          state_.right = right;
          state_.x = std::min(state_.x, right);
        }
        return;
      }
      default:
        return;
    }
  }
  if (g.group == 'k') {
    if (g.final == 'H') state_.hmi = from_double(g.value * kInch / 120);
    if (g.final == 'G' && g.whole() <= 3) state_.line_termination = g.whole();
    if (g.final == 'S') {
      const int mode = g.whole();
      state_.primary.pitch = mode == 2 ? 16.67 : mode == 4 ? 12 : 10;
      if (!state_.shifted_out) font_changed();
    }
    return;
  }
  if (g.group == 'u' && g.final == 'D' && g.value >= 96 && g.value <= 7200) {
    state_.unit = from_double(kInch / g.value);
    return;
  }
  if (g.group == 'f' && g.final == 'S') {
    constexpr std::size_t kDeepest = 20;
    if (g.whole() == 0 && state_.saved_cursors.size() < kDeepest) {
      settle_y();
      state_.saved_cursors.emplace_back(state_.x, state_.y);
    } else if (g.whole() == 1 && !state_.saved_cursors.empty()) {
      std::tie(state_.x, state_.y) = state_.saved_cursors.back();
      state_.saved_cursors.pop_back();
      state_.y_floats = false;
    }
  }
}

// Every selection of the font the text is set in takes the HMI from the
// font again: a change to the other font leaves it.
void PageModel::font_changed() {
  state_.hmi = pitch_hmi(state_.font().pitch);
}

// SO and SI choose between the two fonts, and choosing is a selection even
// of the font already in use.
void PageModel::shift(bool to_secondary) {
  state_.shifted_out = to_secondary;
  font_changed();
}

// ESC "(" selects the primary font, ESC ")" the secondary one.
void PageModel::font_group(const PclGroup& g) {
  const bool secondary = g.parameterized == ')';
  FontState& font = secondary ? state_.secondary : state_.primary;
  if (g.group == 's') {
    switch (g.final) {
      case 'P':
        font.proportional = g.whole() == 1;
        break;
      case 'H':
        if (g.value > 0) font.pitch = g.value;
        break;
      case 'S':
        font.italic = g.whole() != 0;
        break;
      case 'B':
        // Stroke weights go from -7 (thinnest) to 7 (boldest).
        font.weight = static_cast<int>(std::clamp(g.signed_value(), -7.0, 7.0));
        break;
      case 'V':
      case 'T':
        break;
      default:
        return;  // character data and the rest select no font
    }
  } else if (g.group != 0) {
    return;
  } else if (g.final == '@') {
    // The default font: ESC "(3@", in the set a reset leaves.
    font = FontState{};
  } else {
    // A soft font by its ID ("X") has a set of its own, not known here.
    font.symbol_set = g.final == 'X' ? kUnknownSet : text_set_for(g.whole(), g.final);
  }
  if (secondary == state_.shifted_out) font_changed();
}

}  // namespace tolvern::pages
