#pragma once

#include <termios.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "screen/cell_screen.h"
#include "screen/cell_style.h"
#include "screen/console.h"
#include "screen/line_glyph.h"
#include "screen/ncurses_full_screen.h"
#include "screen/rate_gate.h"
#include "screen/window_kit.h"

struct screen;  // the curses library's SCREEN

namespace tolvern {

// The terminal a console takes over.
struct TerminalSetup {
  std::FILE* input = stdin;
  std::FILE* output = stdout;
  std::string type;                    // the terminal type; empty: $TERM
  std::ostream* reports = &std::cerr;  // where report lines go once the terminal is restored
};

// The screen in a terminal, through ncursesw. The 80x25 cells are drawn in
// the top left corner (80x24 is enough: row 25 is never drawn on); a smaller
// terminal shows a one-line notice instead until it is made larger again.
// Code page 437 bytes are shown as their Unicode glyphs, the control codes'
// included, so no byte reaches the terminal as a control character.
//
// The caller sets the locale (setlocale(LC_ALL, "")) before constructing it:
// the glyphs need a UTF-8 locale; in any other the box-drawing characters
// are drawn with the terminal's line-drawing set and the rest as far as the
// locale allows. The terminal is restored by the destructor, and by the
// terminal rescue (base/termination.h) when a signal ends the program
// and the destructor cannot run. While the console owns the terminal its
// flow control is off, so Ctrl-S and Ctrl-Q arrive as keys.
class NcursesConsole final : public Console {
 public:
  // Throws std::runtime_error when the terminal cannot be set up.
  explicit NcursesConsole(const TerminalSetup& setup = TerminalSetup{});
  ~NcursesConsole() override;
  NcursesConsole(const NcursesConsole&) = delete;
  NcursesConsole& operator=(const NcursesConsole&) = delete;

  void present(const CellScreen& screen) override;
  bool present_due() override;
  // Reads the terminal at most every few milliseconds; a resize seen here
  // makes the next present_due say yes.
  std::optional<int> poll_key() override;
  std::optional<int> poll_key_now() override;
  // Wakes up ten times a second to act on a termination signal (throws
  // Interrupted). A typed character without a code page 437 form gives
  // key::kRefused; a resize is redrawn and waited through.
  //
  // Both key reads treat the end of the terminal's input or a read error as
  // a hang-up: they throw Interrupted{SIGHUP}, so a terminal that went away
  // without a signal reaching the program ends the run instead of leaving
  // it reading nothing for ever.
  int wait_key(const CellScreen& screen) override;
  void sound(Sound sound) override;  // one terminal bell, whatever the sound
  void sleep(std::chrono::milliseconds duration, const CellScreen& screen) override;
  void report(std::string_view line) override;

  // The window kit's opening-effect callback: shows each step and pauses a
  // moment, so a window visibly grows. The console must outlive the kit.
  WindowKit::StepShown animation_step();

  // A terminal without colours: the program's monochrome adapter, which
  // draws the editor's cursor shapes its own way.
  bool monochrome() const { return depth_ == ColorDepth::Monochrome; }

  // The whole terminal for the preview's pager (ncurses_full_screen.cpp).
  FullScreen* full_screen() override;

  // Restores the terminal and writes the reported lines; the destructor does
  // it if nobody did before. Afterwards nothing is drawn and wait_key throws.
  void close();

 private:
  void set_up();
  void prepare_glyphs();
  void prepare_colors();
  void arm_rescue(const std::optional<termios>& modes);
  void refuse_without_cursor_addressing(const std::string& type);
  void turn_off_flow_control();
  void define_extra_keys();

  void draw(const CellScreen& screen);
  void draw_size_notice();
  void draw_cell(int row, int column, Cell cell);
  void place_cursor(const Cursor& cursor);
  void set_cursor_visibility(int visibility);
  void set_cursor_shape(CursorShape shape);
  void send_raw(std::string_view bytes);
  std::optional<int> read_key(int delay_ms);
  std::optional<int> next_key(int delay_ms);
  void set_delay(int delay_ms);
  void throw_if_hung_up() const;
  void pause(std::chrono::milliseconds duration);
  bool too_small() const;

  struct screen* terminal_ = nullptr;
  std::FILE* input_;
  std::FILE* output_;
  std::ostream& report_stream_;
  std::vector<std::string> reports_;

  ColorDepth depth_ = ColorDepth::Monochrome;
  bool utf8_ = true;
  bool cursor_shapes_ = false;  // the terminal takes DECSCUSR (ESC [ n SP q)
  std::array<wchar_t, 256> glyphs_{};
  std::array<LineGlyph, 256> line_glyphs_{};

  CellScreen shown_;
  bool shown_valid_ = false;     // shown_ is what the terminal holds
  bool redraw_pending_ = false;  // a resize came in while no screen was at hand
  int cursor_visibility_ = -1;
  std::optional<CursorShape> shape_sent_;

  RateGate present_gate_;
  RateGate key_gate_;
  int delay_ms_ = -1;  // the library's current input timeout (-1: none set)
  bool closed_ = false;
  std::optional<NcursesFullScreen> full_screen_;
};

}  // namespace tolvern
