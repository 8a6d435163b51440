#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "charsets/set_tables.h"
#include "pages/page_text.h"
#include "pages/pcl_commands.h"
#include "pages/pcl_scanner.h"

namespace tolvern::pages {

// Writes one line per command of a PCL stream: its offset, its bytes as sent
// (ESC shown as "ESC") and what it does, with its value. Runs of text and of
// control codes are summarized on one line each; the groups of a combined
// sequence get a line each; data blocks are stepped over by their counts.
//
// Reading the symbol sets (with the converter's table), the text is read
// in the set in force, as the page model reads it: the set a reset leaves is
// taken to be PC-8, a code that prints a sign (an arrow at 26 in PC-8) is
// text, and text beyond ASCII names its set and, in UTF-8 (`form`), shows
// its characters. Without them every byte beyond ASCII shows as \xHH.
class Explainer : private PclHandler {
 public:
  // Bytes alone, no sets read.
  explicit Explainer(std::ostream& out);
  // The sets read with `tables`.
  Explainer(std::ostream& out, const charsets::SetTables& tables, TextForm form);
  // The sets read with tables built the first time a character needs them
  // (iconv reads the code pages then): a stream of ASCII alone builds none.
  Explainer(std::ostream& out, TextForm form);

  void feed(std::string_view bytes) { scanner_.feed(bytes); }
  void finish();

 private:
  void text(std::string_view bytes, std::uint64_t offset) override;
  void control(char code, std::uint64_t offset) override;
  void escape(char code, std::uint64_t offset) override;
  std::uint64_t group(const PclGroup& group) override;
  void data(std::string_view bytes, std::uint64_t offset) override;
  void malformed(std::string_view bytes, std::uint64_t offset) override;
  void pjl(std::string_view line, std::uint64_t offset) override;

  void add_text(std::string_view bytes, std::uint64_t offset, bool transparent);
  bool prints(std::uint8_t code, bool transparent);
  std::string text_set_words() const;
  std::string shown_text();
  void select_set(const PclGroup& group);
  void reset_sets();
  void flush_text();
  void flush_text_in_its_set();
  void flush_controls();
  void flush_pending();
  void line(std::uint64_t offset, std::string_view bytes, std::string_view meaning);
  char* begin_line(std::uint64_t offset, std::size_t room);
  char* put_bytes_column(char* out, std::string_view bytes);
  void end_line(char* end);
  void write_output();
  std::string meaning_of(const PclGroup& group);

  static constexpr std::size_t kOutputBlock = 64 * 1024;
  static constexpr std::size_t kTextShown = 40;
  // A line of control codes names at most this many: a file of nothing else
  // (a device of zeros) must not make one line that grows without end.
  static constexpr std::size_t kControlsPerLine = 8;

  // Up to N bytes kept in place: gathered for every line of a job.
  template <std::size_t N>
  struct FewBytes {
    std::array<char, N> bytes{};
    std::size_t size = 0;

    std::string_view view() const { return {bytes.data(), size}; }
    bool empty() const { return size == 0; }
    // Byte by byte: a run of control codes is a few bytes, too few for memcmp.
    bool same_as(const FewBytes& other) const {
      if (size != other.size) return false;
      for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != other.bytes[i]) return false;
      }
      return true;
    }
    void clear() { size = 0; }
    // As much of `more` as there is room for.
    void append(std::string_view more) {
      const std::size_t count = std::min(more.size(), N - size);
      std::copy_n(more.data(), count, bytes.data() + size);
      size += count;
    }
  };

  const charsets::SetTables& tables();

  std::ostream& out_;
  bool read_sets_;
  const charsets::SetTables* tables_;
  std::unique_ptr<charsets::SetTables> own_tables_;
  TextForm form_;
  std::string output_;  // lines not yet written; only grows
  std::size_t used_ = 0;
  PclScanner scanner_;
  // The sets of the primary and the secondary font, and which is in use;
  // whether the stream named the one in use since the last reset.
  TextSet primary_ = kSetAfterReset;
  TextSet secondary_ = kSetAfterReset;
  bool shifted_out_ = false;
  bool primary_named_ = false;
  bool secondary_named_ = false;
  // A run of text being gathered: where it began, how long it is, its start.
  std::uint64_t text_offset_ = 0;
  std::uint64_t text_count_ = 0;
  FewBytes<kTextShown> text_start_;
  bool text_is_hpgl_ = false;
  bool text_transparent_ = false;
  TextSet text_set_ = kSetAfterReset;
  bool text_set_named_ = false;
  // Control codes in a row.
  std::uint64_t controls_offset_ = 0;
  FewBytes<kControlsPerLine> controls_;
  // The run of control codes explained last, and its line after the offset.
  FewBytes<kControlsPerLine> last_controls_;
  std::string last_controls_text_;
  int font_id_ = 0;
  bool in_hpgl_ = false;
  bool transparent_ = false;
};

}  // namespace tolvern::pages
