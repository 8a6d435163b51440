#include "screen/ncurses_console.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "base/cp437.h"
#include "base/termination.h"
#include "base/utf8_locale.h"
#include "screen/key_decoder.h"
#include "screen/terminal_capability.h"

namespace tolvern {
namespace {

using namespace std::chrono_literals;

constexpr auto kPresentPeriod = 16ms;  // about 60 showings a second
constexpr auto kKeyCheckPeriod = 4ms;
constexpr int kEscapeDelayMs = 50;
constexpr int kWaitSliceMs = 100;  // how often a key wait looks for a signal
constexpr auto kSleepSlice = 20ms;
constexpr auto kAnimationPause = 8ms;
constexpr int kNeededRows = kScreenRows - 1;  // row 25 is never drawn on
constexpr std::string_view kSizeNotice = "Tolvern needs a terminal of at least 80x24";

constexpr int kHidden = 0;
constexpr int kNormalCursor = 1;
constexpr int kBlockCursor = 2;

constexpr std::string_view kUnderlineShape = "\033[4 q";
constexpr std::string_view kBlockShape = "\033[2 q";
constexpr std::string_view kDefaultShape = "\033[0 q";

constexpr std::string_view kBatchHint = "; --batch prints without a screen";

std::string terminal_type_name(const std::string& type) {
  const char* from_environment = std::getenv("TERM");
  return !type.empty() ? type : from_environment ? from_environment : "";
}

std::string unusable_terminal(const std::string& type) {
  const std::string name = terminal_type_name(type);
  if (name.empty()) return "cannot use the terminal: TERM is not set" + std::string(kBatchHint);
  return "cannot use the terminal: unknown terminal type '" + name + "'" + std::string(kBatchHint);
}

std::optional<termios> terminal_modes(int fd) {
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) return std::nullopt;
  return modes;
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return without_padding(value);
}

// Whether the terminal takes DECSCUSR: its description says so (the Ss
// extension), or it is of a family known to take it while its description
// keeps quiet about it.
bool takes_cursor_shapes() {
  if (!capability("Ss").empty()) return true;
  if (std::getenv("TMUX") != nullptr) return true;
  const char* name = termname();
  if (name == nullptr) return false;
  const std::string_view term = name;
  for (const std::string_view family : {"xterm", "tmux", "screen", "rxvt"}) {
    if (term.starts_with(family)) return true;
  }
  return false;
}

chtype line_drawing_char(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::Vertical:
      return ACS_VLINE;
    case LineGlyph::Horizontal:
      return ACS_HLINE;
    case LineGlyph::TopLeft:
      return ACS_ULCORNER;
    case LineGlyph::TopRight:
      return ACS_URCORNER;
    case LineGlyph::BottomLeft:
      return ACS_LLCORNER;
    case LineGlyph::BottomRight:
      return ACS_LRCORNER;
    case LineGlyph::LeftTee:
      return ACS_LTEE;
    case LineGlyph::RightTee:
      return ACS_RTEE;
    case LineGlyph::TopTee:
      return ACS_TTEE;
    case LineGlyph::BottomTee:
      return ACS_BTEE;
    case LineGlyph::Cross:
      return ACS_PLUS;
    case LineGlyph::Block:
      return ACS_BLOCK;
    case LineGlyph::Shade:
      return ACS_CKBOARD;
    case LineGlyph::None:
      break;
  }
  return '?';
}

// Whether the locale's character set has this character.
bool locale_can_show(wchar_t c) {
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  return std::wcrtomb(bytes, c, &state) != static_cast<std::size_t>(-1);
}

attr_t attributes_of(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  if (style.underline) attributes |= A_UNDERLINE;
  return attributes;
}

}  // namespace

NcursesConsole::NcursesConsole(const TerminalSetup& setup)
    : input_(setup.input),
      output_(setup.output),
      report_stream_(setup.reports != nullptr ? *setup.reports : std::cerr),
      present_gate_(kPresentPeriod),
      key_gate_(kKeyCheckPeriod) {
  const std::optional<termios> modes = terminal_modes(fileno(output_));
  terminal_ = newterm(setup.type.empty() ? nullptr : setup.type.c_str(), output_, input_);
  if (terminal_ == nullptr) throw std::runtime_error(unusable_terminal(setup.type));
  try {
    set_term(terminal_);
    refuse_without_cursor_addressing(setup.type);
    arm_rescue(modes);
    set_up();
  } catch (...) {
    close();
    throw;
  }
}

NcursesConsole::~NcursesConsole() {
  close();
}

// A terminal that cannot place the cursor (TERM=dumb, a printing terminal)
// would get the whole screen as one run of garbage.
void NcursesConsole::refuse_without_cursor_addressing(const std::string& type) {
  if (!capability("cup").empty()) return;
  throw std::runtime_error("cannot use the terminal: terminal type '" + terminal_type_name(type) +
                           "' cannot move the cursor" + std::string(kBatchHint));
}

void NcursesConsole::arm_rescue(const std::optional<termios>& modes) {
  std::string bytes = capability("sgr0");
  if (takes_cursor_shapes()) bytes += kDefaultShape;
  bytes += capability("cnorm");
  bytes += capability("rmkx");
  bytes += capability("rmcup");
  arm_terminal_rescue(fileno(output_), modes, bytes);
}

void NcursesConsole::set_up() {
  // cbreak, not raw: Ctrl-C must still raise SIGINT, which ends the run cleanly.
  cbreak();
  noecho();
  nonl();  // Enter arrives as CR; a terminal that sends LF is mapped too
  turn_off_flow_control();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  define_extra_keys();
  cursor_shapes_ = takes_cursor_shapes();
  set_cursor_visibility(kHidden);
  utf8_ = locale_is_utf8();
  prepare_glyphs();
  prepare_colors();
}

// Ctrl-S would freeze the screen (and the signals with it) until Ctrl-Q.
// The library takes the modes as they are now for the program's own, and
// puts the shell's back (flow control included) when it ends; the rescue
// has the modes from before the take-over.
void NcursesConsole::turn_off_flow_control() {
  const int fd = fileno(output_);
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  ::tcsetattr(fd, TCSANOW, &modes);
  def_prog_mode();
}

void NcursesConsole::define_extra_keys() {
  for (const KeySequence& sequence : extra_key_sequences()) {
    const std::string bytes(sequence.bytes);
    define_key(bytes.c_str(), sequence.code);
  }
}

void NcursesConsole::prepare_glyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    const auto c = static_cast<wchar_t>(cp437_to_unicode(b));
    glyphs_[b] = c;
    if (utf8_) continue;
    line_glyphs_[b] = line_glyph(b);
    if (!locale_can_show(c)) glyphs_[b] = L'?';
  }
}

void NcursesConsole::prepare_colors() {
  if (has_colors() == TRUE && start_color() == OK) {
    depth_ = color_depth(true, COLORS, COLOR_PAIRS);
  } else {
    depth_ = ColorDepth::Monochrome;
  }
  for (const ColorPair& pair : color_pairs(depth_)) {
    init_pair(pair.pair, pair.foreground, pair.background);
  }
}

void NcursesConsole::close() {
  if (closed_) return;
  closed_ = true;
  if (terminal_ != nullptr) {
    endwin();
    if (shape_sent_) send_raw(kDefaultShape);
    delscreen(terminal_);
    terminal_ = nullptr;
  }
  disarm_terminal_rescue();
  for (const std::string& line : reports_) report_stream_ << line << '\n';
  report_stream_.flush();
  reports_.clear();
}

bool NcursesConsole::too_small() const {
  return LINES < kNeededRows || COLS < kScreenColumns;
}

void NcursesConsole::present(const CellScreen& screen) {
  if (closed_) return;
  draw(screen);
  present_gate_.restart(Clock::now());
}

bool NcursesConsole::present_due() {
  if (closed_) return false;
  return redraw_pending_ || present_gate_.due();
}

void NcursesConsole::draw(const CellScreen& screen) {
  redraw_pending_ = false;
  if (too_small()) {
    draw_size_notice();
    return;
  }
  if (!shown_valid_) {
    erase();
    clearok(curscr, TRUE);  // the terminal may hold anything after a resize
  }
  const int rows = std::min(LINES, kScreenRows);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      if (!shown_valid_ || shown_.at(row, column) != cell) draw_cell(row, column, cell);
    }
  }
  shown_ = screen;
  shown_valid_ = true;
  place_cursor(screen.cursor);
  refresh();
  if (screen.cursor.visible) set_cursor_shape(screen.cursor.shape);
}

void NcursesConsole::draw_size_notice() {
  erase();
  mvaddnstr(0, 0, kSizeNotice.data(), std::min(COLS, static_cast<int>(kSizeNotice.size())));
  set_cursor_visibility(kHidden);
  refresh();
  shown_valid_ = false;  // the whole screen is drawn again once it fits
}

void NcursesConsole::draw_cell(int row, int column, Cell cell) {
  const CellStyle style = cell_style(cell.attr, depth_);
  const attr_t attributes = attributes_of(style);
  if (!utf8_ && line_glyphs_[cell.ch] != LineGlyph::None) {
    mvaddch(row - 1, column - 1,
            line_drawing_char(line_glyphs_[cell.ch]) | attributes |
                static_cast<attr_t>(COLOR_PAIR(style.pair)));
    return;
  }
  const wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
  cchar_t wide{};
  setcchar(&wide, text, attributes, style.pair, nullptr);
  mvadd_wch(row - 1, column - 1, &wide);
}

void NcursesConsole::place_cursor(const Cursor& cursor) {
  const bool on_screen = cursor.row >= 1 && cursor.row <= std::min(LINES, kScreenRows) &&
                         cursor.column >= 1 && cursor.column <= kScreenColumns;
  if (!cursor.visible || !on_screen) {
    set_cursor_visibility(kHidden);
    return;
  }
  move(cursor.row - 1, cursor.column - 1);
  set_cursor_visibility(cursor.shape == CursorShape::Block ? kBlockCursor : kNormalCursor);
}

void NcursesConsole::set_cursor_visibility(int visibility) {
  if (visibility == cursor_visibility_) return;
  curs_set(visibility);
  cursor_visibility_ = visibility;
}

// Sent straight to the terminal after the library has flushed its own
// output (putp would write to standard output, whatever the terminal).
void NcursesConsole::set_cursor_shape(CursorShape shape) {
  if (!cursor_shapes_ || shape_sent_ == shape) return;
  send_raw(shape == CursorShape::Block ? kBlockShape : kUnderlineShape);
  shape_sent_ = shape;
}

void NcursesConsole::send_raw(std::string_view bytes) {
  const int fd = fileno(output_);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void NcursesConsole::set_delay(int delay_ms) {
  if (delay_ms == delay_ms_) return;
  timeout(delay_ms);
  delay_ms_ = delay_ms;
}

// The library answers "nothing" both when the wait ran out and when the
// terminal has nothing more to give. Gone is: hung up, in error, or
// readable with no byte to read (the end of its input).
void NcursesConsole::throw_if_hung_up() const {
  pollfd terminal{fileno(input_), POLLIN, 0};
  const int ready = ::poll(&terminal, 1, 0);
  bool gone = ready < 0 && errno != EINTR;
  if (ready > 0) {
    int waiting = 0;
    gone = (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
           ((terminal.revents & POLLIN) != 0 && ::ioctl(fileno(input_), FIONREAD, &waiting) == 0 &&
            waiting == 0);
  }
  if (gone) throw Interrupted{SIGHUP};
}

// One key press as the library hands it over, within the given timeout.
std::optional<int> NcursesConsole::next_key(int delay_ms) {
  set_delay(delay_ms);
  for (;;) {
    wint_t code = 0;
    const int kind = get_wch(&code);
    if (kind == ERR) {
      throw_if_hung_up();
      return std::nullopt;
    }
    if (kind == KEY_CODE_YES && code == static_cast<wint_t>(KEY_RESIZE)) {
      shown_valid_ = false;
      redraw_pending_ = true;
      continue;
    }
    const std::optional<int> key =
        decode_key(kind == KEY_CODE_YES ? KeyInput::Function : KeyInput::Character, code);
    if (key) return key;
  }
}

// One key within the timeout, or nothing. An Esc that the library hands
// over with more input already behind it is Alt and a key (the terminal
// sent them together, within the escape delay): one refused key, and the
// key after it is no key of its own. Two Escs are two Escs: the second
// one, pressed again to end a job, must not be lost.
std::optional<int> NcursesConsole::read_key(int delay_ms) {
  const std::optional<int> key = next_key(delay_ms);
  if (key != key::kEsc) return key;
  const std::optional<int> after = next_key(0);
  if (!after) return key::kEsc;
  if (*after == key::kEsc) {
    unget_wch(static_cast<wchar_t>(key::kEsc));
    return key::kEsc;
  }
  return key::kRefused;
}

std::optional<int> NcursesConsole::poll_key() {
  if (closed_ || !key_gate_.due()) return std::nullopt;
  return poll_key_now();
}

std::optional<int> NcursesConsole::poll_key_now() {
  if (closed_) return std::nullopt;
  throw_if_terminated();
  return read_key(0);
}

int NcursesConsole::wait_key(const CellScreen& screen) {
  if (closed_) throw std::logic_error("a key was asked for after the terminal was restored");
  present(screen);
  for (;;) {
    throw_if_terminated();
    const std::optional<int> key = read_key(kWaitSliceMs);
    if (redraw_pending_) present(screen);
    if (key) return *key;
  }
}

void NcursesConsole::sound(Sound) {
  if (closed_) return;
  beep();
}

void NcursesConsole::sleep(std::chrono::milliseconds duration, const CellScreen& screen) {
  present(screen);
  pause(duration);
}

void NcursesConsole::pause(std::chrono::milliseconds duration) {
  const Clock::time_point end = Clock::now() + duration;
  for (;;) {
    throw_if_terminated();
    const Clock::time_point now = Clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, kSleepSlice));
  }
}

void NcursesConsole::report(std::string_view line) {
  reports_.emplace_back(line);
}

WindowKit::StepShown NcursesConsole::animation_step() {
  return [this](const CellScreen& screen) {
    present(screen);
    pause(kAnimationPause);
  };
}

}  // namespace tolvern
