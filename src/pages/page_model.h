#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "charsets/set_tables.h"
#include "pages/paper.h"
#include "pages/pcl_commands.h"
#include "pages/pcl_scanner.h"

namespace tolvern::pages {

// What a character looks like, as bits.
namespace attribute {
inline constexpr std::uint8_t kBold = 1;
inline constexpr std::uint8_t kUnderline = 2;
inline constexpr std::uint8_t kItalic = 4;
// Set in a proportional font: the column is where a fixed pitch would put it.
inline constexpr std::uint8_t kApproximate = 8;
// Printed over another character: the paper shows both.
inline constexpr std::uint8_t kOverprinted = 16;
}  // namespace attribute

struct Cell {
  char byte = ' ';  // the character code as sent, read in the cell's symbol set
  std::uint8_t attributes = 0;
  TextSet set = kSetAfterReset;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The characters printed on one baseline of a page.
struct Line {
  Coord baseline = 0;  // from the top of the logical page
  int row = 0;         // in lines of the spacing in force, from the first line of the text area
  Coord vmi = 0;       // the line spacing in force when the line began
  std::vector<Cell> cells;  // column 0 is the left edge of the logical page
  std::vector<Cell> cut;    // the first characters the right edge or margin cut
  std::int64_t placed = 0;  // characters printed on the line
  std::int64_t cut_count = 0;
  int cut_column = -1;  // where the first cut character would have gone
};

// The layout in force, as a page's status shows it.
struct Layout {
  std::string_view paper = "letter";
  bool landscape = false;
  double lines_per_inch = 6;
  double characters_per_inch = 10;
  int copies = 1;
  Coord width = 0;  // of the logical page
  int columns = 0;  // of the text area at the pitch in force
};

struct Page {
  int number = 1;
  std::vector<Line> lines;   // top to bottom
  Layout layout;             // as the page ended
  bool approximate = false;  // some text in a proportional font
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void page(Page&& page) = 0;
};

// Totals over the pages ended so far.
struct Summary {
  int pages = 0;
  std::int64_t lines = 0;
  std::int64_t lines_cut = 0;
  std::int64_t characters_cut = 0;
  int first_cut_column = -1;  // the smallest column where a line was cut
  int last_cut_column = -1;   // the largest
  bool approximate = false;
  // Lines of the text broken at a blank to fit (told by the job that broke
  // them: the stream holds only their pieces), when the job wraps lines.
  std::optional<std::int64_t> lines_wrapped;
};

// What a font selection tells of the characters it prints.
struct FontState {
  double pitch = 10;
  bool proportional = false;
  bool italic = false;
  int weight = 0;
  TextSet symbol_set = kSetAfterReset;
};

// The state of the printer between commands: everything a page's layout and
// text depend on. Plain data, so a page can be laid out again from a copy.
struct PrinterState {
  Paper paper = letter_paper();
  int orientation = 0;
  Coord width = 0;  // logical page
  Coord length = 0;
  Coord vmi = kInch * 8 / 48;
  Coord hmi = kInch / 10;
  Coord top = 0;
  Coord text_length = 0;
  Coord left = 0;
  Coord right = 0;
  Coord x = 0;
  Coord y = 0;
  bool y_floats = true;  // not placed yet: the first line follows the line spacing in force
  Coord last_width = 0;
  Coord unit = kDot;
  bool perforation_skip = true;
  bool wrap = false;
  bool underline = false;
  int line_termination = 0;
  FontState primary;
  FontState secondary;
  bool shifted_out = false;  // SO: text in the secondary font until SI
  int copies = 1;
  bool in_hpgl = false;      // HP-GL/2 mode: its instructions are no text
  bool transparent = false;  // the data of ESC "&p#X" prints as characters
  bool marked = false;
  // ESC "&f0S" pushes the cursor (up to 20 deep), "&f1S" pops it; empty in
  // nearly every stream, so a copy of the state costs no allocation.
  std::vector<std::pair<Coord, Coord>> saved_cursors;

  // The font the text is set in: the primary, or the secondary after SO.
  const FontState& font() const { return shifted_out ? secondary : primary; }
};

// A place to lay pages out again from: the stream offset where the scanner
// stood between commands at the start of a page, and the printer's state.
struct Checkpoint {
  std::uint64_t offset = 0;
  int page = 1;
  PrinterState state;
};

struct ModelOptions {
  bool keep_cells = true;  // false: only counts and positions (the fast pass)
  // false too: only positions, and the pages' lines are not counted (a model
  // that follows a job to tell where its pages begin and end).
  bool keep_lines = true;
  bool keep_checkpoints = false;
  // A checkpoint at pages 1, 1 + n, 1 + 2n ...: a page between two is laid
  // out from the one before it, and the index stays small for any stream.
  int checkpoint_every = 1;
};

// Follows a PCL stream as a printer does and hands each page to the sink as
// it ends: text placed by HMI and VMI in the logical page, margins, wrap,
// perforation skip, page size and orientation, fonts as attributes.
//
// Which codes print, and so take room on the line, is the symbol sets'
// table (`tables`, the converter's): a code a set prints nothing at, such as
// 128 in Roman-8 or BEL in PC-8, leaves the cursor where it is; PC-8 prints
// its signs at codes below 32.
class PageModel : private PclHandler {
 public:
  PageModel(PageSink& sink, ModelOptions options, const charsets::SetTables& tables);
  // Continues from a checkpoint: the bytes fed next start at its offset.
  PageModel(PageSink& sink, ModelOptions options, const charsets::SetTables& tables,
            const Checkpoint& from);

  void feed(std::string_view bytes) { scanner_.feed(bytes); }
  // The end of the stream: a page with marks on it is ended.
  void finish();

  // The model's own handling of the stream's commands, for a caller that
  // scans the stream itself and hands each command on as it decides.
  PclHandler& commands() { return *this; }

  // A line of printable text that holds no command, and CR LF after it,
  // for a model that keeps no cells: the page's rows and marks as feeding
  // the bytes would leave them, with no look at the text (the return takes
  // the cursor back whatever the text did). False, with nothing done, where
  // such a line may do more: with the printer's own wrap on, in HP-GL/2,
  // with a line termination that makes CR or LF more than itself, or when
  // the line feed ends the page.
  bool plain_row(bool has_text);
  // As many as fit of `rows` such lines, each with text, up to the one
  // whose line feed would end the page; gives how many were taken.
  std::int64_t plain_rows(std::int64_t rows);
  // How many such lines plain_rows would take now.
  std::int64_t plain_room() const;

  // Something the model is not shown is printed where the cursor stands
  // and the cursor is put back (a listing's header, for a pass that only
  // counts the pages): the page is marked and its first line placed.
  void mark_unseen();

  // Whether the control code `code` would now end the page: a line feed
  // past the bottom of the text area, a form feed.
  bool control_ends_page(char code) const;
  // Where the first byte cut at the right edge or margin stands in the
  // stream (counted from the first byte fed to this model), if one was.
  std::optional<std::uint64_t> first_cut() const { return first_cut_; }

  const Summary& summary() const { return summary_; }
  const std::vector<Checkpoint>& checkpoints() const { return checkpoints_; }
  int page_number() const { return page_number_; }
  const PrinterState& state() const { return state_; }

 private:
  void text(std::string_view bytes, std::uint64_t offset) override;
  void control(char code, std::uint64_t offset) override;
  void escape(char code, std::uint64_t offset) override;
  std::uint64_t group(const PclGroup& group) override;
  void data(std::string_view bytes, std::uint64_t offset) override;
  void malformed(std::string_view, std::uint64_t) override {}
  // PJL lines put nothing on the page.
  void pjl(std::string_view, std::uint64_t) override {}

  void at_clean_point(std::uint64_t offset);
  void print_text(std::string_view bytes, bool transparent);
  bool prints(std::uint8_t code, bool transparent) const;
  TextSet current_set() const;
  void print_run(std::string_view bytes);
  void print_fitting(std::string_view bytes, Coord width);
  void cut_run(std::string_view bytes, Coord width);
  void mark_page();
  Line& current_line();
  std::uint8_t attributes() const;

  void reset();
  void carriage_return();
  void line_feed(Coord distance);
  void form_feed();
  void backspace();
  void tab();
  void settle_y();
  Coord settled_y() const;
  void home_cursor();
  void reset_margins();
  void eject_page();
  void eject_if_marked();
  void select_page_size(int code);
  void select_orientation(int orientation);
  void font_changed();
  void set_x(Coord x, bool relative);
  void set_y(Coord y, bool relative);
  void rows(const PclGroup& group);

  void page_group(const PclGroup& group);
  void cursor_group(const PclGroup& group);
  void font_group(const PclGroup& group);
  void shift(bool to_secondary);

  PageSink& sink_;
  ModelOptions options_;
  const charsets::SetTables* tables_;
  PclScanner scanner_;
  PrinterState state_;
  int page_number_ = 1;
  bool checkpoint_wanted_ = false;
  Page page_;
  std::size_t line_index_ = 0;  // of the line last written to
  bool have_line_ = false;
  Summary summary_;
  std::vector<Checkpoint> checkpoints_;
  // The text run being placed: where it starts in the stream and in memory.
  std::uint64_t run_offset_ = 0;
  const char* run_start_ = nullptr;
  std::optional<std::uint64_t> first_cut_;
};

}  // namespace tolvern::pages
