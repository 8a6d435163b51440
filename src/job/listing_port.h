#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charsets/set_tables.h"
#include "pages/page_model.h"
#include "pages/pcl_scanner.h"
#include "pages/two_up_layout.h"
#include "platform/port.h"
#include "settings/page_ranges.h"

namespace tolvern {

// What a listing adds to the text and how it lays the pages out.
struct ListingPlan {
  bool header = false;
  bool line_numbers = false;
  bool wrap = false;
  PageRanges pages;                          // none: every page reaches paper
  std::optional<pages::TwoUpLayout> two_up;  // two pages on each sheet
  // The header's words, in the printer's PC-8 symbol set: the file's name
  // and its date; "of M" once the pages have been counted.
  std::string name;
  std::string date;
  std::optional<int> total_pages;
  int pitch_hundredths = 1200;  // of the header's font
  // Sent again after a reset in the text, so that the halves of a sheet
  // stay where they are.
  std::string setup_sequence;
  // Which codes print in which symbol set, for the page model.
  std::shared_ptr<const charsets::SetTables> tables;
};

// Where a printed line stands in the text file.
struct LinePlace {
  std::int64_t number = 0;  // of the file's line, from 1
  bool continues = false;   // the line reader cut the file's line: this piece goes on with it
  bool may_go_on = false;   // a full piece: the next one may continue it
};

// The printer port of a job with a listing: it follows the stream with the
// page model as the bytes go out, so it knows where each page begins and
// ends, and on the way it draws the header of each page, numbers the lines,
// leaves out the pages not asked for (their codes and fonts still go out,
// their text and page ends do not), breaks long lines at a blank and puts
// two pages on each sheet. Every byte of the job goes through it; a line of
// the text comes with its place in the file. Without an inner port it only
// counts the pages.
class ListingPort final : public Port, private pages::PclHandler {
 public:
  // `sent` is what the job start sent before the port was wrapped (the
  // reset and the set-up sequence): the listing follows it from there.
  ListingPort(std::unique_ptr<Port> inner, ListingPlan plan, std::string_view sent);

  bool hears_printer() const override;
  PrinterWords listen(std::chrono::milliseconds wait) override;
  void write(std::string_view bytes) override;
  void flush() override;
  void finish() override;
  void cancel() noexcept override;

  // A line of the text as the printer gets it (its codes done), without
  // its line end.
  void write_line(std::string_view line, const LinePlace& place);
  // Rows of plain text, each a line of printable ASCII with no command, for
  // a port that only counts the pages: what their lines would do, with no
  // look at their bytes. Only where such lines print as one row each and
  // the listing adds nothing to them that counts (plain_rows_will_do).
  bool plain_rows_will_do() const;
  void plain_rows(std::int64_t rows);
  // For a port that prints: how many rows of plain text (lines as
  // plain_rows takes them) may go to the printer as they are, nothing added
  // (or, on a page left out, nowhere), before the page under way ends; 0
  // where each line must be taken on its own. Then those lines, each
  // without its line end.
  std::int64_t plain_room() const;
  void print_plain_lines(const std::vector<std::string_view>& lines);

  // The text has ended: the job's last form feed ends the last page only
  // when something is on it, so a text that fills its last page whole
  // leaves no empty sheet behind.
  void end_of_text();

  // The pages of the text so far (the one under way too, once something is
  // on it), and how many of them go to paper.
  int pages() const { return pages_ended_ + (page_marked_ ? 1 : 0); }
  int pages_printed() const { return pages_printed_ + (page_marked_ && kept() ? 1 : 0); }
  // Lines that were longer than the page and broken at a blank.
  std::int64_t lines_wrapped() const { return lines_wrapped_; }

 private:
  // The stream's commands, each handled as it comes.
  void text(std::string_view bytes, std::uint64_t offset) override;
  void control(char code, std::uint64_t offset) override;
  void escape(char code, std::uint64_t offset) override;
  std::uint64_t group(const pages::PclGroup& group) override;
  void data(std::string_view bytes, std::uint64_t offset) override;
  void malformed(std::string_view bytes, std::uint64_t offset) override;
  void pjl(std::string_view line, std::uint64_t offset) override;

  void edit(std::string_view bytes);
  void send();
  // Only a port that sends keeps what it would send.
  void emit(std::string_view bytes) {
    if (inner_) out_ += bytes;
  }
  void emit_and_follow(std::string_view bytes);
  bool kept() const { return plan_.pages.includes(page_); }

  void print_line(std::string_view line, const LinePlace& place);
  void print_row(std::string_view row);
  std::optional<std::pair<std::size_t, std::size_t>> wrap_point(std::string_view row,
                                                                std::size_t text_from);
  void finish_held_line();

  void before_marks();
  void draw_header();
  std::string header_bytes(bool with_font);
  bool pass_plain_row(std::string_view line);
  std::string header_font_bytes() const;
  void set_header_font(bool shown);
  void catch_up();
  void end_text_page();
  void after_sheet_ended(bool by_reset);
  void to_right_half();
  struct Margins {
    pages::Coord left;
    pages::Coord right;
  };
  Margins move_margins(int from, int to) const;
  Margins half_margins(int half) const;
  void set_margins(const Margins& margins);
  void own_group(char parameterized, char group, std::optional<double> value, char final,
                 bool shown);
  void own_move_across(pages::Coord x, bool shown);
  void own_hmi(pages::Coord hmi, bool shown);
  std::optional<double> shifted_value(const pages::PclGroup& group) const;

  std::unique_ptr<Port> inner_;
  ListingPlan plan_;
  struct Sheets final : pages::PageSink {
    int ended = 0;
    void page(pages::Page&&) override { ++ended; }
  } sheets_;
  pages::PageModel watch_;     // the whole job as the printer would print it without a range
  pages::PclScanner scanner_;  // splits what goes out into commands
  std::string out_;            // what goes to the printer from the write under way
  std::string own_bytes_;      // a command of the listing's own, as it is made

  int page_ = 1;  // the page of the text the stream is on
  int half_ = 0;  // two-up: the half of the sheet that page is on
  bool header_drawn_ = false;
  bool page_marked_ = false;   // the text put something on the page
  bool sheet_marked_ = false;  // something went to the printer's sheet since it was fed in
  bool behind_ = false;        // the printer's cursor stayed behind on pages left out
  bool text_ended_ = false;
  // The header's font as the model has it once it is chosen, and whether
  // the printer has been sent it (a page left out gets no header).
  pages::FontState header_font_;
  bool header_font_sent_ = false;
  // The header's bytes but for its page number, kept from page to page
  // while what they depend on stays the same.
  struct HeaderPieces {
    bool underline = false;
    bool shifted_out = false;
    bool with_font = false;
    pages::Coord hmi_back = 0;  // 0: the HMI needs no giving back
    int half = 0;
    std::size_t page_size = 0;
    std::string head;
    std::string tail;
    bool same_kind(const HeaderPieces& other) const {
      return !head.empty() && underline == other.underline && shifted_out == other.shifted_out &&
             with_font == other.with_font && hmi_back == other.hmi_back && half == other.half &&
             page_size == other.page_size;
    }
  } header_pieces_;
  pages::Coord header_left_ = 0;  // the text area's edges as the set-up left them
  pages::Coord header_right_ = 0;

  // A full piece of a long line waits for the rest of its line when lines
  // wrap, so a word that the piece cuts is broken at a blank all the same.
  std::string held_;
  LinePlace held_place_;
  bool holding_ = false;

  int pages_ended_ = 0;
  int pages_printed_ = 0;
  std::int64_t lines_wrapped_ = 0;
};

}  // namespace tolvern
